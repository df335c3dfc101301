#include "content/cards/card_screens.h"

#include "content/active_mirror.h"
#include "content/cards/card_catalogue.h"
#include "content/cards/card_screen_parts.h"
#include "content/cards/card_screen_style.h"
#include "content/cards/stat_catalogue.h"
#include "content/look.h"
#include "economy/cards/card_panel.h"
#include "economy/cards/cards_handler.h"
#include "platform/ui/ui.h"
#include "stats/stats_handler.h"
#include "ui/info_panel.h"

namespace content::cards {

using namespace platform;
using Vardo::Cards::CardsHandler;
using Vardo::Stats::StatsHandler;

namespace {

/// Height left free at the top of the safe area for the level's currency counters.
constexpr float kCounterBand = 260;
/// Width of the level's column of other currencies at the right of the band.
constexpr float kCounterColumn = 700;

/// Every stat tile's buy state from the balance as it is now. The wallet-wide notification
/// that refreshes the tiles comes before a balance changes, so a purchase elsewhere (a pack,
/// another tile) would leave them offering what the wallet can no longer pay.
void RefreshStatTiles(const Ref<StatsHandler>& stats) {
    if (!stats) return;
    for (StatsHandler::StatUnit& unit : stats->stats) unit.UpdatePurchaseUI();
}

/// The tab's resting tint, shown at once: the button itself applies a new resting tint only
/// at its next press or release, and this runs inside a tab's click, after its release.
void LightTab(const Ref<Button>& tab, Color tint) {
    if (!tab) return;
    tab->normalColor = tint;
    if (Graphic* g = tab->targetGraphic.get()) g->SetStateTint(tint);
}

/// Shows one page and lights its tab.
void ShowPage(const CardScreens& screens, bool cardsPage) {
    if (screens.collectionPage) screens.collectionPage->SetActive(cardsPage);
    if (screens.statPage) screens.statPage->SetActive(!cardsPage);
    const Color dimmed(0.55f, 0.55f, 0.6f, 1);
    LightTab(screens.cardsTab, cardsPage ? Color::White() : dimmed);
    LightTab(screens.statsTab, cardsPage ? dimmed : Color::White());
    if (cardsPage && screens.cards && screens.cards->IsRemindable())
        screens.cards->TriggerSlotRemind();
    if (!cardsPage) RefreshStatTiles(screens.stats);
}

RectTransform& Stretched(Scene& s, std::string name, Transform& parent) {
    RectTransform& rt = CreateUIRect(s, std::move(name), parent, vec2(0));
    rt.StretchToParent();
    return rt;
}

}  // namespace

CardScreens BuildCardScreens(Scene& s, Transform& canvasRoot, const CardScreensConfig& config) {
    CardScreens out;

    // the controllers live on objects that stay active while the screens come and go
    RectTransform& systems = Stretched(s, "CardSystems", canvasRoot);
    CardsHandler& cards = systems.sceneObject().AddComponent<CardsHandler>();
    cards.cards = config.catalogue ? config.catalogue : BuildCardCatalogue();
    cards.cardTemplate = CardViewPrefab();
    cards.buyCurrencyType = config.cardCurrency;
    cards.buyAmount1 = config.packAmount1;
    cards.buyAmount2 = config.packAmount2;
    cards.buyPrice1 = config.packPrice1;
    cards.buyPrice2 = config.packPrice2;
    cards.randomRange = config.randomRange;
    cards.maxBoughtCardPosition = config.maxBoughtCardPosition;
    // most picks near the centre, a few reaching the full spread
    cards.randomCurve =
        AnimationCurve::FromPoints({{-1, -1}, {-0.5f, -0.2f}, {0, 0}, {0.5f, 0.2f}, {1, 1}});
    out.cards = &cards;
    StatsHandler& stats = systems.sceneObject().AddComponent<StatsHandler>(CurrencyTypes::Coins);
    stats.statsDB = config.stats ? config.stats : BuildStatCatalogue();
    out.stats = &stats;

    // the hub
    RectTransform& hub = Stretched(s, "CardsAndStats", canvasRoot);
    out.hub = &hub.sceneObject();
    // opaque below the band where the level keeps its coin balance and level number, which
    // stay in sight while shopping on the strip the level puts behind them (config.header);
    // the column of the other currencies on the right reaches below the band and is covered
    // whole, in the same colour
    const Color shade = content::palette::kShopShade;
    Image& bg = CreateUIImage(s, "Background", hub, vec2(0), Sprite(), shade);
    RectTransform& bgRt = *bg.rectTransform();
    bgRt.SetAnchors(vec2(0), vec2(1, 1 - kSafeMarginFraction));
    bgRt.SetOffsetMin(vec2(0));
    bgRt.SetOffsetMax(vec2(0, -kCounterBand));
    Image& column = CreateUIImage(s, "CounterCover", hub, vec2(0), Sprite(), shade);
    RectTransform& columnRt = *column.rectTransform();
    columnRt.SetAnchors(vec2(1, 1 - kSafeMarginFraction), vec2(1, 1));
    columnRt.SetOffsetMin(vec2(-kCounterColumn, -kCounterBand - 1));
    columnRt.SetOffsetMax(vec2(0));
    RectTransform& safe = CreateUISafeArea(s, hub);

    RectTransform& top = CreateUIRect(s, "Top", safe, vec2(2900, 340));
    Place(top, vec2(0.5f, 1), vec2(0, -kCounterBand - 20), vec2(2900, 340));
    // With an arena to open, the two tabs make room for its button between them and close.
    const bool arena = config.arenaScene >= 0;
    const float tabWidth = arena ? 820 : 1000;
    Button& cardsTab =
        BigButton(s, top, "CardsTab", vec2(tabWidth, 320), vec2(arena ? -1030 : -900, 0),
                  Color::Hex(palette::kBlue), "CARDS", CardsIcon());
    Button& statsTab =
        BigButton(s, top, "StatsTab", vec2(tabWidth, 320), vec2(arena ? -170 : 200, 0),
                  Color::Hex(palette::kOrange), "STATS", UpArrowIcon());
    if (arena) {
        Button& open = BigButton(s, top, "ArenaButton", vec2(760, 320), vec2(660, 0),
                                 Color::Hex(0x1C9BB8), "ARENA", DiamondIcon());
        const int scene = config.arenaScene;
        open.onClick.AddListener([scene] { SceneManager::LoadScene(scene); });
        out.arenaButton = &open;
    }
    Button& close = BigButton(s, top, "Close", vec2(320, 320), vec2(1250, 0),
                              Color::Hex(palette::kRed), "", CloseIcon());
    close.transform().Find("Label")->sceneObject().SetActive(false);
    out.cardsTab = &cardsTab;
    out.statsTab = &statsTab;
    out.closeButton = &close;

    RectTransform& pages = Stretched(s, "Pages", safe);
    pages.SetOffsetMax(vec2(0, -kCounterBand - 420));
    RectTransform& collection = Stretched(s, "Collection", pages);
    out.collectionPage = &collection.sceneObject();
    BuildCollectionPage(s, collection, cards, config, out);
    RectTransform& statPage = Stretched(s, "Stats", pages);
    out.statPage = &statPage.sceneObject();
    BuildStatPage(s, statPage, stats, out);
    statPage.sceneObject().SetActive(false);

    // overlays, above the hub: purchase, card detail, information
    RectTransform& overlays = Stretched(s, "CardOverlays", canvasRoot);
    BuildPurchasePanel(s, overlays, cards, out);
    BuildCardPanel(s, Stretched(s, "CardPanel", overlays).sceneObject(), out);
    BuildInfoPanel(s, Stretched(s, "InfoPanel", overlays).sceneObject(), out);

    // the way in, for the start screen
    Transform& buttonParent = config.openButtonParent ? *config.openButtonParent : canvasRoot;
    Button& open = BigButton(s, buttonParent, "CardsButton", vec2(900, 380), vec2(0),
                             Color::Hex(palette::kBlue), "CARDS", CardsIcon());
    if (!config.openButtonParent)
        Place(*open.sceneObject().rectTransform(), vec2(0, 0.08f), vec2(80, 0), vec2(900, 380));
    out.openButton = &open;

    if (config.header) {
        config.header->SetActive(false);
        hub.sceneObject().AddComponent<ActiveMirror>().mirror = config.header;
    }
    hub.sceneObject().SetActive(false);

    const CardScreens wiring = out;  // Refs only: safe to copy into the listeners
    open.onClick.AddListener([wiring] {
        if (wiring.hub) wiring.hub->SetActive(true);
        ShowPage(wiring, true);
    });
    cardsTab.onClick.AddListener([wiring] { ShowPage(wiring, true); });
    statsTab.onClick.AddListener([wiring] { ShowPage(wiring, false); });
    // raised after each upgrade is paid
    stats.OnStatChanged.AddListener([ref = wiring.stats] { RefreshStatTiles(ref); });
    close.onClick.AddListener([wiring] {
        if (wiring.cards) wiring.cards->InterruptEquipping();
        if (wiring.cardPanel && wiring.cardPanel->IsActive()) wiring.cardPanel->Close();
        if (wiring.hub) wiring.hub->SetActive(false);
    });
    return out;
}

}  // namespace content::cards
