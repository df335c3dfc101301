// Clearing children (deferred or immediate) and one-coordinate placement setters.
#include "helpers/transform_extensions.h"

#include "support/test_world.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using testing_support::TestWorld;
using Vardo::Helpers::TransformExtensions;

namespace {

// Checks the clearing of a holder's children and the setters that replace one coordinate of a
// transform. Clearing has two stages: a child leaves the holder at once, but its object lives
// until the end of the frame unless immediate destruction is asked for. The fixture therefore
// looks at both sides, the names still under the holder and the number of objects still alive. The
// counting behaviour shows whether clearing wakes children that should stay inactive.
struct Counter : Behaviour {
    // Points to a counter owned by the test, so the number can still be read after the components
    // are destroyed. It is null while the component is being added, hence the check in OnEnable.
    int* enables = nullptr;
    void OnEnable() override {
        if (enables) ++*enables;
    }
};

class ClearChildren : public ::testing::Test {
protected:
    TestWorld world;
    Transform& holder = world.Create("holder").transform();
    // A handle turns false once its object is destroyed, which is what Alive counts. Raw pointers
    // would dangle here.
    std::vector<Ref<SceneObject>> children;

    // Also called by hand to refill the holder between table rows. It appends, so the old handles
    // must be cleared first.
    void SetUp() override {
        for (int i = 0; i < 5; ++i)
            children.emplace_back(&world.Create(fmt::format("c{}", i), &holder));
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (Transform* t : holder.children()) out.push_back(t->sceneObject().name);
        return out;
    }
    int Alive() const {
        int n = 0;
        for (auto& c : children) n += static_cast<bool>(c);
        return n;
    }
};

TEST_F(ClearChildren, DeferredDestructionEndsWithinTheFrame) {
    TransformExtensions::ClearChildren(holder);
    EXPECT_EQ(holder.childCount(), 0);
    EXPECT_EQ(Alive(), 5) << "destruction waits for the end of the frame";
    world.Step();
    EXPECT_EQ(Alive(), 0);
}

// The flag names the end where removal begins. With two remaining, removing from the top leaves c3
// and c4, and the other way leaves c0 and c1. A count above five keeps everything, and a negative
// one acts like 0.
TEST_F(ClearChildren, KeepsTheRequestedCountFromEitherEnd) {
    struct Case {
        int remaining;
        bool fromTop;
        std::vector<std::string> kept;
    };
    for (const Case& c : {
             Case{2, false, {"c0", "c1"}},
             Case{2, true, {"c3", "c4"}},
             Case{5, true, {"c0", "c1", "c2", "c3", "c4"}},
             Case{9, true, {"c0", "c1", "c2", "c3", "c4"}},
             Case{-3, true, {}},
         }) {
        TransformExtensions::ClearChildren(holder, c.remaining, c.fromTop);
        EXPECT_EQ(Names(), c.kept) << "remaining " << c.remaining << " fromTop " << c.fromTop;
        world.Step();
        EXPECT_EQ(Alive(), static_cast<int>(c.kept.size()));
        // rebuild five children for the next row
        TransformExtensions::ClearChildren(holder, 0, true, true);
        // Drops the handles of the destroyed children, so the list matches the five that SetUp
        // creates.
        children.clear();
        SetUp();
    }
}

// There is no Step between the call and the checks, so the four removed objects must already be
// gone.
TEST_F(ClearChildren, ImmediateDestructionIsAtOnce) {
    TransformExtensions::ClearChildren(holder, 1, true, true);
    EXPECT_EQ(Names(), std::vector<std::string>{"c4"});
    EXPECT_EQ(Alive(), 1);
}

TEST_F(ClearChildren, ChildrenOfAnInactiveHolderStayInactive) {
    int enables = 0;
    for (auto& c : children) c->AddComponent<Counter>().enables = &enables;
    // Counts from zero once the behaviours are attached, so just the enables caused by clearing
    // are seen.
    enables = 0;
    // Children taken out from under an inactive holder could become active until the frame ends.
    // The count of 0 shows that OnEnable does not run on them.
    holder.sceneObject().SetActive(false);
    TransformExtensions::ClearChildren(holder);
    world.Step();
    EXPECT_EQ(enables, 0);
    EXPECT_EQ(Alive(), 0);
}

TEST(TransformSetters, ReplaceOneCoordinate) {
    TestWorld world;
    Transform& parent = world.Create("parent").transform();
    parent.SetPosition(vec3(10, 20, 30));
    Transform& t = world.Create("t", &parent).transform();
    t.SetLocalPosition(vec3(1, 2, 3));

    // The child starts at world (11, 22, 33), the parent's (10, 20, 30) plus its local (1, 2, 3).
    // Setting world x to 0 must leave y and z alone, which makes the local x -10.
    TransformExtensions::SetPosX(t, 0);
    EXPECT_EQ(t.position(), vec3(0, 22, 33));
    TransformExtensions::SetPosY(t, 0);
    TransformExtensions::SetPosZ(t, 0);
    EXPECT_EQ(t.position(), vec3(0));
    EXPECT_EQ(t.localPosition(), vec3(-10, -20, -30));

    TransformExtensions::SetLocalPosX(t, 1);
    TransformExtensions::SetLocalPosY(t, 2);
    EXPECT_EQ(t.localPosition(), vec3(1, 2, -30));
    TransformExtensions::SetLocalPosZ(t, 3);
    EXPECT_EQ(t.position(), vec3(11, 22, 33));

    TransformExtensions::SetScaleX(t, 2);
    TransformExtensions::SetScaleY(t, 3);
    TransformExtensions::SetScaleZ(t, 4);
    EXPECT_EQ(t.localScale(), vec3(2, 3, 4));
}

}  // namespace
