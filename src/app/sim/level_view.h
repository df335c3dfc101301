#pragma once
// What the bot sees of a level, as a player sees the screen: where the character, the boxes
// and the enemies stand, which panels and buttons are shown, and the numbers on the HUD. It
// finds things by their place in the scene, keeps Refs to them and finds them again after a
// reload; it never changes anything.
#include "app/sim/card_screens_view.h"
#include "app/sim/scene_canvas.h"
#include "platform/core.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

namespace app::sim {

class LevelView {
public:
    explicit LevelView(platform::Engine& engine) : engine_(engine) {}

    /// Finds the level's objects again when the scene has changed since the last call. False
    /// when no level scene is shown.
    bool Refresh();
    /// Grows by one each time a newly loaded level scene is found.
    uint64_t sceneSerial() const { return canvas_.serial(); }

    // ---- the world ----
    platform::Transform* character() const { return character_.get(); }
    /// The character holds a gun (a gun model is shown in its hand).
    bool gunInHand() const;
    /// A box that can still be broken, and how tough it looks (0 a wooden crate, 1 a steel
    /// box, 2 a glowing emerald one).
    struct BoxSighting {
        platform::vec3 position;
        int toughness = 0;
    };
    std::vector<BoxSighting> Boxes() const;
    std::vector<platform::vec3> BoxPositions() const;
    int BoxCount() const;
    /// Living enemies (tagged "Enemy").
    std::vector<platform::vec3> EnemyPositions() const;

    // ---- the screen ----
    bool Shown(const platform::Ref<platform::SceneObject>& o) const {
        return o && o->activeInHierarchy();
    }
    bool tapToStartShown() const { return Shown(tapPanel_); }
    bool lootPhaseShown() const { return Shown(countdown_); }
    bool timeIsUpShown() const { return Shown(timeIsUp_); }
    bool combatShown() const { return Shown(combatPanel_); }
    bool completeShown() const { return Shown(completePanel_); }
    bool failShown() const { return Shown(failPanel_); }
    bool unlockShown() const { return Shown(unlockPanel_); }
    bool pauseShown() const { return Shown(pausePanel_); }

    platform::Button* tapToStart() const { return tapButton_.get(); }
    platform::Button* continueButton() const { return continue_.get(); }
    platform::Button* retryButton() const { return retry_.get(); }
    platform::Button* unlockClose() const { return unlockClose_.get(); }
    platform::Button* pauseButton() const { return pause_.get(); }
    platform::Button* resumeButton() const { return resume_.get(); }
    /// The upgrade buttons in the order the bot prefers them: damage, speed, loot time.
    std::vector<platform::Button*> UpgradeButtons() const;

    /// The displayed level number, or none when it cannot be read.
    std::optional<int> ShownLevel() const;
    /// The wave counter "living/size".
    std::optional<std::pair<int, int>> WaveCounter() const;
    /// The upgrade button's "Level N" label.
    std::optional<int> UpgradeLevel(const platform::Button& button) const;

    /// The card and stat screens of the level.
    const CardScreensView& cardScreens() const { return cards_; }

private:
    platform::Engine& engine_;
    SceneCanvas canvas_;
    platform::Ref<platform::Transform> character_;
    platform::Ref<platform::Transform> guns_;
    platform::Ref<platform::Transform> boxes_;
    platform::Ref<platform::SceneObject> tapPanel_, countdown_, timeIsUp_, combatPanel_;
    platform::Ref<platform::SceneObject> completePanel_, failPanel_, unlockPanel_;
    platform::Ref<platform::Button> tapButton_, continue_, retry_, unlockClose_;
    platform::Ref<platform::SceneObject> pausePanel_;
    platform::Ref<platform::Button> pause_, resume_;
    std::vector<platform::Ref<platform::Button>> upgrades_;
    platform::Ref<platform::TextLabel> levelNumber_, waveText_;
    CardScreensView cards_;
    // The roots tagged "Enemy", in scene order, as of the scene's creation count.
    mutable const platform::Scene* enemyScene_ = nullptr;
    mutable uint64_t enemyCreated_ = 0;
    mutable platform::Ref<platform::SceneObject> enemyWitness_;
    mutable std::vector<platform::Ref<platform::SceneObject>> enemyRoots_;
};

}  // namespace app::sim
