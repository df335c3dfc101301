// Hit-testing order and what the pointer's presses and releases do to widgets.
#include "ui_fixture.h"

#include <string>
#include <vector>

namespace ui_test {
namespace {

// Sends pointer positions, presses and releases to the UI system and checks which widget responds.
// The hit tests call Raycast directly, and NameOf turns a miss into "none" so that hits and misses
// compare alike. The click and trigger tests go through the input state and count or log handler
// calls. A press is remembered until its release: a click needs both on the same button, while a
// trigger's up goes to the pressed object wherever the pointer is by then.
std::string NameOf(Graphic* g) {
    return g ? g->name() : "none";
}

TEST(HitTesting, TopmostWinsAndPassThroughAndInactiveAreSkipped) {
    UIWorld w;
    Canvas& top = w.MakeCanvas("Top", 5);
    Image& back = w.Box("Back", {500, 1000}, {600, 600});
    Image& front = w.Box("Front", {500, 1000}, {200, 200});  // later sibling: drawn on top
    // Child spans x 550 to 650 and Front 400 to 600, so x = 560 lies in both and shows which is on
    // top, while x = 630 is in Child alone.
    Image& child = w.Box("Child", {600, 1000}, {100, 100}, &back.transform());  // under Front
    // Overlay lies over Back, which spans x 200 to 800, so whenever Overlay stops catching the
    // pointer the hit falls to Back and not to "none".
    Image& overlay = w.Box("Overlay", {300, 1000}, {100, 100}, &top.transform());
    (void)child;
    struct Case {
        const char* what;
        std::function<void()> change;
        vec2 at;
        std::string want;
    };
    // The cases share one world and run in order, and each change stays in force for those after
    // it. Front, for example, gets its raycastTarget back in the case after the one that turns it
    // off, so reordering or removing a case alters the later results.
    const Case cases[] = {
        {"later sibling on top", [] {}, {500, 1000}, "Front"},
        {"a child is above its parent", [] {}, {630, 1000}, "Child"},
        {"the parent where the child is not", [] {}, {700, 1200}, "Back"},
        {"higher sorting order wins", [] {}, {300, 1000}, "Overlay"},
        {"outside everything", [] {}, {50, 50}, "none"},
        {"raycastTarget off passes through",
         [&] { front.raycastTarget = false; },
         {500, 1000},
         "Back"},
        {"a later child of an earlier sibling is still below",
         [&] { front.raycastTarget = true; },
         {560, 1000},
         "Front"},
        {"inactive objects are ignored",
         [&] { front.sceneObject().SetActive(false); },
         {560, 1000},
         "Child"},
        {"disabled graphics are ignored", [&] { overlay.SetEnabled(false); }, {300, 1000}, "Back"},
        {"an inactive canvas is ignored",
         [&] {
             // Overlay is enabled again first, so that only the inactive canvas can explain the
             // miss.
             overlay.SetEnabled(true);
             top.sceneObject().SetActive(false);
         },
         {300, 1000},
         "Back"},
        {"a canvas moved below draws below",
         [&] {
             top.sceneObject().SetActive(true);
             top.sortingOrder = -1;
         },
         {300, 1000},
         "Back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(NameOf(w.ui().Raycast(c.at)), c.want);
        // The yes-or-no query must agree with Raycast at every point, including the one outside
        // all widgets.
        EXPECT_EQ(w.ui().IsPointerOverUI(c.at), c.want != "none");
    }
}

TEST(HitTesting, RotatedAndScaledWidgetsAreHitWhereTheyAreDrawn) {
    UIWorld w;
    Image& bar = w.Box("Bar", {500, 1000}, {400, 40});
    EXPECT_EQ(w.ui().Raycast({500, 1150}), nullptr);
    bar.transform().SetLocalEulerAngles({0, 0, 90});  // now 40 wide, 400 tall
    // Turned by 90 degrees, the bar covers x 480 to 520 and y 800 to 1200, so the point that
    // missed before now hits and one to the side misses.
    EXPECT_EQ(w.ui().Raycast({500, 1150}), &bar);
    EXPECT_EQ(w.ui().Raycast({650, 1000}), nullptr);
    // The scale acts along the bar's own axes, before the turn. Doubling its local height
    // therefore widens it on screen to x 460 to 540, which takes in 535.
    bar.transform().SetLocalScale({1, 2, 1});  // a pop animation's scale counts too
    EXPECT_EQ(w.ui().Raycast({535, 1000}), &bar);
}

TEST(Clicks, PressAndReleaseOnTheSameButtonClicksOnce) {
    UIWorld w;
    int clicks = 0, other = 0;
    Button& ok = w.MakeButton("Ok", {500, 1000}, {300, 120}, &clicks);
    w.MakeButton("Other", {500, 600}, {300, 120}, &other);

    w.Down({500, 1000});
    EXPECT_TRUE(ok.isPressed());
    EXPECT_EQ(clicks, 0) << "a press alone is no click";
    w.Move({560, 1020});  // moving inside the button keeps the press
    w.Up({560, 1020});
    EXPECT_FALSE(ok.isPressed());
    EXPECT_EQ(clicks, 1);

    w.Down({500, 1000});
    w.Up({500, 600});  // released over another button
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(other, 0) << "a release alone is no click either";

    w.Down({500, 1000});
    w.Up({900, 1900});  // released over nothing
    EXPECT_EQ(clicks, 1);

    // press and release inside one frame (the bot's tap) is a click
    w.world.input().SetPointerPosition({500, 1000});
    // Both the press and the release are recorded before the single Step, so the UI must handle
    // them as two events in order; looking only at whether the pointer is held would miss the tap.
    w.world.input().PressPointer(0);
    w.world.input().ReleasePointer(0);
    w.world.Step();
    EXPECT_EQ(clicks, 2);
}

TEST(Clicks, NonInteractableButtonsDoNothingAndRefuseAPressInProgress) {
    UIWorld w;
    int clicks = 0;
    Button& b = w.MakeButton("B", {500, 1000}, {300, 120}, &clicks);
    auto* image = b.sceneObject().GetComponent<Image>();

    b.SetInteractable(false);
    EXPECT_EQ(image->stateTint(), b.disabledColor);
    w.Down({500, 1000});
    EXPECT_FALSE(b.isPressed());
    b.SetInteractable(true);  // even if it becomes interactable before the release
    w.Up({500, 1000});
    EXPECT_EQ(clicks, 0);

    w.Down({500, 1000});
    EXPECT_EQ(image->stateTint(), b.pressedColor);
    // Switching off drops the press for good. Switching on again before the release does not bring
    // it back, which is why the tint ends as normalColor and the release does not click.
    b.SetInteractable(false);  // turned off mid-press
    b.SetInteractable(true);
    w.Up({500, 1000});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(image->stateTint(), b.normalColor);

    w.Tap({500, 1000});
    EXPECT_EQ(clicks, 1) << "and afterwards it works again";

    b.SetEnabled(false);  // a disabled component receives nothing; the image still blocks
    w.Tap({500, 1000});
    EXPECT_EQ(clicks, 1);
}

TEST(Clicks, ALabelOnTopOfAButtonLetsTheClickThrough) {
    UIWorld w;
    int clicks = 0;
    Button& b = w.MakeButton("B", {500, 1000}, {300, 120}, &clicks);
    // even when the label catches the pointer, the click bubbles to the button
    b.sceneObject()
        .transform()
        .Find("Label")
        ->sceneObject()
        .GetComponent<TextLabel>()
        ->raycastTarget = true;
    w.Tap({500, 1000});
    EXPECT_EQ(clicks, 1);
}

TEST(EventTriggers, DownThenUpToThePressedObjectWhereverItIsReleased) {
    UIWorld w;
    Image& hold = w.Box("Hold", {500, 1000}, {300, 300});
    auto& trigger = hold.sceneObject().AddComponent<EventTrigger>();
    std::vector<std::string> log;
    trigger.AddListener(EventTriggerType::PointerDown, [&] { log.push_back("down"); });
    trigger.AddListener(EventTriggerType::PointerUp, [&] { log.push_back("up"); });
    trigger.AddListener(EventTriggerType::PointerDown, [&] { log.push_back("down2"); });
    // Three listeners give two entries, one for each event type. Within an entry they run in the
    // order they were added, hence "down" before "down2".
    ASSERT_EQ(trigger.triggers.size(), 2u) << "listeners of one type share an entry";

    w.Down({500, 1000});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "down2"}));
    EXPECT_TRUE(w.world.input().PointerHeld(0)) << "pointer 0 is held while pressed";
    w.Up({10, 10});  // released off the widget: still its up
    EXPECT_EQ(log, (std::vector<std::string>{"down", "down2", "up"}));

    // no click entry, no click; a click entry runs after the up
    trigger.AddListener(EventTriggerType::PointerClick, [&] { log.push_back("click"); });
    log.clear();
    w.Tap({500, 1000});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "down2", "up", "click"}));

    // with the image's raycast target off (a disabled hold button) nothing arrives
    hold.raycastTarget = false;
    log.clear();
    w.Tap({500, 1000});
    EXPECT_TRUE(log.empty());
}

TEST(EventTriggers, AReleaseAfterThePressedObjectWasHiddenIsNotDelivered) {
    UIWorld w;
    Image& hold = w.Box("Hold", {500, 1000}, {300, 300});
    auto& trigger = hold.sceneObject().AddComponent<EventTrigger>();
    int ups = 0;
    trigger.AddListener(EventTriggerType::PointerUp, [&] { ++ups; });
    w.Down({500, 1000});
    hold.sceneObject().SetActive(false);
    // The release is at the very point of the press, so only hiding the object can explain the
    // missing up.
    w.Up({500, 1000});
    EXPECT_EQ(ups, 0);
    hold.sceneObject().SetActive(true);
    w.Tap({500, 1000});
    // The one up belongs to the tap; the release lost while hidden is not delivered late.
    EXPECT_EQ(ups, 1) << "routing state was not left stuck";
}

TEST(Clicks, HandlersThatDestroyOrReloadAreSafe) {
    UIWorld w;
    int clicks = 0;
    Button& b = w.MakeButton("B", {500, 1000}, {300, 120}, &clicks);
    // This destroys the button while its own click is being dispatched. The reference b is dead
    // afterwards, so the test goes on by screen position alone.
    b.onClick.AddListener([&] { DestroyImmediate(&b.sceneObject()); });
    w.Tap({500, 1000});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(w.ui().Raycast({500, 1000}), nullptr);

    // a press whose scene is unloaded before the release
    Button& c = w.MakeButton("C", {500, 1000}, {300, 120}, &clicks);
    (void)c;
    w.world.engine().sceneList().Register(1, "Next", [](Scene&) {});
    w.Down({500, 1000});
    SceneManager::LoadScene(1);
    // The step lets the scene change happen between press and release, so the pressed button is
    // gone when the release arrives.
    w.world.Step();
    w.Up({500, 1000});
    EXPECT_EQ(clicks, 1);
    // A leftover pressed object here would refer to something from the unloaded scene.
    EXPECT_EQ(w.ui().pressedObject(), nullptr);
}

// A widget's handler is game code: on a scene's first frame it runs only after the scene's
// Start calls, for a click within that one frame as for a press that a trigger takes.
TEST(Clicks, ATapOnASceneFirstFrameComesAfterTheScenesStarts) {
    struct Ready : Behaviour {
        bool started = false;
        void Start() override { started = true; }
    };
    for (bool click : {true, false}) {
        SCOPED_TRACE(click ? "pressed and released in one frame" : "a press trigger");
        UIWorld w;
        std::vector<bool> seen;
        w.world.LoadScene(1, "Fresh", [&](Scene& s) {
            Canvas& c = CreateUICanvas(s, "Canvas", 0);
            c.sceneObject().GetComponent<CanvasScaler>()->uiScaleMode =
                CanvasScaler::ScaleMode::ConstantPixelSize;
            Button& b = CreateUIButton(s, "B", c.transform(), {300, 120}, "OK");
            // The handler runs long after this builder has returned, so it holds its own copy of
            // the Ref and checks it before reading the flag.
            Ref<Ready> ready(&s.CreateObject("Ready").AddComponent<Ready>());
            auto record = [&seen, ready] { seen.push_back(ready && ready->started); };
            if (click)
                b.onClick.AddListener(record);
            else
                b.sceneObject().AddComponent<EventTrigger>().AddListener(
                    EventTriggerType::PointerDown, record);
        });
        // The button was given no position and sits at the canvas centre, which is pixel (500,
        // 1000).
        InputState& input = w.world.input();
        input.SetPointerPosition({500, 1000});
        input.PressPointer(0);
        if (click) input.ReleasePointer(0);
        w.world.Step();
        // Comparing the whole vector checks two things at once: the handler ran exactly once
        // within the first step, and Start had already run by then.
        EXPECT_EQ(seen, std::vector<bool>{true});
    }
}

TEST(BotHelpers, ScreenCentreAndReachability) {
    UIWorld w;
    int clicks = 0;
    Button& b = w.MakeButton("B", {250, 400}, {300, 120}, &clicks);
    auto centre = w.ui().ScreenCenter(b);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 250, 1e-3f);
    EXPECT_NEAR(centre->y, 400, 1e-3f);
    // Centre (250, 400) less half of 300 by 120 gives the corner (100, 340).
    ExpectRect(*w.ui().ScreenRect(b), {100, 340, 300, 120});
    EXPECT_TRUE(w.ui().IsReachable(b));

    Image& cover = w.Box("Cover", {500, 1000}, {1000, 2000});
    EXPECT_FALSE(w.ui().IsReachable(b)) << "covered by a later panel";
    // The panel still lies over the button but no longer catches the pointer, so reachability
    // follows hit-testing and not what is visible.
    cover.raycastTarget = false;
    EXPECT_TRUE(w.ui().IsReachable(b));

    b.sceneObject().SetActive(false);
    EXPECT_FALSE(w.ui().ScreenCenter(b));
    EXPECT_FALSE(w.ui().IsReachable(b));
}

}  // namespace
}  // namespace ui_test
