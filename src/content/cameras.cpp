#include "content/cameras.h"

#include "content/arena_layout.h"
#include "content/camera_noise_relay.h"
#include "content/layers.h"
#include "content/look.h"
#include "platform/render/camera.h"
#include "platform/render/camera_brain.h"
#include "platform/render/virtual_camera.h"
#include "player/camera_shake.h"

using namespace platform;

namespace content {

namespace {

// Looking toward −x and down: screen up is world −x and screen right is world +z.
constexpr vec3 kPlayEuler{50, -90, 0};
// From the character to the play camera: up and to the +x side, so that the character stands
// in the lower third of a portrait screen.
constexpr vec3 kPlayOffset{6.5f, 14, 0};
// The combat view backs off along the view direction.
constexpr float kCombatPullBack = 4.f;
constexpr float kFieldOfView = 55;
// The live view is the active virtual camera of the highest priority.
constexpr int kIntroPriority = 5;
constexpr int kTapToStartPriority = 8;
constexpr int kPlayPriority = 10;
constexpr int kCombatPriority = 30;

VirtualCamera& Vcam(Scene& s, Transform* parent, std::string name, int priority, vec3 position,
                    vec3 euler, float fov) {
    SceneObject& o = s.CreateObject(std::move(name), parent);
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(euler);
    VirtualCamera& v = o.AddComponent<VirtualCamera>();
    v.priority = priority;
    v.lens.fieldOfView = fov;
    v.lens.farClipPlane = 400;
    return v;
}

}  // namespace

CameraParts BuildCameras(Scene& s, Transform& character) {
    CameraParts parts;

    SceneObject& mainObject = s.CreateObject("Main Camera");
    mainObject.SetTag(tags::kMainCamera);
    Camera& main = mainObject.AddComponent<Camera>();
    main.fieldOfView = kFieldOfView;
    main.backgroundColor = palette::kSky;
    main.farClipPlane = 400;
    // The character is drawn from the tap to start on (the level controller adds its layer).
    main.cullingMask = LayerMask::kEverything & ~(1u << layers::kPlayer);
    CameraBrain& brain = mainObject.AddComponent<CameraBrain>();
    brain.defaultBlend = {BlendStyle::EaseInOut, 1.f};
    parts.main = &main;

    // Draws nothing: it only maps canvas space for the flying currency.
    SceneObject& uiObject = s.CreateObject("UI Camera");
    uiObject.transform().SetPosition(vec3(0, 0, -100));
    Camera& ui = uiObject.AddComponent<Camera>();
    ui.orthographic = true;
    ui.cullingMask = 0;
    ui.clearFlags = CameraClearFlags::Nothing;
    ui.depth = 10;
    ui.nearClipPlane = 0.1f;
    ui.farClipPlane = 200;
    parts.ui = &ui;

    // A high establishing shot, then the whole arena for the tap to start.
    VirtualCamera& intro = Vcam(s, nullptr, "CM IntroCamera", kIntroPriority, vec3(40, 44, -10),
                                vec3(52, -78, 0), kFieldOfView);
    parts.intro = &intro.sceneObject();

    // Below the play camera: the level controller brings this view up a second after the
    // scene starts even when the player has already tapped, and the play view must win then.
    SceneObject& rig = s.CreateObject("TapToStartRig");
    Vcam(s, &rig.transform(), "CM TapToStartCamera", kTapToStartPriority, vec3(30, 37, 0),
         vec3(57, -90, 0), kFieldOfView);
    rig.SetActive(false);
    parts.tapToStartRig = &rig;

    VirtualCamera& play = Vcam(s, nullptr, "CM PlayCamera", kPlayPriority,
                               character.position() + kPlayOffset, kPlayEuler, kFieldOfView);
    play.follow = &character;
    play.followOffset = kPlayOffset;
    play.followDamping = 0.25f;
    CameraNoise& noise = play.AddNoise();
    noise.profile.positionAmplitude = vec3(0.18f, 0.18f, 0.08f);
    noise.profile.rotationAmplitude = vec3(1.2f, 1.2f, 0.6f);
    play.sceneObject().AddComponent<CameraShake>();
    play.sceneObject().SetActive(false);
    parts.play = &play;

    SceneObject& combat = s.CreateObject("CombatRig");
    const vec3 back = -Forward(Euler(kPlayEuler)) * kCombatPullBack;
    VirtualCamera& combatCam = Vcam(s, &combat.transform(), "CM CombatCamera", kCombatPriority,
                                    play.transform().position() + back, kPlayEuler, kFieldOfView);
    // Follows the play camera itself: when the character dies and the play camera stops
    // following, the combat view stops with it.
    combatCam.follow = &play.transform();
    combatCam.followOffset = back;
    combatCam.AddNoise();
    CameraNoiseRelay& relay = combatCam.sceneObject().AddComponent<CameraNoiseRelay>();
    relay.source = &play;
    combat.SetActive(false);
    parts.combatRig = &combat;
    return parts;
}

}  // namespace content
