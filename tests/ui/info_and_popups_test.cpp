// The information panel and the floating pop-ups.
#include "platform/animation/animator.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"
#include "ui/info_panel.h"
#include "ui/pop_up_manager.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;
using testing_support::TestWorld;

TEST(Info, ShowPanelWritesTheEntryAndBothLevelsAndOpens) {
    // Declares the error that the second ShowPanel call logs: with two entries, the valid indices
    // are 0 and 1.
    testing_support::ExpectError("InfoPanel 'Info': no entry 2 (it has 2)");
    TestWorld world;
    SceneObject& host = world.Create("Info");
    host.SetActive(false);  // found even while inactive
    InfoPanel& info = host.AddComponent<InfoPanel>();
    info.infos = {{"zero", "first"}, {"Shop level up!", "Rarer cards ahead."}};
    info.panel = &world.Create("Panel", &host.transform());
    info.panel->SetActive(false);
    // Creates a named child of the host with a label on it and returns a reference to the label.
    auto text = [&](const char* n) {
        return Ref<TextLabel>(&world.Create(n, &host.transform()).AddComponent<TextLabel>());
    };
    info.labelText = text("Label");
    info.descriptionText = text("Description");
    info.levelFromText = text("From");
    info.levelToText = text("To");
    ASSERT_EQ(InfoPanel::GetInstance(), &info);

    info.ShowPanel(1, 3, 4);
    EXPECT_EQ(info.labelText->text, "Shop level up!");
    EXPECT_EQ(info.descriptionText->text, "Rarer cards ahead.");
    EXPECT_EQ(info.levelFromText->text, "Level 3");
    EXPECT_EQ(info.levelToText->text, "Level 4");
    // activeSelf reads the panel's own flag, so it can be true while the host above it is
    // inactive.
    EXPECT_TRUE(info.panel->activeSelf());
    info.OnTutorialStarted();
    EXPECT_FALSE(info.panel->activeSelf());

    // An index out of range is refused before anything is written: the panel stays closed and the
    // label keeps the text of the earlier call.
    info.ShowPanel(2, 1, 2);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "no entry 2"));
    EXPECT_FALSE(info.panel->activeSelf());
    EXPECT_EQ(info.labelText->text, "Shop level up!");
}

class PopUps : public ::testing::Test {
protected:
    PopUps() {
        // The controller has one state and no transitions, so nothing consumes PopUpClose once it
        // is set and the tests can read it with GetBool.
        auto ctl = std::make_shared<AnimatorController>("PopUp");
        ctl->AddTrigger("PopUpClose");
        ctl->AddState("Idle", nullptr);
        controller = ctl;
        SceneObject& o = world.Create("PopUps");
        manager = &o.AddComponent<PopUpManager>();
        // A local copy lets the prefab's lambda share ownership of the controller without
        // capturing the fixture.
        AnimatorControllerPtr c = controller;
        manager->damagePopup = Prefab("PopUp", [c](Scene& s) -> SceneObject& {
            SceneObject& root = s.CreateObject("PopUp");
            // The tilt is there to be recognised later: a spawned pop-up must keep it although its
            // position is replaced.
            root.transform().SetEulerAngles(vec3(30, 0, 0));
            root.AddComponent<Animator>(c);
            s.CreateObject("Text", &root.transform()).AddComponent<TextLabel>();
            return root;
        });
        // A bare behaviour that serves only as the owner on which the pop-up sequences run.
        owner = &world.Create("Caller").AddComponent<Behaviour>();
    }
    SceneObject* Spawned() { return world.scene().Find("PopUp"); }
    TestWorld world;
    AnimatorControllerPtr controller;
    PopUpManager* manager = nullptr;
    Behaviour* owner = nullptr;
};

TEST_F(PopUps, APopUpShowsItsTextThenClosesAndGoesASecondLater) {
    EXPECT_EQ(PopUpManager::Instance.get(), manager);
    StartSequence(*owner, manager->SpawnPopUp(vec3(1, 2, 3), "-25", 0.5f));
    SceneObject* p = Spawned();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->transform().position(), vec3(1, 2, 3));
    EXPECT_NEAR(p->transform().eulerAngles().x, 30, 1e-3) << "the template's own rotation";
    EXPECT_EQ(p->GetComponentInChildren<TextLabel>()->text, "-25");
    // The Ref turns false once the object is destroyed, whereas the raw pointer would dangle.
    Ref<SceneObject> ref(p);
    // With a display time of 0.5 s the checks fall at 0.45, 0.55, 1.45 and 1.6 s: the close
    // trigger must come between the first two and the removal between the last two.
    world.StepSeconds(0.45f);
    EXPECT_FALSE(ref->GetComponent<Animator>()->GetBool("PopUpClose"));
    world.StepSeconds(0.1f);
    EXPECT_TRUE(ref->GetComponent<Animator>()->GetBool("PopUpClose"));
    world.StepSeconds(0.9f);
    EXPECT_TRUE(ref);
    world.StepSeconds(0.15f);
    EXPECT_FALSE(ref);
}

TEST_F(PopUps, ZeroOffsetsPlaceItExactlyAtTheTargetAndOffsetsKeepTheHeight) {
    StartSequence(*owner, manager->SpawnPopUp(vec3(4, 5, 6), "x", 1, true, 0, 0));
    EXPECT_EQ(Spawned()->transform().position(), vec3(4, 5, 6));
    // Repeated because the offset varies between spawns; each result must lie within 2 units in x
    // and 3 in z of the target.
    for (int i = 0; i < 20; ++i) {
        StartSequence(*owner, manager->SpawnPopUp(vec3(0, 7, 0), "y", 1, true, 2, 3));
        // No frame runs inside the loop, so earlier pop-ups are still present. The newest is taken
        // as the last match, which relies on root objects being listed in creation order.
        std::vector<SceneObject*> all;
        for (SceneObject* r : world.scene().GetRootObjects())
            if (r->name == "PopUp") all.push_back(r);
        const vec3 p = all.back()->transform().position();
        EXPECT_FLOAT_EQ(p.y, 7);
        EXPECT_LE(std::abs(p.x), 2);
        EXPECT_LE(std::abs(p.z), 3);
    }
}

}  // namespace
