/*
 * Keeps the balances and routes each change through one path: UpdateCurrency finds the entry,
 * tells wallet-wide subscribers, then lets the entry add the delta, redraw its counter, notify its
 * own subscribers and save. Awake must run first, because it loads the balances and builds the
 * pools that the flying effects draw from. Lookups go by currency type, and a type without an
 * entry is logged and answered with a neutral value such as zero, false or an empty name.
 */
#include "economy/currency/currencies_handler.h"

#include "helpers/number_extensions.h"
#include "helpers/vector_extensions.h"
#include "persistence/save_load_manager.h"
#include "platform/animation/animator.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

using namespace platform;
using Vardo::Helpers::NumberExtensions;
using Vardo::Helpers::Pool;
using Vardo::Helpers::VectorExtensions;

// ---- Currency ----

vec3 CurrenciesHandler::Currency::GetTargetPos() const {
    return iconTarget ? iconTarget->position() : vec3(0);
}

// Loading replaces the balance in memory, so a change not yet saved would be lost by a second
// call.
void CurrenciesHandler::Currency::Init() {
    Load();
    spawnedObjs.emplace(template3D, true, 3.f);
    // The coins wait and the icons fly in real time, at any game speed.
    spawnedObjs->unscaledTime = true;
}

// Null until Init has built the pool; callers must also expect null from the pool itself.
RigidBody* CurrenciesHandler::Currency::Get3DObj() {
    return spawnedObjs ? spawnedObjs->GetAvailableObject() : nullptr;
}

// The new balance is set before OnChanged fires, so listeners that read it get the updated figure.
// A negative delta spends, and nothing here stops the balance from going below zero.
void CurrenciesHandler::Currency::Update(int64_t delta, bool playAnim, bool fromStart) {
    amount_ += delta;
    if (TextLabel* label = amountText.get())
        label->SetText(NumberExtensions::ToUnitString(amount_));
    OnChanged.Invoke();
    if (playAnim)
        if (Animator* a = anim.get()) a->SetTrigger("pop");
    // At start the value has just been loaded, so there is nothing new to write.
    if (!fromStart) Save();
}

void CurrenciesHandler::Currency::Save() {
    SaveLoadManager::SetCurrency(CurrencyTypesName(type), amount_);
}

void CurrenciesHandler::Currency::Load() {
    amount_ = SaveLoadManager::GetCurrency(CurrencyTypesName(type));
}

// ---- the wallet ----

CurrenciesHandler* CurrenciesHandler::GetInstance() {
    // Covers callers that ask before Awake has set Instance; the result can still be null when
    // there is no scene or no wallet in it.
    if (!Instance) {
        if (Engine* e = Engine::currentOrNull(); e && e->hasScene())
            Instance = e->scene().FindObjectOfType<CurrenciesHandler>();
    }
    return Instance.get();
}

void CurrenciesHandler::Awake() {
    // the newest wallet wins
    if (CurrenciesHandler* old = Instance.get(); old && old != this) platform::Destroy(old);
    Instance = this;
    for (Currency& c : currencies) {
        c.Init();
        // A zero change leaves the balance alone but fills the counter and notifies subscribers.
        UpdateCurrency(0, c.type, true, false);
    }
    icons.emplace(floatingIcon, true, 1.5f);
    icons->unscaledTime = true;
}

CurrenciesHandler::Currency* CurrenciesHandler::Find(CurrencyTypes type) {
    for (Currency& c : currencies)
        if (c.type == type) return &c;
    Log::Error("Wallet: no currency entry for {} ({})", CurrencyTypesName(type),
               static_cast<int>(type));
    return nullptr;
}

void CurrenciesHandler::UpdateCurrency(int64_t amount, CurrencyTypes type, bool fromStart,
                                       bool playAnim) {
    if (!Find(type)) return;
    // wallet-wide subscribers see the balance from before this change; the entry is looked up
    // again after them, as they may change the wallet
    OnCurrencyChanged.Invoke();
    if (Currency* c = Find(type)) c->Update(amount, playAnim, fromStart);
}

void CurrenciesHandler::AddCurrencyOnChangedAction(CurrencyTypes type, std::function<void()> act) {
    if (Currency* c = Find(type)) c->OnChanged.AddListener(std::move(act));
}

int64_t CurrenciesHandler::GetAmount(CurrencyTypes type) {
    Currency* c = Find(type);
    return c ? c->amount() : 0;
}

// Only compares; the caller still has to deduct the price through UpdateCurrency.
bool CurrenciesHandler::CanBuy(float amount, CurrencyTypes type) {
    Currency* c = Find(type);
    return c && static_cast<float>(c->amount()) >= amount;
}

Sprite CurrenciesHandler::GetCurrencyIcon(CurrencyTypes type) {
    Currency* c = Find(type);
    return c ? c->icon : Sprite();
}

std::string CurrenciesHandler::GetCurrencyName(CurrencyTypes type) {
    Currency* c = Find(type);
    return c ? c->name : std::string();
}
