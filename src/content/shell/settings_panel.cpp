#include "content/shell/settings_panel.h"

#include "content/bind.h"
#include "content/look.h"
#include "content/ui_kit.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_builder.h"
#include "ui/in_game_ui.h"

using namespace platform;

namespace content::shell {

namespace {

// Canvas units; the narrowest canvas is 2560 wide, so the card leaves a margin on every phone.
constexpr vec2 kCardSize{2200, 2750};
constexpr float kTitleY = 1100;
constexpr float kVolumeY = 620;
constexpr float kHapticsY = 170;
constexpr float kNotificationsY = -250;
constexpr float kButtonsY = -880;
constexpr float kLabelFont = 130;
// A switch is laid out at the size its handle positions (±45, −5.4) were drawn for and scaled
// up as a whole, so that it is a big target (about 20 % of the canvas width).
constexpr vec2 kSwitchFill{200, 100};
constexpr float kSwitchHandle = 84;
constexpr float kSwitchScale = 2.6f;
constexpr vec2 kSwitchHandleOn{45, -5.4f};

/// A switch drawn on; the level UI gives it the look of the stored setting.
SwitchWidgets Switch(Scene& s, Transform& parent, std::string name, float y) {
    const Sprites& sp = GameSprites();
    SwitchWidgets w;
    Image& fill = CreateUIImage(s, std::move(name), parent, kSwitchFill, sp.toggleOn);
    fill.rectTransform()->SetAnchoredPosition(vec2(640, y));
    fill.transform().SetLocalScale(vec3(kSwitchScale, kSwitchScale, 1));
    Button& button = fill.sceneObject().AddComponent<Button>();
    button.targetGraphic = &fill;
    Image& handle = CreateUIImage(s, "Handle", fill.transform(), vec2(kSwitchHandle), sp.knobOn);
    handle.raycastTarget = false;
    handle.rectTransform()->SetAnchoredPosition(kSwitchHandleOn);
    w.button = &button;
    w.fill = &fill;
    w.handle = &handle;
    return w;
}

/// A row caption with its icon, left of the row's control.
void Caption(Scene& s, Transform& parent, std::string text, Sprite icon, float y) {
    ui::Icon(s, parent, "Icon", icon, vec2(-830, y), vec2(230));
    // Between the icon and the switch; long words shrink to fit.
    TextLabel& label = ui::Label(s, parent, "Caption", std::move(text), vec2(-190, y),
                                 vec2(1000, 220), kLabelFont);
    label.alignment = TextAlignment::MiddleLeft;
    label.autoSize = true;
    label.fontSizeMax = kLabelFont;
}

/// The panel's own icons, registered once per process.
struct PanelIcons {
    Sprite vibrate = Sprite::Create("icon/vibrate", SpriteShape::Vibrate, Color::White());
    Sprite bell = Sprite::Create("icon/bell", SpriteShape::Bell, Color::White());
    Sprite speed = Sprite::Create("icon/speed", SpriteShape::Bolt, Color::White());
};
const PanelIcons& Icons() {
    static const PanelIcons icons;
    return icons;
}

}  // namespace

SettingsPanel BuildSettingsPanel(Scene& s, Transform& canvas) {
    const Sprites& sp = GameSprites();
    SettingsPanel p;

    RectTransform& veil = ui::Panel(s, canvas, "PausePanel", true);
    veil.SetAsLastSibling();
    Image& card = ui::Card(s, veil, vec2(0), kCardSize, palette::kUiPanel);
    Transform& c = card.transform();
    ui::Label(s, c, "Title", "PAUSED", vec2(0, kTitleY), vec2(1800, 320), 240);

    // Volume: the speaker shows on or off at 0.05; the slider is the stored volume, 0 to 1,
    // authored at the default 1 so that an empty store changes nothing when the level opens.
    p.soundIcon = &ui::Icon(s, c, "SoundIcon", sp.soundOn, vec2(-830, kVolumeY), vec2(260));
    Slider& volume = CreateUISlider(s, "VolumeSlider", c, vec2(1300, 130), palette::kUiGreen, true);
    volume.sceneObject().rectTransform()->SetAnchoredPosition(vec2(200, kVolumeY));
    volume.SetValueWithoutNotify(1);
    p.volume = &volume;

    Caption(s, c, "VIBRATION", Icons().vibrate, kHapticsY);
    p.haptics = Switch(s, c, "HapticSwitch", kHapticsY);
    Caption(s, c, "NOTIFICATIONS", Icons().bell, kNotificationsY);
    p.notifications = Switch(s, c, "NotificationSwitch", kNotificationsY);

    // The speed control: a round button beside resume; five presses give triple speed.
    Button& speed = CreateUIButton(s, "SpeedButton", c, vec2(420), "", palette::kUiOrange);
    speed.GetComponent<Image>()->sprite = sp.circle;
    speed.sceneObject().rectTransform()->SetAnchoredPosition(vec2(-700, kButtonsY));
    ui::Icon(s, speed.transform(), "Icon", Icons().speed, vec2(0), vec2(250));
    p.speed = &speed;
    p.resume = &ui::BigButton(s, c, "ResumeButton", "RESUME", vec2(240, kButtonsY), vec2(1300, 420),
                              palette::kUiGreen);

    p.panel = &veil.sceneObject();
    veil.sceneObject().SetActive(false);
    return p;
}

void WireSettings(InGameUI& ui, const SettingsPanel& p, Button& pauseButton) {
    const Sprites& sp = GameSprites();
    ui.pausePanel = p.panel;
    ui.soundIcon = p.soundIcon;
    ui.soundOnSprite = sp.soundOn;
    ui.soundOffSprite = sp.soundOff;
    ui.volumeSlider = p.volume;
    ui.hapticHandleImage = p.haptics.handle;
    ui.hapticFillImage = p.haptics.fill;
    ui.notificationHandleImage = p.notifications.handle;
    ui.notificationFillImage = p.notifications.fill;
    ui.fillToggleOnSprite = sp.toggleOn;
    ui.fillToggleOffSprite = sp.toggleOff;
    ui.handleToggleOnSprite = sp.knobOn;
    ui.handleToggleOffSprite = sp.knobOff;

    Bind(pauseButton.onClick, ui, &InGameUI::PauseGame);
    Bind(p.resume->onClick, ui, &InGameUI::ResumeGame);
    Bind(p.speed->onClick, ui, &InGameUI::IncreaseTimeScale);
    Bind(p.haptics.button->onClick, ui, &InGameUI::ToggleHaptic);
    Bind(p.notifications.button->onClick, ui, &InGameUI::ToggleNotification);
}

}  // namespace content::shell
