#include "app/sim/level_view.h"

#include "content/game.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

#include <charconv>
#include <string_view>

using namespace platform;

namespace app::sim {

namespace {

SceneObject* Child(const Ref<SceneObject>& root, std::string_view path) {
    if (!root) return nullptr;
    Transform* t = root->transform().Find(path);
    return t ? &t->sceneObject() : nullptr;
}

template <class T>
T* ChildComponent(const Ref<SceneObject>& root, std::string_view path) {
    SceneObject* o = Child(root, path);
    return o ? o->GetComponent<T>() : nullptr;
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

bool LevelView::Refresh() {
    if (!engine_.hasScene()) return false;
    Scene& scene = engine_.scene();
    // Another scene (the arena) is shown: nothing of the level is on screen.
    if (scene.buildIndex() != content::kLevelSceneIndex) {
        scene_ = nullptr;
        canvas_ = nullptr;
        return false;
    }
    if (&scene == scene_ && canvas_) return true;
    // A different scene (or the same address reused by a reload): find everything again.
    scene_ = &scene;
    SceneObject* canvas = scene.Find("Canvas");
    canvas_ = canvas;
    if (!canvas) return false;
    ++sceneSerial_;
    SceneObject* character = scene.Find("Character");
    character_ = character ? &character->transform() : nullptr;
    SceneObject* guns =
        character ? Child(character, "Model/Hips/Torso/ArmR/Hand/TempGuns") : nullptr;
    guns_ = guns ? &guns->transform() : nullptr;
    SceneObject* boxes = scene.Find("LootBoxes");
    boxes_ = boxes ? &boxes->transform() : nullptr;

    tapPanel_ = Child(canvas_, "TapToStartPanel");
    tapButton_ = ChildComponent<Button>(canvas_, "TapToStartPanel/TapToStart");
    upgrades_.clear();
    for (const char* name : {"MeleeDamageButton", "FireRateButton", "IncomeButton"})
        upgrades_.emplace_back(
            ChildComponent<Button>(canvas_, std::string("TapToStartPanel/Safe Area/") + name));
    countdown_ = Child(canvas_, "Safe Area/InGameUI/LootPhasePanel/TimeSlider");
    timeIsUp_ = Child(canvas_, "Safe Area/InGameUI/TimeIsUpPanel");
    combatPanel_ = Child(canvas_, "Safe Area/InGameUI/CombatPanel");
    waveText_ =
        ChildComponent<TextLabel>(canvas_, "Safe Area/InGameUI/CombatPanel/EnemySlider/Text");
    levelNumber_ = ChildComponent<TextLabel>(canvas_, "Safe Area/LevelIndicator/Number");
    completePanel_ = Child(canvas_, "LevelCompletePanel");
    continue_ = ChildComponent<Button>(canvas_, "LevelCompletePanel/ContinueButton");
    failPanel_ = Child(canvas_, "LevelFailPanel");
    retry_ = ChildComponent<Button>(canvas_, "LevelFailPanel/RetryButton");
    unlockPanel_ = Child(canvas_, "UnlockPanel");
    unlockClose_ = ChildComponent<Button>(canvas_, "UnlockPanel/CloseButton");
    pause_ = ChildComponent<Button>(canvas_, "Safe Area/PauseButton");
    pausePanel_ = Child(canvas_, "PausePanel");
    resume_ = ChildComponent<Button>(canvas_, "PausePanel/Card/ResumeButton");
    cards_.Find(canvas, "TapToStartPanel/Safe Area/CardsButtonSlot/CardsButton");
    return true;
}

bool LevelView::gunInHand() const {
    if (!guns_) return false;
    for (Transform* holder : guns_->children())
        if (holder->sceneObject().activeSelf()) return true;
    return false;
}

std::vector<LevelView::BoxSighting> LevelView::Boxes() const {
    std::vector<BoxSighting> out;
    if (!boxes_) return out;
    for (Transform* box : boxes_->children()) {
        const SceneObject& o = box->sceneObject();
        if (!o.activeInHierarchy() || !o.CompareTag("Box") || o.destroyQueued()) continue;
        // The kind shows in its colour; the name says the same thing.
        int toughness = 0;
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
            if (!enemyWitness_) enemyWitness_ = o;
            if (o->CompareTag("Enemy")) enemyRoots_.emplace_back(o);
        }
    }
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
    if (t.rfind("Level ", 0) != 0) return std::nullopt;
    return ParseInt(t.substr(6));
}

}  // namespace app::sim
