/*
 * Builds a small scene in code in which currency icons can fly from the 3D world to counters on a
 * canvas. BuildWalletScene creates the cameras and canvas first, since the wallet refers to them,
 * then makes one label per requested currency and wakes everything at the end. The returned struct
 * holds plain pointers into the scene, so it must not outlive it. FitUICamera is a separate step,
 * to be called once the canvas has its size.
 */
#pragma once
// A level-like scene holding a wallet: a 3D camera, a canvas with an orthographic UI camera
// that matches canvas space, a layer for flying icons, and a counter per currency.
#include "economy/currency/currencies_handler.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"

#include <string>
#include <utility>
#include <vector>

namespace wallet_test {

using namespace platform;

inline Prefab CoinPrefab() {
    return Prefab("Coin", [](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateObject("Coin");
        o.AddComponent<SphereCollider>().radius = 0.2f;
        o.AddComponent<RigidBody>();
        return o;
    });
}

inline Prefab IconPrefab() {
    return Prefab("FloatingIcon", [](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateUIObject("FloatingIcon");
        o.rectTransform()->SetSizeDelta(vec2(120));
        // Icons pass over other UI while they fly, so they must not catch the pointer.
        o.AddComponent<Image>().raycastTarget = false;
        return o;
    });
}

struct WalletScene {
    CurrenciesHandler* wallet = nullptr;
    Camera* mainCam = nullptr;
    Camera* uiCam = nullptr;
    Canvas* canvas = nullptr;
    TextLabel* coinLabel = nullptr;
};

/// Builds the scene's objects; the wallet wakes last, as in a loaded level.
inline WalletScene BuildWalletScene(Scene& s, std::vector<CurrencyTypes> types = {
                                                  CurrencyTypes::Coins, CurrencyTypes::Gem,
                                                  CurrencyTypes::Diamond, CurrencyTypes::Cubes}) {
    WalletScene w;
    // Everything up to WakeAll is wiring: the wallet's cameras, curves and currency list have to
    // be filled in before it wakes.
    s.BeginBuild();
    SceneObject& camObj = s.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.transform().SetPosition(vec3(0, 10, -10));
    camObj.transform().LookAt(vec3(0));
    w.mainCam = &camObj.AddComponent<Camera>();

    Canvas& canvas = CreateUICanvas(s, "Canvas");
    w.canvas = &canvas;
    SceneObject& uiCamObj = s.CreateObject("UI Camera");
    uiCamObj.transform().SetPosition(vec3(0, 0, -100));
    w.uiCam = &uiCamObj.AddComponent<Camera>();
    w.uiCam->orthographic = true;
    // A zero mask selects no layers, so this camera offers a projection and draws no scene
    // objects.
    w.uiCam->cullingMask = 0;

    RectTransform& layer = CreateUIRect(s, "FloatingIcons", canvas.transform(), vec2(0));
    layer.StretchToParent();

    SceneObject& walletObj = s.CreateObject("Wallet");
    auto& wallet = walletObj.AddComponent<CurrenciesHandler>();
    wallet.floatingIcon = IconPrefab();
    wallet.floatingIconLayer = &layer;
    wallet.cam = w.mainCam;
    wallet.canvasCam = w.uiCam;
    wallet.canvas = &canvas;
    // Overshoots to 1.1 at 70% of the time, then settles back to 1.
    wallet.outBack = AnimationCurve::FromPoints({{0, 0}, {0.7f, 1.1f}, {1, 1}});
    wallet.inSine = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Counters stand 600 units apart; the four default currencies land at x = -1000, -400, 200 and
    // 800.
    float x = -1000;
    for (CurrencyTypes t : types) {
        CurrenciesHandler::Currency c;
        c.type = t;
        c.name = std::string(CurrencyTypesName(t));
        TextLabel& label =
            CreateUIText(s, c.name + "Counter", canvas.transform(), vec2(300, 120), "");
        label.rectTransform()->SetAnchoredPosition(vec2(x, 2400));
        c.amountText = &label;
        c.anim = &label.sceneObject().AddComponent<Animator>();
        c.iconTarget = &label.transform();
        c.template3D = CoinPrefab();
        // coinLabel stays null when the requested types leave out Coins.
        if (t == CurrencyTypes::Coins) w.coinLabel = &label;
        wallet.currencies.push_back(std::move(c));
        x += 600;
    }
    w.wallet = &wallet;
    s.EndBuild();
    s.WakeAll();
    return w;
}

/// Keeps the UI camera's view equal to the canvas (the content does the same each frame).
inline void FitUICamera(WalletScene& w) {
    // Orthographic size is half the visible height: a canvas 2000 units high needs 1000. Call this
    // again if the canvas height changes.
    w.uiCam->orthographicSize = w.canvas->rectTransform()->rectSize().y * 0.5f;
}

}  // namespace wallet_test
