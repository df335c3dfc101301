// Material, particle and UI graphic colour helpers.
#include "helpers/material_extensions.h"
#include "helpers/particle_extensions.h"
#include "helpers/ui_extensions.h"

#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace platform;
using testing_support::TestWorld;
using Vardo::Helpers::MaterialExtensions;
using Vardo::Helpers::ParticleExtensions;
using Vardo::Helpers::UIExtensions;

namespace {

// Checks the colour helpers for materials, particle effects and UI graphics by running a helper on
// fresh or reset objects and reading the colours back. The material tests work on small lists with
// one helper call per case, where a bad index has to leave the start colours alone. Expected
// errors are announced to the test support before the call that logs them, and a log capture
// counts them where the number matters. The particle and UI tests need a TestWorld because their
// components sit on scene objects.
const Color kA(0, 0, 0, 0), kB(0.2f, 0.4f, 0.6f, 0.8f), kEnd(1, 1, 1, 1);

// Builds new materials on each call because the helpers recolour them in place. A pair kept
// between cases would carry one case's result into the next.
MaterialExtensions::Materials Two() {
    return {Material::Create("a", kA), Material::Create("b", kB)};
}

// Compares with a tolerance because the lerp rounds: 0.2 + (1 - 0.2) * 0.5 need not equal 0.6f bit
// for bit.
void ExpectColor(Color got, Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
}

// Leaving out the index recolours the whole list. Index -2 is an error like 2, so negative values
// in general do not mean "all".
TEST(MaterialExtensions, ChangeColorOnAllOrOne) {
    testing_support::ExpectError("MaterialExtensions::ChangeColor: index 2 outside 0..1");
    testing_support::ExpectError("MaterialExtensions::ChangeColor: index -2 outside 0..1");
    Log::Capture log;
    auto all = Two();
    MaterialExtensions::ChangeColor(all, Color::Red());
    EXPECT_EQ(all[0]->color, Color::Red());
    EXPECT_EQ(all[1]->color, Color::Red());

    auto one = Two();
    MaterialExtensions::ChangeColor(one, Color::Red(), 1);
    EXPECT_EQ(one[0]->color, kA);
    EXPECT_EQ(one[1]->color, Color::Red());

    auto bad = Two();
    MaterialExtensions::ChangeColor(bad, Color::Red(), 2);
    MaterialExtensions::ChangeColor(bad, Color::Red(), -2);
    EXPECT_EQ(bad[0]->color, kA);
    EXPECT_EQ(bad[1]->color, kB);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(MaterialExtensions, ColorLerp) {
    testing_support::ExpectError(
        "MaterialExtensions::ColorLerp: index 5 outside 0..1");  // "index outside"
    struct Case {
        const char* name;
        float t;
        // Without a value, the lerp starts from the material's own colour. A given value replaces
        // that start for both materials, so red to white at 0.5 yields (1, 0.5, 0.5, 0.5) twice.
        std::optional<Color> from;
        int index;
        Color first, second;
    };
    const Color half(0.6f, 0.7f, 0.8f, 0.9f);  // kB halfway to kEnd
    // The NaN row needs care when the clamp changes: NaN fails every ordered comparison, so a
    // plain min/max clamp can let it through, depending on the order of its operands.
    for (const Case& c : {
             Case{"t 0.5, own colours", 0.5f, std::nullopt, -1, Color(0.5f, 0.5f, 0.5f, 0.5f),
                  half},
             Case{"t 1.5 behaves as 1", 1.5f, std::nullopt, -1, kEnd, kEnd},
             Case{"negative t behaves as 0", -1.f, std::nullopt, -1, kA, kB},
             Case{"NaN t behaves as 0", std::nanf(""), std::nullopt, -1, kA, kB},
             Case{"a given from ignores the current colour", 0.5f, Color(1, 0, 0, 0), -1,
                  Color(1, 0.5f, 0.5f, 0.5f), Color(1, 0.5f, 0.5f, 0.5f)},
             Case{"index 0 only", 1.f, std::nullopt, 0, kEnd, kB},
             Case{"index outside", 1.f, std::nullopt, 5, kA, kB},
         }) {
        auto m = Two();
        MaterialExtensions::ColorLerp(m, kEnd, c.t, c.from, c.index);
        ExpectColor(m[0]->color, c.first, c.name);
        ExpectColor(m[1]->color, c.second, c.name);
    }
}

TEST(MaterialExtensions, AnEmptySlotIsLoggedAndSkipped) {
    testing_support::ExpectError("MaterialExtensions::ChangeColor: material slot 0 is empty");
    Log::Capture log;
    // The empty slot comes first, so the helper has to carry on past it to reach the valid
    // material.
    MaterialExtensions::Materials m{nullptr, Material::Create("b", kB)};
    MaterialExtensions::ChangeColor(m, Color::Red());
    EXPECT_EQ(m[1]->color, Color::Red());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(ParticleExtensions, ChangeColorMakesAConstantStartColour) {
    TestWorld world;
    ParticleEffect& ps = world.Create("fx").AddComponent<ParticleEffect>();
    // Starts from a random pick between two colours, so the test shows that the mode is replaced
    // along with the colour.
    ps.main.startColor = ParticleColor::Pick({Color::Red(), Color::Black()});
    ParticleExtensions::ChangeColor(ps, kB);
    EXPECT_EQ(ps.main.startColor.mode, ParticleColor::Mode::Constant);
    EXPECT_EQ(ps.main.startColor.color(), kB);
    // Emitting proves that new particles take the colour, beyond the setting having been stored.
    ps.Emit(3);
    ASSERT_EQ(ps.particleCount(), 3);
    for (const auto& p : ps.particles()) EXPECT_EQ(p.color, kB);
}

TEST(UIExtensions, EachSetterChangesOneChannelInPlace) {
    TestWorld world;
    Graphic& image = world.scene().CreateUIObject("image").AddComponent<Image>();
    Graphic& label = world.scene().CreateUIObject("label").AddComponent<TextLabel>();
    struct Case {
        // The setters take the Graphic base, so one table serves both the image and the label.
        void (*set)(Graphic&, float);
        Color expected;
    };
    for (Graphic* g : {&image, &label}) {
        for (Case c : {
                 Case{UIExtensions::SetColorR, Color(9, 0.2f, 0.4f, 0.6f)},
                 Case{UIExtensions::SetColorG, Color(0.1f, 9, 0.4f, 0.6f)},
                 Case{UIExtensions::SetColorB, Color(0.1f, 0.2f, 9, 0.6f)},
                 Case{UIExtensions::SetColorA, Color(0.1f, 0.2f, 0.4f, 9)},
             }) {
            // Restores the start colour for each row, since the setters write into the graphic.
            // The value 9 lies outside 0..1 and must arrive unclamped.
            g->color = Color(0.1f, 0.2f, 0.4f, 0.6f);
            c.set(*g, 9);
            EXPECT_EQ(g->color, c.expected);
        }
    }
}

}  // namespace
