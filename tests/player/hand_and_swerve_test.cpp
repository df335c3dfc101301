// The on-screen hand and the forward-running swerve movement.
#include "platform/animation/animator.h"
#include "platform/render/camera.h"
#include "player/hand_controller.h"
#include "player/movement_handler.h"
#include "support/actor_scene.h"
#include "ui/in_game_ui.h"

namespace actors_test {
namespace {

// One name serves the controller and its only bool parameter, so "isHolding" and "isRunning" each
// get a controller with just the flag that the tests read back. The state has a null clip, so
// there is no motion that could disturb the checked transforms.
AnimatorControllerPtr BoolController(const char* name) {
    auto c = std::make_shared<AnimatorController>(name);
    c->AddBool(name);
    c->AddState("Idle", nullptr);
    return c;
}

// The camera is orthographic with a half height of 10 units, so the 1920 px of screen height span
// 20 units, or 96 px per unit. The expected positions below follow from that scale.
class Hand : public ::testing::Test {
protected:
    Hand() {
        SceneObject& cam = world.Create("UICamera");
        camera = &cam.AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 10;
        cam.transform().SetPosition({0, 0, -10});
        SceneObject& o = world.Create("Hand");
        hand = &o.AddComponent<HandController>();
        hand->_animator = &o.AddComponent<Animator>(BoolController("isHolding"));
        hand->UICamera = camera;
        hand->intensity = 2;
        hand->smooth = 6;
    }
    TestWorld world;
    Camera* camera = nullptr;
    HandController* hand = nullptr;
};

TEST_F(Hand, FollowsThePointerOnTheCameraPlaneAndHoldsWhilePressed) {
    hand->_hideMouse = true;
    // The middle of the 1080 x 1920 screen, which must map to the world origin.
    world.input().SetPointerPosition({540, 960});
    world.Step();
    EXPECT_FALSE(Cursor::visible());
    ExpectNear(hand->transform().position(), vec3(0, 0, 0));
    world.input().SetPointerPosition({1080, 1920});
    world.Step();
    // 540 px right of the centre at 96 px per unit gives x = 5.625, and 960 px up gives y = 10.
    // The z stays 0, although the camera stands at -10.
    ExpectNear(hand->transform().position(), vec3(10 * 1080.f / 1920.f, 10, 0));

    world.input().PressPointer();
    world.Step();
    EXPECT_TRUE(hand->_isHolding);
    EXPECT_TRUE(hand->_animator->GetBool("isHolding"));
    world.Step(3);
    EXPECT_TRUE(hand->_isHolding) << "held, not pressed again";
    world.input().ReleasePointer();
    world.Step();
    EXPECT_FALSE(hand->_isHolding);
    EXPECT_FALSE(hand->_animator->GetBool("isHolding"));
}

// The sway keeps only the roll of the combined turn: a purely sideways or purely vertical
// movement does not tilt the hand; a diagonal one tilts it about z alone.
TEST_F(Hand, SwayTiltsOnlyAboutTheViewAxis) {
    hand->_swayActive = true;
    // Places the pointer first, so the next move is exactly 100 px in x and 0 in y.
    world.input().SetPointerPosition({500, 500});
    world.Step();
    world.input().SetPointerPosition({600, 500});
    world.Step();
    EXPECT_LT(Angle(hand->transform().localRotation(), Identity()), 1e-3f);

    world.input().SetPointerPosition({700, 600});  // 10 x 10 axis units
    world.Step();
    // A turn about x combined with one about y has a z part of size sin(a/2) x sin(b/2). It
    // vanishes when either angle is 0, so the sideways move above gave no tilt and this one needs
    // both axes to change.
    const quat r = hand->transform().localRotation();
    EXPECT_GT(Angle(r, Identity()), 0.1f);
    EXPECT_NEAR(r.x, 0, 1e-6f);
    EXPECT_NEAR(r.y, 0, 1e-6f);

    // Still: the hand settles back toward its rest rotation.
    for (int i = 0; i < 120; ++i) world.Step();
    EXPECT_LT(Angle(hand->transform().localRotation(), Identity()), 0.01f);
}

// The runner and its body are separate transforms: the parent goes forward along z, while the
// child is shifted sideways and turned. Forward progress is therefore read from `move`, and swerve
// and heading from `body`.
class Swerve : public ::testing::Test {
protected:
    Swerve() {
        SceneObject& uiObject = world.Create("LevelUI");
        ui = &uiObject.AddComponent<InGameUI>();
        ui->SetEnabled(false);
        SceneObject& runner = world.Create("Runner");
        SceneObject& bodyObject = world.Create("Body", &runner.transform());
        body = &bodyObject.transform();
        move = &runner.AddComponent<MovementHandler>();
        move->player = body;
        move->speed = 6;
        move->swerveRange = 3;
        move->swerveSpeed = 1;  // 1080 px / 6 units: 180 px per unit
        move->rotationSpeed = 1;
        move->anim = &bodyObject.AddComponent<Animator>(BoolController("isRunning"));
    }
    // Takes two frames: the press at `fromX` gives the movement its reference point, and the
    // second frame supplies the distance to `toX`. The pointer is still down on return, so a test
    // can carry on the same drag by moving it.
    void Drag(float fromX, float toX) {
        world.input().SetPointerPosition({fromX, 400});
        world.input().PressPointer();
        world.Step();
        world.input().SetPointerPosition({toX, 400});
        world.Step();
    }
    TestWorld world;
    InGameUI* ui = nullptr;
    Transform* body = nullptr;
    MovementHandler* move = nullptr;
};

TEST_F(Swerve, NothingMovesBeforeTheStartOrAfterTheFinish) {
    world.Step(10);
    ExpectNear(move->transform().position(), vec3(0));
    EXPECT_FALSE(move->anim->GetBool("isRunning"));

    ui->levelStarted = true;
    world.Step(30);
    // The flag was set between frames, so all 30 frames count toward the distance.
    ExpectNear(move->transform().position(), vec3(0, 0, 6 * 30 * kFrame));
    EXPECT_TRUE(move->anim->GetBool("isRunning"));

    ui->levelFinished = true;
    const vec3 at = move->transform().position();
    // 360 px would be 2 units of swerve in a running level, so a finish that stopped only the
    // forward run would show up in the body's position.
    Drag(540, 900);
    ExpectNear(move->transform().position(), at);
    ExpectNear(body->position(), at);
}

TEST_F(Swerve, DragsMoveTheBodySidewaysWithinTheRange) {
    ui->levelStarted = true;
    Drag(540, 630);  // 90 px: half a unit
    EXPECT_NEAR(body->position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(EulerAngles(body->rotation()).y, 45, 1e-3f) << "90 x 100 degrees, clamped";

    // Carries on the same drag beyond the right edge of the screen. From 0.5 at x = 630, the limit
    // of 3 is reached at x = 1080, and the remaining steps push against it.
    for (float x = 700; x <= 2000; x += 100) {
        world.input().SetPointerPosition({x, 400});
        world.Step();
        EXPECT_LE(body->position().x, 3.f);
    }
    EXPECT_FLOAT_EQ(body->position().x, 3.f);
    // Each 400 px step is about 2.2 units, so the body crosses the whole range of 6 and is then
    // pushed against the left limit.
    for (float x = 1900; x >= -3000; x -= 400) {
        world.input().SetPointerPosition({x, 400});
        world.Step();
        EXPECT_GE(body->position().x, -3.f);
    }
    EXPECT_FLOAT_EQ(body->position().x, -3.f);
}

TEST_F(Swerve, HalfAPixelTurnsTowardFortyFiveDegreesAndLettingGoStraightens) {
    ui->levelStarted = true;
    move->rotationSpeed = 0.5f;
    world.input().SetPointerPosition({540, 400});
    world.input().PressPointer();
    world.Step();
    world.input().SetPointerPosition({540.5f, 400});
    world.Step();
    EXPECT_NEAR(EulerAngles(body->rotation()).y, 22.5f, 1e-3f) << "halfway to 45 (50, clamped)";

    world.input().ReleasePointer();
    world.Step();
    // The same half step as before, now from 22.5 toward 0.
    EXPECT_NEAR(EulerAngles(body->rotation()).y, 11.25f, 1e-3f) << "no drag: back toward 0";
}

TEST_F(Swerve, AHeldPointerWithoutAPressStartsFromTheScreenCentre) {
    ui->levelStarted = true;
    move->SetEnabled(false);  // the press happens before the movement listens: no lastPos yet
    world.input().SetPointerPosition({630, 400});
    world.input().PressPointer();
    // This frame uses up the press. When the movement is enabled again, it sees a pointer that is
    // down but was not pressed in that frame.
    world.Step();
    move->SetEnabled(true);
    world.Step();
    EXPECT_TRUE(move->lastPos.has_value());
    // With 540 as the reference, the pointer at 630 counts as a drag of 90 px, and 90 / 180 is
    // 0.5.
    EXPECT_NEAR(body->position().x, 0.5f, 1e-4f) << "from x = 540, the integer half of 1080";
}

}  // namespace
}  // namespace actors_test
