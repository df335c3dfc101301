#pragma once
// What the bot sees of the card and stat screens, as a player sees them: whether the hub, its
// pages and the overlays (purchase, card detail, information) are shown, which pack and buy
// buttons look pressable, which equip slots are locked or hold a card, and which collection
// tiles show an owned card that is not equipped. It finds the widgets by their place under the
// level's canvas, keeps Refs, and never changes anything.
#include "platform/core.h"

#include <optional>
#include <string_view>
#include <vector>

namespace platform {
class Button;
}

namespace app::sim {

class CardScreensView {
public:
    /// Finds the screens under `canvas` (a freshly loaded scene's), with the button that opens
    /// them at `openPath` below it; empty Refs when absent.
    void Find(platform::SceneObject* canvas, std::string_view openPath);

    bool hubShown() const { return Shown(hub_); }
    bool collectionShown() const { return Shown(collection_); }
    bool statPageShown() const { return Shown(statPage_); }
    bool purchaseShown() const { return Shown(purchasePanel_); }
    bool cardPanelShown() const { return Shown(cardPanel_); }
    bool infoShown() const { return Shown(infoPanel_); }
    /// The collection grid is covered by the card being equipped ("tap a slot").
    bool choosingSlot() const { return Shown(equipping_); }

    platform::Button* openButton() const { return open_.get(); }
    platform::Button* closeButton() const { return close_.get(); }
    platform::Button* statsTab() const { return statsTab_.get(); }
    /// The ARENA button of the top bar, or nullptr where the screens have none.
    platform::Button* arenaButton() const { return arena_.get(); }
    /// The pack buttons, the big pack first.
    std::vector<platform::Button*> PackButtons() const;
    platform::Button* purchaseClose() const { return purchaseClose_.get(); }
    platform::Button* infoClose() const { return infoClose_.get(); }
    platform::Button* cardPanelEquip() const { return equip_.get(); }
    platform::Button* cardPanelClose() const { return cardClose_.get(); }
    /// Cards face up in the purchase panel.
    int RevealedCards() const;

    /// The first slot that is unlocked and empty, or none.
    std::optional<int> FreeSlot() const;
    platform::Button* Slot(int i) const;
    /// The slot shows a card (its level plate is up).
    bool SlotHoldsCard(int i) const;
    /// Slots that show a card.
    int SlotsHoldingCards() const;
    /// The press target of the first collection tile that shows an owned card without the
    /// equipped mark, or nullptr.
    platform::Button* OwnedUnequippedTile() const;

    struct StatTile {
        /// The buy button (an ordinary button, or the hold button's image).
        platform::Component* buy = nullptr;
        /// The "Level N" on the tile, or none when it cannot be read.
        std::optional<int> level;
    };
    std::vector<StatTile> StatTiles() const;

private:
    static bool Shown(const platform::Ref<platform::SceneObject>& o) {
        return o && o->activeInHierarchy();
    }

    platform::Ref<platform::Button> open_, close_, statsTab_, arena_;
    platform::Ref<platform::SceneObject> hub_, collection_, statPage_;
    platform::Ref<platform::Button> pack1_, pack2_;
    platform::Ref<platform::SceneObject> purchasePanel_, bought_;
    platform::Ref<platform::Button> purchaseClose_;
    platform::Ref<platform::SceneObject> cardPanel_;
    platform::Ref<platform::Button> equip_, cardClose_;
    platform::Ref<platform::SceneObject> infoPanel_;
    platform::Ref<platform::Button> infoClose_;
    platform::Ref<platform::SceneObject> equipping_;
    platform::Ref<platform::Transform> tiles_;
    std::vector<platform::Ref<platform::Button>> slots_;
    platform::Ref<platform::Transform> statTiles_;
};

}  // namespace app::sim
