#pragma once
// The pause panel of a level, which is also its settings panel: the volume slider with its
// speaker icon, the haptics and notifications switches, the resume button and the speed
// control. The level scene builds it over its screen and hands it to the level UI, which owns
// the behaviour behind every control.
//
// Entry points for the level scene builder:
//   SettingsPanel panel = shell::BuildSettingsPanel(scene, canvasTransform);
//   shell::WireSettings(inGameUI, panel, pauseButton);
#include "platform/core.h"

class InGameUI;

namespace platform {
class Button;
class Image;
class Slider;
}  // namespace platform

namespace content::shell {

/// One on/off switch: the fill (its background, which takes the presses) and the handle.
struct SwitchWidgets {
    platform::Button* button = nullptr;
    platform::Image* fill = nullptr;
    platform::Image* handle = nullptr;
};

/// The widgets of the panel; the panel object starts hidden.
struct SettingsPanel {
    platform::SceneObject* panel = nullptr;
    platform::Slider* volume = nullptr;
    platform::Image* soundIcon = nullptr;
    SwitchWidgets haptics;
    SwitchWidgets notifications;
    platform::Button* resume = nullptr;
    /// Five presses give triple speed.
    platform::Button* speed = nullptr;
};

/// Builds the panel as a full-screen veil under `canvas` (drawn over its earlier children)
/// that keeps presses from reaching the game behind it.
SettingsPanel BuildSettingsPanel(platform::Scene& scene, platform::Transform& canvas);

/// Gives `ui` the panel's widgets and the settings sprites, and binds the panel's controls and
/// `pauseButton` to the pause and settings operations. The volume slider's listener is added
/// by the level UI itself when the level opens.
void WireSettings(InGameUI& ui, const SettingsPanel& panel, platform::Button& pauseButton);

}  // namespace content::shell
