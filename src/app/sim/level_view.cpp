/*
 * Looks up the level's objects once per loaded scene and then answers the bot's questions from the
 * Refs it kept. Refresh fills the Refs behind the panels, buttons, boxes and labels, so it has to
 * run before those are read; enemy positions come straight from the engine's scene instead. A path
 * that leads nowhere leaves an empty Ref, which readers turn into "not shown", an empty list or no
 * value. The HUD numbers are parsed from label text, and text of an unexpected shape gives no
 * value.
 */
#include "app/sim/level_view.h"

#include "content/game.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

#include <charconv>
#include <string_view>

using namespace platform;

namespace app::sim {

namespace {

// A null root passes through as null, so a lookup below a canvas or character that was not found
// needs no check of its own.
SceneObject* Child(SceneObject* root, std::string_view path) {
    if (!root) return nullptr;
    Transform* t = root->transform().Find(path);
    return t ? &t->sceneObject() : nullptr;
}

template <class T>
T* ChildComponent(SceneObject* root, std::string_view path) {
    SceneObject* o = Child(root, path);
    return o ? o->GetComponent<T>() : nullptr;
}

// Takes the text only when all of it is one number that fits an int: "12" gives 12, while "", "
// 12", "12a" and "+12" give none, because from_chars skips no spaces, accepts no plus sign and
// must stop exactly at the end.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

bool LevelView::Refresh() {
    // Another scene (the arena), or none, is shown: nothing of the level is on screen.
    const SceneCanvas::Look look = canvas_.Check(engine_, content::kLevelSceneIndex);
    // Same means the Refs found earlier still serve, so the lookups are skipped. Any other look
    // returns false and leaves the old Refs as they were, so a caller has to heed the result
    // before asking about the screen.
    if (look != SceneCanvas::Look::Fresh) return look == SceneCanvas::Look::Same;
    Scene& scene = canvas_.scene();
    SceneObject* canvas = canvas_.canvas();
    SceneObject* character = scene.Find("Character");
    character_ = character ? &character->transform() : nullptr;
    SceneObject* guns =
        character ? Child(character, "Model/Hips/Torso/ArmR/Hand/TempGuns") : nullptr;
    guns_ = guns ? &guns->transform() : nullptr;
    SceneObject* boxes = scene.Find("LootBoxes");
    boxes_ = boxes ? &boxes->transform() : nullptr;

    tapPanel_ = Child(canvas, "TapToStartPanel");
    tapButton_ = ChildComponent<Button>(canvas, "TapToStartPanel/TapToStart");
    // Cleared first, or the buttons of the previous scene would stay in the list ahead of the new
    // ones.
    upgrades_.clear();
    // This order is the order of UpgradeButtons, and so the order in which LevelBot tries its
    // presses. A button that is not found still takes a place here as an empty Ref.
    for (const char* name : {"MeleeDamageButton", "FireRateButton", "IncomeButton"})
        upgrades_.emplace_back(
            ChildComponent<Button>(canvas, std::string("TapToStartPanel/Safe Area/") + name));
    // The time slider stands for the whole loot phase: lootPhaseShown is true exactly while it is
    // active in the hierarchy.
    countdown_ = Child(canvas, "Safe Area/InGameUI/LootPhasePanel/TimeSlider");
    timeIsUp_ = Child(canvas, "Safe Area/InGameUI/TimeIsUpPanel");
    combatPanel_ = Child(canvas, "Safe Area/InGameUI/CombatPanel");
    waveText_ =
        ChildComponent<TextLabel>(canvas, "Safe Area/InGameUI/CombatPanel/EnemySlider/Text");
    levelNumber_ = ChildComponent<TextLabel>(canvas, "Safe Area/LevelIndicator/Number");
    completePanel_ = Child(canvas, "LevelCompletePanel");
    continue_ = ChildComponent<Button>(canvas, "LevelCompletePanel/ContinueButton");
    failPanel_ = Child(canvas, "LevelFailPanel");
    retry_ = ChildComponent<Button>(canvas, "LevelFailPanel/RetryButton");
    unlockPanel_ = Child(canvas, "UnlockPanel");
    unlockClose_ = ChildComponent<Button>(canvas, "UnlockPanel/CloseButton");
    pause_ = ChildComponent<Button>(canvas, "Safe Area/PauseButton");
    pausePanel_ = Child(canvas, "PausePanel");
    resume_ = ChildComponent<Button>(canvas, "PausePanel/Card/ResumeButton");
    cards_.Find(canvas, "TapToStartPanel/Safe Area/CardsButtonSlot/CardsButton");
    return true;
}

bool LevelView::gunInHand() const {
    if (!guns_) return false;
    // One holder switched on is enough. activeSelf looks at the holder's own switch and ignores
    // whether a parent is hidden.
    for (Transform* holder : guns_->children())
        if (holder->sceneObject().activeSelf()) return true;
    return false;
}

std::vector<LevelView::BoxSighting> LevelView::Boxes() const {
    std::vector<BoxSighting> out;
    if (!boxes_) return out;
    for (Transform* box : boxes_->children()) {
        const SceneObject& o = box->sceneObject();
        // A box queued for destruction can still hang under the holder; without this check the bot
        // would keep running to a box that is already broken.
        if (!o.activeInHierarchy() || !o.CompareTag("Box") || o.destroyQueued()) continue;
        // The kind shows in its colour; the name says the same thing.
        int toughness = 0;
        // LevelBot adds 4.5 m to a box's distance per step of toughness: an emerald box 1 m away
        // costs 1 + 2 * 4.5 = 10 and loses to a plain one 9 m away.
        if (o.name.find("Emerald") != std::string::npos)
            toughness = 2;
        else if (o.name.find("MetalBox") != std::string::npos)
            toughness = 1;
        out.push_back({box->position(), toughness});
    }
    return out;
}

std::vector<vec3> LevelView::BoxPositions() const {
    std::vector<vec3> out;
    for (const BoxSighting& b : Boxes()) out.push_back(b.position);
    return out;
}

int LevelView::BoxCount() const {
    return static_cast<int>(BoxPositions().size());
}

std::vector<vec3> LevelView::EnemyPositions() const {
    std::vector<vec3> out;
    if (!engine_.hasScene()) return out;
    Scene& scene = engine_.scene();
    // Enemies are root objects tagged when they are made, so the roots to look at change only
    // when something is created: the walk over every object of the scene is made again then
    // (or for another scene: the witness, a root of the walked scene, goes with it).
    if (&scene != enemyScene_ || !enemyWitness_ || scene.createdCount() != enemyCreated_) {
        enemyScene_ = &scene;
        enemyCreated_ = scene.createdCount();
        enemyWitness_.Reset();
        enemyRoots_.clear();
        for (SceneObject* o : scene.GetRootObjects()) {
            // The first root serves as witness whether or not it is an enemy. Address and count
            // alone could match by chance when a new scene reuses the old one's memory. A scene
            // without roots leaves the witness empty, so the next call walks again.
            if (!enemyWitness_) enemyWitness_ = o;
            if (o->CompareTag("Enemy")) enemyRoots_.emplace_back(o);
        }
    }
    // The list is only as fresh as the last creation, so each root is checked again: since then it
    // may have been destroyed, hidden, given a parent or tagged otherwise.
    for (const Ref<SceneObject>& r : enemyRoots_) {
        const SceneObject* o = r.get();
        if (o && !o->transform().parent() && o->activeInHierarchy() && o->CompareTag("Enemy") &&
            !o->destroyQueued())
            out.push_back(o->transform().position());
    }
    return out;
}

std::vector<Button*> LevelView::UpgradeButtons() const {
    std::vector<Button*> out;
    for (const Ref<Button>& b : upgrades_)
        if (b) out.push_back(b.get());
    return out;
}

std::optional<int> LevelView::ShownLevel() const {
    if (!levelNumber_) return std::nullopt;
    return ParseInt(levelNumber_->text);
}

// "3/10" gives 3 and 10. Both halves must be bare numbers, so "3 / 10" gives none.
std::optional<std::pair<int, int>> LevelView::WaveCounter() const {
    if (!waveText_) return std::nullopt;
    std::string_view text = waveText_->text;
    size_t slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    auto living = ParseInt(text.substr(0, slash));
    auto size = ParseInt(text.substr(slash + 1));
    if (!living || !size) return std::nullopt;
    return std::make_pair(*living, *size);
}

std::optional<int> LevelView::UpgradeLevel(const Button& button) const {
    Transform* label = button.transform().Find("LevelText");
    TextLabel* text = label ? label->GetComponent<TextLabel>() : nullptr;
    if (!text) return std::nullopt;
    std::string_view t = text->text;
    // rfind from position 0 can match only at the start, which makes this a prefix test. "Level 7"
    // goes on with "7", the text from index 6; a label with a word after the prefix gives none.
    if (t.rfind("Level ", 0) != 0) return std::nullopt;
    return ParseInt(t.substr(6));
}

}  // namespace app::sim
