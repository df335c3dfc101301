// The flying-currency effects of the wallet: coins burst in the world and turn into icons,
// flat icons scatter, and every icon flies to its counter and credits its share on arrival.
// Flights run on real time so that they go on while the game is paused.
#include "economy/currency/currencies_handler.h"

#include "helpers/vector_extensions.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

#include <algorithm>

using namespace platform;
using Vardo::Helpers::VectorExtensions;

namespace {
// Caps the objects launched for a large amount; the shares grow instead.
constexpr int kMaxPieces = 20;
// Small amounts still make a visible scatter, even when most icons carry nothing.
constexpr int kMinFlatIcons = 5;
}  // namespace

// Without a canvas the origin is returned, so a flight still runs to its end and credits its
// share.
vec3 CurrenciesHandler::ToCanvas(vec3 point, Camera* through) {
    Canvas* c = canvas.get();
    if (!c) {
        Log::Error("Wallet: no canvas to fly currency on");
        return vec3(0);
    }
    return VectorExtensions::WorldToCanvasPoint(point, *c, through);
}

// Splits the amount over a burst of coins, each with its own sequence that credits its part on
// landing. For a fake burst the amount sets only the number of coins, and each one credits zero.
void CurrenciesHandler::Spawn3DCurrency(int64_t amount, CurrencyTypes type, vec3 worldPos,
                                        bool isFake) {
    Currency* c = Find(type);
    if (!c) return;
    const int count = std::min(static_cast<int32_t>(amount), kMaxPieces);
    // A zero amount ends here, before the division by count below.
    if (count < 1) return;
    // For 47, count is 20 and share is 2; the last coin carries 47 - 2 * 19 = 9.
    const int64_t share = isFake ? 0 : amount / count;
    // the last coin carries what the even shares leave over, so the credits add up to amount
    const int64_t last = isFake ? 0 : amount - share * (count - 1);
    for (int i = 0; i < count; ++i) {
        const int64_t carried = i == count - 1 ? last : share;
        RigidBody* coin = c->Get3DObj();
        if (!coin) {
            // No coin to show: the share is not lost with it.
            Log::Error("Wallet: no coin for {}; its share is credited at once",
                       CurrencyTypesName(type));
            if (carried != 0) UpdateCurrency(carried, type, false, false);
            continue;
        }
        coin->sceneObject().SetActive(true);
        coin->transform().SetPosition(worldPos);
        // Pooled coins may still have the motion of their last use, which would add to the new
        // burst.
        coin->SetVelocity(vec3(0));
        coin->SetAngularVelocity(vec3(0));
        coin->AddForce(VectorExtensions::GetRandomBetween(min3DCurrencyExplosionForce,
                                                          max3DCurrencyExplosionForce),
                       ForceMode::Force);
        coin->AddTorque(Random::insideUnitSphere() * 200.f, ForceMode::Force);
        // The target is fixed at launch; a counter that moves later is not followed.
        vec3 targetPos = ToCanvas(c->GetTargetPos(), canvasCam.get());
        StartSequence(*this, CurrencyMovement(type, targetPos, carried,
                                              Ref<Transform>(coin->transform()), std::nullopt));
    }
}

// Launches count icons with even shares plus one more with the rest, so the credits add up to
// amount unless the spawn is fake.
void CurrenciesHandler::Spawn2DCurrency(int64_t amount, CurrencyTypes type, vec3 pos, bool isUI,
                                        bool isFake, Transform* layer) {
    Currency* c = Find(type);
    if (!c) return;
    const int count = std::max(std::min(static_cast<int32_t>(amount), kMaxPieces), kMinFlatIcons);
    // For 50, twenty icons carry 2 each and the extra one carries 10. For 3, the five icons carry
    // 0 and the extra one carries all 3.
    const int64_t share = amount / count;
    int64_t remainder = amount;
    auto launch = [&](int64_t carried) {
        vec3 targetPos = ToCanvas(c->GetTargetPos(), canvasCam.get());
        vec3 start = ToCanvas(pos, isUI ? canvasCam.get() : cam.get());
        StartSequence(*this, CurrencyMovement(type, targetPos, carried, Ref<Transform>(), start,
                                              Ref<Transform>(layer)));
    };
    for (int i = 0; i < count; ++i) {
        launch(isFake ? 0 : share);
        remainder -= share;
    }
    launch(isFake ? 0 : remainder);
}

// One piece's whole journey, paid at the end. A coin passes curr3D and waits in the world first; a
// flat icon passes startPos and scatters first. Arguments are taken by value because the sequence
// outlives the call that started it.
Sequence CurrenciesHandler::CurrencyMovement(CurrencyTypes type, vec3 targetPos, int64_t amount,
                                             Ref<Transform> curr3D, std::optional<vec3> startPos,
                                             Ref<Transform> layer) {
    const bool is3D = static_cast<bool>(curr3D);
    // Read before the wait as a fallback, in case the coin is destroyed in the meantime.
    vec3 coinPos = is3D ? curr3D->position() : vec3(0);
    if (is3D) {
        // Gives the coin 1.1 to 1.6 seconds to tumble before an icon replaces it.
        co_await WaitRealtime(0.85f + Random::Range(0.25f, 0.75f));
        if (Transform* coin = curr3D.get()) {
            coinPos = coin->position();
            coin->sceneObject().SetActive(false);
        }
    }

    Ref<Image> icon(icons ? icons->GetAvailableObject() : nullptr);
    if (Image* img = icon.get()) {
        // The entry is looked up by type after the wait, not held as a pointer across it, since
        // the list may have changed.
        if (Currency* c = Find(type)) {
            img->sprite = c->icon;
            img->sceneObject().SetActive(true);
            // The parent is set before scale and position, because both of those are local to it.
            if (Transform* flyIn = layer ? layer.get() : floatingIconLayer.get())
                img->transform().SetParent(flyIn, true);
            img->transform().SetLocalScale(c->iconScale);
        }
        // The coin's resting place is a world point and needs converting; startPos was already
        // converted by the caller.
        vec3 start = is3D ? ToCanvas(coinPos, cam.get()) : startPos.value_or(vec3(0));
        img->transform().SetLocalPosition(start);
    } else {
        Log::Warning("Wallet: no flying icon free; the share is credited at once");
    }

    if (!is3D) {
        // scatter around the layer's origin with an overshooting ease
        vec3 localPos = icon ? icon->transform().localPosition() : vec3(0);
        vec2 r = Random::insideUnitCircle() * 500.f;
        vec3 target(r.x, r.y, 0);
        // Adding three times the frame time makes the scatter last about a third of a second.
        for (float t = 0; t < 1;) {
            t += Time::unscaledDeltaTime() * 3;
            if (Image* img = icon.get())
                img->transform().SetLocalPosition(localPos +
                                                  (target - localPos) * outBack.Evaluate(t));
            co_await NextFrame();
        }
        // A random pause makes the icons leave for the counter one after another, not as a block.
        co_await WaitRealtime(Random::Range(0.1f, 0.45f));
    }

    // the flight to the counter
    vec3 localPos = icon ? icon->transform().localPosition() : targetPos;
    // The flight takes about half a second. The icon is checked anew each frame, so losing it does
    // not stop the loop or the credit.
    for (float t = 0; t < 1;) {
        t += Time::unscaledDeltaTime() * 2;
        if (Image* img = icon.get())
            img->transform().SetLocalPosition(localPos +
                                              (targetPos - localPos) * inSine.Evaluate(t));
        co_await NextFrame();
    }

    if (Image* img = icon.get()) img->sceneObject().SetActive(false);
    // This is where the share reaches the balance, and it is saved at once. A fake piece passes 0,
    // which changes no balance but still notifies subscribers.
    UpdateCurrency(amount, type, false, false);
}
