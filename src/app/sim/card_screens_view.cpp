/*
 * Looks up the widgets of the card and stat screens once per scene, then answers questions about
 * them from their live state. Find must run before the queries and again for each new scene, as
 * they all read the Refs it fills. What is shown, locked or equipped is read from the widgets'
 * active flags at each call, so the answers follow the screens from frame to frame. An absent
 * widget gives false, zero, null or an empty list.
 */
#include "app/sim/card_screens_view.h"

#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

#include <charconv>
#include <string>
#include <string_view>

using namespace platform;

namespace app::sim {

namespace {

// A null root gives null, so a lookup below a missing parent ends quietly and Find needs no check
// at each step.
SceneObject* Child(Transform* root, std::string_view path) {
    if (!root) return nullptr;
    Transform* t = root->Find(path);
    return t ? &t->sceneObject() : nullptr;
}

Button* ChildButton(Transform* root, std::string_view path) {
    SceneObject* o = Child(root, path);
    return o ? o->GetComponent<Button>() : nullptr;
}

// Reads the child's own flag, not its parents', so the answer stays the same while the whole page
// is hidden. A missing child counts as not shown.
bool ChildShown(const Transform& parent, std::string_view name) {
    Transform* t = parent.Find(name);
    return t && t->sceneObject().activeSelf();
}

// The whole text must be "Level " and a number: "Level 12" gives 12, while "Level 12a" and "Level
// " give none.
std::optional<int> LevelNumber(const Transform& tile) {
    Transform* t = tile.Find("Level");
    TextLabel* label = t ? t->GetComponent<TextLabel>() : nullptr;
    if (!label) return std::nullopt;
    std::string_view text = label->text;
    if (text.rfind("Level ", 0) != 0) return std::nullopt;
    text.remove_prefix(6);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void CardScreensView::Find(SceneObject* canvas, std::string_view openPath) {
    *this = CardScreensView();
    if (!canvas) return;
    Transform* root = &canvas->transform();
    open_ = ChildButton(root, openPath);
    SceneObject* hub = Child(root, "CardsAndStats");
    hub_ = hub;
    Transform* safe = hub ? hub->transform().Find("Safe Area") : nullptr;
    close_ = ChildButton(safe, "Top/Close");
    statsTab_ = ChildButton(safe, "Top/StatsTab");
    arena_ = ChildButton(safe, "Top/ArenaButton");
    SceneObject* collection = Child(safe, "Pages/Collection");
    collection_ = collection;
    statPage_ = Child(safe, "Pages/Stats");
    Transform* page = collection ? &collection->transform() : nullptr;
    pack1_ = ChildButton(page, "Packs/Pack1");
    pack2_ = ChildButton(page, "Packs/Pack2");
    equipping_ = Child(page, "Collection/Equipping");
    if (SceneObject* content = Child(page, "Collection/Viewport/Content"))
        tiles_ = &content->transform();
    // Children without a button are passed over, so a slot number is a position among the buttons,
    // not a child index.
    if (SceneObject* row = Child(page, "EquipSlots"))
        for (Transform* slot : row->transform().children())
            if (Button* b = slot->GetComponent<Button>()) slots_.emplace_back(b);
    if (SceneObject* tiles = Child(safe, "Pages/Stats/Tiles")) statTiles_ = &tiles->transform();

    // The overlays hang beside the hub, not below it, so they are looked up from the canvas root.
    Transform* overlays = root->Find("CardOverlays");
    purchasePanel_ = Child(overlays, "PurchasePanel");
    bought_ = Child(overlays, "PurchasePanel/Window/Bought");
    purchaseClose_ = ChildButton(overlays, "PurchasePanel/Window/Close");
    cardPanel_ = Child(overlays, "CardPanel/Frame");
    equip_ = ChildButton(overlays, "CardPanel/Frame/Window/Equip");
    cardClose_ = ChildButton(overlays, "CardPanel/Frame/Window/Close");
    infoPanel_ = Child(overlays, "InfoPanel/Panel");
    infoClose_ = ChildButton(overlays, "InfoPanel/Panel/Window/Ok");
}

std::vector<Button*> CardScreensView::PackButtons() const {
    std::vector<Button*> out;
    for (const Ref<Button>& b : {pack2_, pack1_})
        if (b) out.push_back(b.get());
    return out;
}

int CardScreensView::RevealedCards() const {
    if (!bought_) return 0;
    int n = 0;
    // A tile queued for destruction is still among the children, so it is left out of the count.
    for (Transform* tile : bought_->transform().children())
        if (tile->sceneObject().activeSelf() && !tile->sceneObject().destroyQueued()) ++n;
    return n;
}

std::optional<int> CardScreensView::FreeSlot() const {
    for (size_t i = 0; i < slots_.size(); ++i) {
        // A lost slot is skipped but still counted in `i`, so the number returned fits Slot().
        if (!slots_[i]) continue;
        const Transform& t = slots_[i]->transform();
        if (!ChildShown(t, "Lock") && !ChildShown(t, "LevelPlate")) return static_cast<int>(i);
    }
    return std::nullopt;
}

Button* CardScreensView::Slot(int i) const {
    // A negative number, such as the shopper's -1 for no slot, gives null here.
    if (i < 0 || static_cast<size_t>(i) >= slots_.size()) return nullptr;
    return slots_[static_cast<size_t>(i)].get();
}

bool CardScreensView::SlotHoldsCard(int i) const {
    Button* slot = Slot(i);
    return slot && ChildShown(slot->transform(), "LevelPlate");
}

int CardScreensView::SlotsHoldingCards() const {
    int n = 0;
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) n += SlotHoldsCard(i) ? 1 : 0;
    return n;
}

Button* CardScreensView::OwnedUnequippedTile() const {
    if (!tiles_) return nullptr;
    // Takes the tiles in child order; one without a "Hit" button is passed over and the search
    // goes on.
    for (Transform* tile : tiles_->children()) {
        if (!tile->sceneObject().activeSelf()) continue;
        if (ChildShown(*tile, "Locked") || ChildShown(*tile, "Equipped")) continue;
        if (Button* hit = ChildButton(tile, "Hit")) return hit;
    }
    return nullptr;
}

std::vector<CardScreensView::StatTile> CardScreensView::StatTiles() const {
    std::vector<StatTile> out;
    if (!statTiles_) return out;
    for (Transform* tile : statTiles_->children()) {
        StatTile t;
        // The plain button goes first. Only without one does the hold button's rect transform
        // serve as the place to press. A tile with neither is dropped below.
        if (Button* b = ChildButton(tile, "Buy"))
            t.buy = b;
        else if (SceneObject* hold = Child(tile, "HoldBuy"))
            t.buy = hold->rectTransform();
        t.level = LevelNumber(*tile);
        if (t.buy) out.push_back(t);
    }
    return out;
}

}  // namespace app::sim
