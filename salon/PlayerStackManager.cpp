/*
 * Keeps the pile of service items the player carries, with m_ActiveStackList ordered from bottom
 * to top. AddItemInStack builds an item from the template of its service and lists it at once,
 * while tweens fly it onto the pile. Items leave through TakeOut, which lowers the ones above; the
 * caller then disposes of the removed item, either shrinking it for a chair or sending it to the
 * dustbin. Throwing away is a routine that takes one item at a time from the top, and a second
 * throw is refused while its handle is set. Every tween callback holds references and checks them,
 * since items and bins can be destroyed in mid-flight.
 */
#include "salon/PlayerStackManager.h"

#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "engine/services/EventJournal.h"
#include "engine/tween/Tweens.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/UpgradeManager.h"
#include "salon/StackItem.h"

namespace Tarvo::Tech {

namespace {
constexpr float kStackSpacing = 0.1f;
constexpr float kRiseHeight = 5.f;
// Used twice for an arriving item, once for the rise and once for the path down, so the trip lasts
// 0.6 s.
constexpr float kFlightTime = 0.3f;
constexpr float kShrinkTime = 0.3f;

// Callers pass the count after the change: stacking onto two items notes 3, using one of three
// notes 2.
void Note(const char* event, ServiceType type, int count) {
    Engine::EventJournal::Note(event, [&] {
        return nlohmann::json{{"service", std::string(kServiceTypeNames.ToName(type))}, {"count", count}};
    });
}
}  // namespace

void PlayerStackManager::Awake() {
    if (!m_UpgradeManager) m_UpgradeManager = Engine::RefTo(TarvoSDK::TryGet<IdleArcade::UpgradeManager>());
    BuildConfigDict();
}

void PlayerStackManager::Start() {
    m_PositionInStack = Engine::Vector3::Zero();
    MaxLimit();
}

// A handle left set would make ThrowInDustbin refuse to start after the component is enabled
// again.
void PlayerStackManager::OnDisable() { c_ThrowGarbageRoutine = {}; }

void PlayerStackManager::BuildConfigDict() {
    // Cleared first because this can run again from AddItemInStack. The map holds copies, so later
    // edits to m_StackConfigs are not seen until the next rebuild.
    m_ConfigToDict.clear();
    for (const Config& config : m_StackConfigs) {
        if (m_ConfigToDict.count(config.Service))
            Engine::Log::Warning("PlayerStackManager '{}': m_StackConfigs names {} twice; the first entry is used",
                                 GetGameObject().Name(), kServiceTypeNames.ToName(config.Service));
        else
            m_ConfigToDict.emplace(config.Service, config);
    }
}

int PlayerStackManager::MaxLimit() {
    const IdleArcade::UpgradeManager* upgrades = m_UpgradeManager.Get();
    // Without an upgrade manager level 1 is assumed, giving room for 5 items; level 3 gives 7.
    const int level = upgrades ? upgrades->GetCurrentLevelForUpgradable(IdleArcade::Upgradable::STACK_SIZE) : 1;
    m_MaxLimit = level + 4;
    return m_MaxLimit;
}

void PlayerStackManager::AddItemInStack(ServiceType type, Engine::GameObject& spawnTransform) {
    if (Count() >= MaxLimit()) {
        Engine::Log::Info("MAX LIMIT OF STACKING REACHED");
        return;
    }
    // Covers configs that were filled in after Awake had built an empty map.
    if (m_ConfigToDict.empty() && !m_StackConfigs.empty()) BuildConfigDict();
    auto config = m_ConfigToDict.find(type);
    // Thrown before anything is built or listed, so the stack is unchanged when a service has no
    // template.
    if (config == m_ConfigToDict.end() || !config->second.StackItem)
        throw std::out_of_range("PlayerStackManager '" + GetGameObject().Name() + "': m_StackConfigs has no item template for " +
                                std::string(kServiceTypeNames.ToName(type)));
    Engine::GameObject* anchor = m_StackItemsParent.Get();
    if (!anchor) anchor = &GetGameObject();

    Engine::InstantiateResult made = Engine::Instantiate(GetRuntime(), config->second.StackItem, nullptr,
                                                         Engine::Vector3::Zero(), Engine::Quaternion::Identity());
    if (!made.object) throw std::runtime_error("PlayerStackManager: item template '" + config->second.StackItem.name +
                                               "' cannot be built: " + made.error);
    StackItem* item = made->GetComponent<StackItem>();
    if (!item) {
        // The built object is not in the list yet, so nothing else would remove it; it is
        // destroyed before the throw.
        GetRuntime().Destroy(*made);
        throw std::runtime_error("PlayerStackManager: item template '" + config->second.StackItem.name + "' has no StackItem");
    }
    // CheckAndStartInteraction matches items by this value.
    item->ServiceType = type;

    Engine::Vector3 target = Engine::Vector3::Zero();
    if (!m_ActiveStackList.empty()) {
        const StackItem* top = m_ActiveStackList.back().Get();
        // Positions are item centres, so half of each height plus the spacing separates them. A
        // 0.2 high item on a 0.4 high one sits 0.2 + 0.1 + 0.1 = 0.4 above it.
        if (top) target = top->m_StackPosition + Engine::Vector3::Up() * (top->Height() / 2 + item->Height() / 2 + kStackSpacing);
    }
    // Stored on the item and not captured by the callback, so TakeOut can still lower the landing
    // place while the item rises.
    item->m_StackPosition = target;

    Engine::Transform& body = item->GetTransform();
    body.SetPosition(spawnTransform.GetTransform().Position());
    Engine::Ref<StackItem> itemRef = Engine::RefTo(item);
    Engine::Ref<Engine::GameObject> anchorRef = Engine::RefTo(anchor);
    Engine::Tweens::MoveY(body, body.Position().y + kRiseHeight, kFlightTime).OnComplete([itemRef, anchorRef] {
        StackItem* flying = itemRef.Get();
        Engine::GameObject* parent = anchorRef.Get();
        if (!flying || !parent) return;
        Engine::Transform& t = flying->GetTransform();
        // Parented only after the rise; TakeOut uses the parent to tell rising items from those
        // landing or landed.
        t.SetParent(parent, true);
        Engine::Tweens::LocalPath(t, {flying->m_StackPosition}, kFlightTime)
            .SetEase(Engine::Ease::OutBounce)
            .OnComplete([itemRef] {
                if (StackItem* landed = itemRef.Get()) landed->GetTransform().SetLocalRotation(Engine::Quaternion::Identity());
            });
    });

    // Listed before the flight ends, so items in the air already count toward the limit and can
    // already be used.
    m_ActiveStackList.emplace_back(item);
    Note("item_stacked", type, Count());
}

bool PlayerStackManager::CheckAndStartInteraction(ServiceType type) {
    // Searches from the top down. Testing before the decrement ends the loop at zero without
    // wrapping the unsigned index.
    for (size_t i = m_ActiveStackList.size(); i-- > 0;) {
        StackItem* item = m_ActiveStackList[i].Get();
        if (!item || item->ServiceType != type) continue;
        TakeOut(i);
        ShrinkAndDestroy(*item);
        Note("item_used", type, Count());
        return true;
    }
    return false;
}

// The index must be inside the list. The item is only unlisted, not destroyed, so the caller has
// to dispose of the returned pointer.
StackItem* PlayerStackManager::TakeOut(size_t index) {
    StackItem* removed = m_ActiveStackList[index].Get();
    m_ActiveStackList.erase(m_ActiveStackList.begin() + static_cast<std::ptrdiff_t>(index));
    // The removed item's own flight must not land it back on the stack.
    if (removed) Engine::Tweens::KillTweensOf(removed->GetGameObject());
    const float drop = removed ? removed->Height() : 0.f;
    if (drop <= 0) return removed;
    Engine::GameObject* anchor = m_StackItemsParent.Get();
    // After the erase, the item that was directly above now sits at this same index.
    for (size_t i = index; i < m_ActiveStackList.size(); ++i) {
        StackItem* above = m_ActiveStackList[i].Get();
        if (!above) continue;
        above->m_StackPosition = above->m_StackPosition - Engine::Vector3::Up() * drop;
        Engine::Transform& t = above->GetTransform();
        // Items still rising land on the new place; items already on the stack move there now.
        if (anchor && t.Parent() == anchor) {
            // A landing path still running would overwrite the position set below, and its
            // callback that straightens the item would be lost, hence the rotation too.
            Engine::Tweens::KillTweensOf(above->GetGameObject());
            t.SetLocalPosition(above->m_StackPosition);
            t.SetLocalRotation(Engine::Quaternion::Identity());
        }
    }
    return removed;
}

void PlayerStackManager::ShrinkAndDestroy(StackItem& item) {
    // A reference is captured because the object may be destroyed by something else during the 0.3
    // s shrink.
    Engine::Ref<Engine::GameObject> object = item.GetGameObject();
    Engine::Tweens::Scale(item.GetTransform(), 0.f, kShrinkTime).OnComplete([object] {
        if (Engine::GameObject* g = object.Get()) g->GetRuntime().Destroy(*g);
    });
}

void PlayerStackManager::ThrowInDustbin(Engine::GameObject& dustbinModel, Engine::GameObject& insideLocation) {
    // Also ignores repeated calls while a throw is under way, which would otherwise start two
    // routines emptying the same list.
    if (m_ActiveStackList.empty() || c_ThrowGarbageRoutine) return;
    // Read before any bounce of ours changes it.
    if (m_BinModel != &dustbinModel) {
        m_BinModel = dustbinModel;
        m_BinInitialScale = dustbinModel.GetTransform().LocalScale();
    }
    c_ThrowGarbageRoutine = StartRoutine(ThrowRoutine(dustbinModel, insideLocation));
}

void PlayerStackManager::StopThrowingInGarbage() {
    // Stops further items only; one already flying to the bin runs on its own tweens and finishes.
    if (c_ThrowGarbageRoutine) StopRoutine(c_ThrowGarbageRoutine);
    c_ThrowGarbageRoutine = {};
}

// Takes references by value because the routine outlives the call that started it and the bin may
// vanish between two throws.
Engine::Routine PlayerStackManager::ThrowRoutine(Engine::Ref<Engine::GameObject> dustbinModel,
                                                 Engine::Ref<Engine::GameObject> insideLocation) {
    // The list is read again after each wait, so items added during a throw go too. With the
    // default interval three items leave at 0, 0.6 and 1.2 s.
    while (!m_ActiveStackList.empty()) {
        // Taking the last entry means there is nothing above it to lower.
        StackItem* item = TakeOut(m_ActiveStackList.size() - 1);
        if (item && dustbinModel && insideLocation) {
            const ServiceType type = item->ServiceType;
            SendToBin(*item, *dustbinModel, *insideLocation);
            Note("item_thrown", type, Count());
        }
        co_await Engine::WaitForSeconds{m_ThrowInterval};
    }
}

void PlayerStackManager::SendToBin(StackItem& item, Engine::GameObject& dustbinModel, Engine::GameObject& insideLocation) {
    Engine::Transform& t = item.GetTransform();
    // Detached so that the walking player does not drag the item along during its flight.
    t.SetParent(nullptr, true);
    const Engine::Vector3 inside = insideLocation.GetTransform().Position();
    Engine::GameObject& object = item.GetGameObject();
    Engine::Sequence flight = Engine::Tweens::CreateSequence(&object);
    // X and Z glide for the full 0.5 s while Y rises 2 units in the first half and drops to the
    // bin in the second: from height 1 to 3, then down to the inside location.
    flight.Insert(0, Engine::Tweens::MoveX(t, inside.x, 0.5f))
        .Insert(0, Engine::Tweens::MoveZ(t, inside.z, 0.5f))
        .Insert(0, Engine::Tweens::MoveY(t, t.Position().y + 2.f, 0.25f))
        .Insert(0.25f, Engine::Tweens::MoveY(t, inside.y, 0.25f));
    Engine::Ref<Engine::GameObject> itemRef = object;
    Engine::Ref<Engine::GameObject> binRef = dustbinModel;
    Engine::Ref<PlayerStackManager> self = *this;
    flight.OnComplete([itemRef, binRef, self] {
        if (Engine::GameObject* g = itemRef.Get()) g->GetRuntime().Destroy(*g);
        Engine::GameObject* bin = binRef.Get();
        if (!bin) return;
        Engine::Transform& model = bin->GetTransform();
        PlayerStackManager* stack = self.Get();
        // The remembered size is used because the live scale may be in the middle of an earlier
        // bounce; building on it would make the bin drift in size.
        const Engine::Vector3 initial = stack && stack->m_BinModel == bin ? stack->m_BinInitialScale : model.LocalScale();
        // The previous bounce has to go first, or two sequences would drive the same scale.
        Engine::Tweens::KillTweensOf(*bin);
        model.SetLocalScale(initial);
        Engine::Sequence bounce = Engine::Tweens::CreateSequence(bin);
        // From scale 1 the bin goes to 1.3, then 0.85, then back to 1, in 0.2 s altogether.
        bounce.Append(Engine::Tweens::Scale(model, initial + Engine::Vector3::One() * 0.3f, 0.1f).SetEase(Engine::Ease::OutQuad))
            .Append(Engine::Tweens::Scale(model, initial - Engine::Vector3::One() * 0.15f, 0.05f).SetEase(Engine::Ease::OutQuad))
            .Append(Engine::Tweens::Scale(model, initial, 0.05f).SetEase(Engine::Ease::OutQuad));
    });
}

}  // namespace Tarvo::Tech
