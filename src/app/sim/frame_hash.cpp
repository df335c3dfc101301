/*
 * Walks the scene's objects and then the wallet, feeding each value into one running 32-bit hash.
 * The order of the walk is part of the result, so a change of order or of the values fed breaks
 * comparison with stored fingerprints.
 */
#include "app/sim/frame_hash.h"

#include "economy/currency/currencies_handler.h"
#include "platform/core.h"

#include <cstring>

namespace app::sim {

namespace {

class Fnv {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        // The product wraps at 32 bits, which is well defined for this unsigned type.
        for (size_t i = 0; i < n; ++i) hash_ = (hash_ ^ p[i]) * 16777619u;
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Floats(const float* f, int n) {
        for (int i = 0; i < n; ++i) {
            uint32_t bits;
            // Copies the bits without rounding, so even 0.0 and -0.0 are fed as different values.
            std::memcpy(&bits, &f[i], sizeof bits);
            Value(bits);
        }
    }
    uint32_t value() const { return hash_; }

private:
    uint32_t hash_ = 2166136261u;
};

// A parent goes in before its children, and inactive objects are walked too.
void HashTree(Fnv& h, const platform::Transform& t) {
    const platform::vec3 p = t.position(), s = t.localScale();
    const platform::quat q = t.rotation();
    const float values[] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z};
    h.Floats(values, 10);
    h.Value(static_cast<uint8_t>(t.sceneObject().activeSelf()));
    for (const platform::Transform* child : t.children()) HashTree(h, *child);
}

}  // namespace

uint32_t FrameHash(platform::Engine& engine) {
    Fnv h;
    if (engine.hasScene()) {
        h.Value(engine.scene().buildIndex());
        for (const platform::SceneObject* o : engine.scene().GetRootObjects())
            HashTree(h, o->transform());
    }
    // Without a wallet nothing is added, not even zeros.
    if (CurrenciesHandler* wallet = CurrenciesHandler::GetInstance())
        for (CurrencyTypes type : {CurrencyTypes::Coins, CurrencyTypes::Gem, CurrencyTypes::Diamond,
                                   CurrencyTypes::Cubes})
            h.Value(wallet->GetAmount(type));
    return h.value();
}

}  // namespace app::sim
