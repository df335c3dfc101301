// Floating damage numbers: their text, their rise and fade, and their end.
#include "render_test_util.h"

#include <string>

using namespace platform;
using testing_support::TestWorld;

namespace {

// Checks floating damage numbers from their text to their removal. Format calls FormatDamageNumber
// with a buffer one byte larger than the longest text and builds a string from the returned
// length. The other tests spawn numbers through DamageNumber and read them back from the render
// world's list, oldest first, while world.Step moves the clock.
std::string Format(std::string_view format, float number, int decimals) {
    char buf[FloatingNumber::kMaxText + 1];
    size_t n = FormatDamageNumber(format, number, decimals, buf, sizeof buf);
    return {buf, n};
}

TEST(DamageNumbers, TheFormatShowsTheNumberInPlaceOfTheMarker) {
    // A decimals of −1 shows just the digits needed after rounding, so 1.5 stays 1.5 and 2.0001
    // becomes 2; zero or more asks for that many places, so 7.6 with 0 becomes 8.
    struct Case {
        const char* format;
        float number;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {"{0}", 12, -1, "12"},
        {"{0}", 1.5f, -1, "1.5"},
        {"{0}", 2.0001f, -1, "2"},
        {"-{0}", 3, -1, "-3"},
        {"{0} dmg", 0.25f, 2, "0.25 dmg"},
        {"{0}", 7.6f, 0, "8"},
        {"MISS", 5, -1, "MISS"},
        {"{0}{0}", 4, -1, "4{0}"},  // one marker is replaced
        {"{0}", -0.5f, -1, "-0.5"},
        {"a very long number format {0} that goes on", 1, -1, "a very long number format 1 tha"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.format, c.number, c.decimals), c.text) << c.format;
    EXPECT_EQ(Format("{0}", 1e30f, -1).size(), FloatingNumber::kMaxText) << "cut, never overrun";
}

class Numbers : public ::testing::Test {
protected:
    // A view of the render world's own list. Ask again after a Step or Spawn, since the list may
    // have changed underneath.
    std::span<const FloatingNumber> live() { return world.engine().render().floatingNumbers(); }
    TestWorld world;
};

TEST_F(Numbers, ANumberPopsRisesFadesAndGoesOnTheScaledClock) {
    DamageNumber hit;
    // Without spread the number starts exactly at the spawn point, so its position can be compared
    // directly.
    hit.spread = 0;
    hit.lifetime = 1.f;
    hit.riseHeight = 2.f;
    hit.fadeStart = 0.5f;
    hit.color = Color::Hex(0xffe14d);
    hit.Spawn({1, 2, 3}, 7);
    ASSERT_EQ(live().size(), 1u);
    const FloatingNumber& n = live()[0];
    EXPECT_EQ(n.text(), "7");
    EXPECT_EQ(n.position, vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(n.size, hit.size * hit.popScale) << "pops in large";
    EXPECT_EQ(n.color, hit.color);

    // Half a second of a one-second life: the pop is over, the rise has passed 1 of its 2 units,
    // and the fade is just about to begin.
    world.Step(30);
    ASSERT_EQ(live().size(), 1u);
    EXPECT_FLOAT_EQ(live()[0].size, hit.size);
    EXPECT_GT(live()[0].position.y, 2 + 1.f) << "eased out: past half the rise at half the life";
    EXPECT_LT(live()[0].position.y, 2 + 2.f);
    EXPECT_NEAR(live()[0].color.a, 1.f, 0.05f);

    Time::SetTimeScale(0);
    world.Step(100);
    EXPECT_EQ(live().size(), 1u) << "a pause holds the number";
    Time::SetTimeScale(1);
    // 45 frames make 0.75 s, half way through the fade from 0.5 to 1, so alpha is near 0.5.
    // Sixteen more pass the full second.
    world.Step(15);
    EXPECT_NEAR(live()[0].color.a, 0.5f, 0.05f);
    EXPECT_NEAR(live()[0].outlineColor.a, live()[0].color.a, 1e-5f);
    world.Step(16);
    EXPECT_TRUE(live().empty());
}

TEST_F(Numbers, APopupShowsItsOwnTextAndNumbersOnOneSpotFanOut) {
    DamageNumber levelUp;
    levelUp.text = "LEVEL UP!";
    levelUp.Spawn({0, 1, 0});
    DamageNumber hit;
    hit.spread = 0.5f;
    for (int i = 0; i < 5; ++i) hit.Spawn({0, 0, 0}, 1);
    ASSERT_EQ(live().size(), 6u);
    EXPECT_EQ(live()[0].text(), "LEVEL UP!");
    for (size_t i = 1; i < live().size(); ++i) {
        vec3 p = live()[i].position;
        EXPECT_EQ(p.y, 0.f);
        EXPECT_LE(glm::length(p), 0.5f + 1e-5f);
        // 1 + i % 5 is the next of the five hits, with the last wrapping round to index 1, so the
        // popup at index 0 stays out of it.
        EXPECT_NE(p, live()[1 + i % 5].position);
    }
}

TEST_F(Numbers, AFullListDropsTheOldestAndAReloadClearsIt) {
    DamageNumber hit;
    // Each number carries its own index. Ten too many are spawned, so 0 to 9 are pushed out and
    // the list starts at 10.
    for (size_t i = 0; i < RenderWorld::kMaxFloatingNumbers + 10; ++i)
        hit.Spawn({0, 0, 0}, static_cast<float>(i));
    ASSERT_EQ(live().size(), RenderWorld::kMaxFloatingNumbers);
    EXPECT_EQ(live().front().text(), "10");
    EXPECT_EQ(live().back().text(), std::to_string(RenderWorld::kMaxFloatingNumbers + 9));
    world.LoadScene(1, "Next", [](Scene&) {});
    EXPECT_TRUE(live().empty());
}

}  // namespace
