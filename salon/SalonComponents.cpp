/*
 * Tells the component registry which component types scene data may name and which of their
 * members it may fill. Three codecs come first, each turning a nested JSON record into a config
 * struct; the registration functions below then pair a type name with its class, and field names
 * with pointers to members. Those quoted names are the data format itself, separate from the C++
 * identifiers they happen to match. The functions keep no state of their own: all they produce
 * goes into the registry passed in, so it must be filled before data that names these types is
 * loaded.
 */
#include "salon/SalonComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/scene/RecordReader.h"
#include "salon/Billboard.h"
#include "salon/CameraShaker.h"
#include "salon/CheatMenuSystem.h"
#include "salon/CheatMenuUI.h"
#include "salon/CoinsCount.h"
#include "salon/CurrencyItem.h"
#include "salon/CurrencyMover.h"
#include "salon/DestroyParticleAfter.h"
#include "salon/EnableDisableBatch.h"
#include "salon/EventDelegateManager.h"
#include "salon/GameManager.h"
#include "salon/HaptikController.h"
#include "salon/LevelDropdown.h"
#include "salon/LimbSwing.h"
#include "salon/NoMoreCurrency.h"
#include "salon/OnButtonClickLoadScene.h"
#include "salon/ParticleCollection.h"
#include "salon/ParticleEffectManager.h"
#include "salon/ParticleManager.h"
#include "salon/Pulse.h"
#include "salon/RotateTransform.h"
#include "salon/ScissorsSnip.h"
#include "salon/SettingsHandler.h"
#include "salon/SoundManager.h"
#include "salon/TimeManager.h"
#include "salon/VolumeController.h"
#include "salon/LanguageToggle.h"

namespace Engine {

// {"particle": "Upgrade", "prefab": "UpgradeBurst", "positionOffset": [0, 1, 0], "shouldLookInPalette": false}
template <>
struct FieldCodec<Tarvo::Tech::ParticleManager::Config> {
    // The codec specialisations stand above the registration code because C++ requires an explicit
    // specialisation to be declared before the first use that would instantiate the general
    // template. Moving them below the functions that register the config fields would break that
    // rule.
    static constexpr const char* TypeName() { return "particle config"; }
    // Each Key call ties one JSON key to one member of `out`, and the closing Read supplies the
    // result for the whole record. The particle key also takes a name table, so data holds a word
    // such as "Upgrade" and the struct receives the matching enumerator.
    static bool Read(const nlohmann::json& j, Tarvo::Tech::ParticleManager::Config& out, FieldContext& ctx) {
        return RecordReader(j, "particle config", ctx)
            .Key("particle", out.particle, Tarvo::Tech::kParticlesNames)
            .Key("prefab", out.prefab)
            .Key("positionOffset", out.positionOffset)
            .Key("shouldLookInPalette", out.shouldLookInPalette)
            .Read();
    }
};

// {"Currency": "COINS", "CurrencyPrefab": "Coin", "UIPanelImage": {"ref": "panel"}, "CurrencyCountText": {"ref": "label"}}
template <>
struct FieldCodec<Tarvo::Tech::CurrencyMover::Config> {
    static constexpr const char* TypeName() { return "currency mover config"; }
    // Works like the particle codec, with the currency looked up through its own name table. The
    // image and the text are references to objects in the scene, written as {"ref": ..}, while the
    // prefab is given by its template name.
    static bool Read(const nlohmann::json& j, Tarvo::Tech::CurrencyMover::Config& out, FieldContext& ctx) {
        return RecordReader(j, "currency config", ctx)
            .Key("Currency", out.Currency, Tarvo::Tech::kCurrencyNames)
            .Key("CurrencyPrefab", out.CurrencyPrefab)
            .Key("UIPanelImage", out.UIPanelImage)
            .Key("CurrencyCountText", out.CurrencyCountText)
            .Read();
    }
};

// {"eventName": "Unlocked", "m_Target": {"ref": "door"}, "m_Method": "Open", "m_Argument": ""}
template <>
struct FieldCodec<Tarvo::Tech::EventDelegateManager::Entry> {
    static constexpr const char* TypeName() { return "event entry"; }
    // The method is plain text in the data, so the compiler cannot tie it to a function: renaming
    // a method that an entry refers to means changing the data as well.
    static bool Read(const nlohmann::json& j, Tarvo::Tech::EventDelegateManager::Entry& out, FieldContext& ctx) {
        return RecordReader(j, "event entry", ctx)
            .Key("eventName", out.eventName)
            .Key("m_Target", out.m_Target)
            .Key("m_Method", out.m_Method)
            .Key("m_Argument", out.m_Argument)
            .Read();
    }
};

}  // namespace Engine

namespace Tarvo::Tech {

namespace {
// Register<T> begins the entry for one type, and the Field calls chained to it belong to that type
// until the semicolon. The compiler checks that each member exists, but not the quoted name beside
// it, so a misspelt name still builds and only shows when data uses it.
void RegisterFeedback(Engine::ComponentRegistry& registry) {
    registry.Register<SoundManager>("SoundManager")
        .Field("m_DisableSound", &SoundManager::m_DisableSound)
        .Field("audioConfiguration", &SoundManager::audioConfiguration);
    // This single field carries the particle records, whose contents go through the codec above. A
    // new member in that struct therefore needs a new Key line there, not another Field here.
    registry.Register<ParticleManager>("ParticleManager")
        .Field("particlesConfiguration", &ParticleManager::particlesConfiguration);
    registry.Register<ParticleCollection>("ParticleCollection").Field("m_Particles", &ParticleCollection::m_Particles);
    // A type with no fields still has to be registered, since the name is what lets data place the
    // component on an object. The same holds for the other bare entries below.
    registry.Register<ParticleEffectManager>("ParticleEffectManager");
    registry.Register<DestroyParticleAfter>("DestroyParticleAfter")
        .Field("DestroyParent", &DestroyParticleAfter::DestroyParent)
        .Field("DestroyDelay", &DestroyParticleAfter::DestroyDelay);
    registry.Register<CameraShaker>("CameraShaker");
    registry.Register<EventDelegateManager>("EventDelegateManager").Field("events", &EventDelegateManager::events);
    registry.Register<RotateTransform>("RotateTransform").Field("m_RotationSpeed", &RotateTransform::m_RotationSpeed);
    // The limbs are registered one by one, so a rig is wired in data by naming the object for
    // each; the remaining numbers tune the motion without a rebuild.
    registry.Register<LimbSwing>("LimbSwing")
        .Field("m_Animator", &LimbSwing::m_Animator)
        .Field("m_Rig", &LimbSwing::m_Rig)
        .Field("m_ArmLeft", &LimbSwing::m_ArmLeft)
        .Field("m_ArmRight", &LimbSwing::m_ArmRight)
        .Field("m_LegLeft", &LimbSwing::m_LegLeft)
        .Field("m_LegRight", &LimbSwing::m_LegRight)
        .Field("m_SwingDegrees", &LimbSwing::m_SwingDegrees)
        .Field("m_FullSwingSpeed", &LimbSwing::m_FullSwingSpeed)
        .Field("m_StrideLength", &LimbSwing::m_StrideLength)
        .Field("m_SitDrop", &LimbSwing::m_SitDrop);
    registry.Register<ScissorsSnip>("ScissorsSnip")
        .Field("m_Animator", &ScissorsSnip::m_Animator)
        .Field("m_BladeA", &ScissorsSnip::m_BladeA)
        .Field("m_BladeB", &ScissorsSnip::m_BladeB)
        .Field("m_OpenDegrees", &ScissorsSnip::m_OpenDegrees)
        .Field("m_SnipsPerSecond", &ScissorsSnip::m_SnipsPerSecond);
    registry.Register<Billboard>("Billboard").Field("m_Target", &Billboard::m_Target);
    registry.Register<Pulse>("Pulse")
        .Field("scaleUpTo", &Pulse::scaleUpTo)
        .Field("scaleUpTime", &Pulse::scaleUpTime)
        .Field("scaleDownTo", &Pulse::scaleDownTo)
        .Field("scaleDownTime", &Pulse::scaleDownTime);
    registry.Register<EnableDisableBatch>("EnableDisableBatch");
}

// A member left out of these chains cannot be set through this registration and keeps the value
// its class gives it. When adding a tunable member to one of these classes, add its Field here
// too.
void RegisterPlayState(Engine::ComponentRegistry& registry) {
    registry.Register<GameManager>("GameManager")
        .Field("m_MainCamera", &GameManager::m_MainCamera)
        .Field("m_PortalFlag", &GameManager::m_PortalFlag)
        .Field("Configurable_HaircutTimeByPLAYER", &GameManager::Configurable_HaircutTimeByPLAYER)
        .Field("Configurable_HaircutTimeByAI", &GameManager::Configurable_HaircutTimeByAI);
    registry.Register<SettingsHandler>("SettingsHandler");
    registry.Register<HaptikController>("HaptikController");
    registry.Register<VolumeController>("VolumeController");
    registry.Register<LanguageToggle>("LanguageToggle").Field("m_NameText", &LanguageToggle::m_NameText);
    registry.Register<TimeManager>("TimeManager").Field("m_HoldObject", &TimeManager::m_HoldObject);
    registry.Register<CheatMenuSystem>("CheatMenuSystem")
        .Field("m_CheatCanvas", &CheatMenuSystem::m_CheatCanvas)
        .Field("m_SceneIndex", &CheatMenuSystem::m_SceneIndex)
        .Field("m_HoldTime", &CheatMenuSystem::m_HoldTime);
    // The panel's parts are separate objects linked by reference, so its layout can change in the
    // data as long as these field names still point to the right objects.
    registry.Register<CheatMenuUI>("CheatMenuUI")
        .Field("m_EventLogger", &CheatMenuUI::m_EventLogger)
        .Field("m_LevelDropdown", &CheatMenuUI::m_LevelDropdown)
        .Field("m_OverrideButton", &CheatMenuUI::m_OverrideButton)
        .Field("m_ResetButton", &CheatMenuUI::m_ResetButton)
        .Field("m_ClearButton", &CheatMenuUI::m_ClearButton)
        .Field("m_CloseButton", &CheatMenuUI::m_CloseButton);
    registry.Register<LevelDropdown>("LevelDropdown")
        .Field("m_Options", &LevelDropdown::m_Options)
        .Field("m_FirstOptionKey", &LevelDropdown::m_FirstOptionKey)
        .Field("m_Value", &LevelDropdown::m_Value)
        .Field("m_CaptionText", &LevelDropdown::m_CaptionText)
        .Field("m_PreviousButton", &LevelDropdown::m_PreviousButton)
        .Field("m_NextButton", &LevelDropdown::m_NextButton);
    registry.Register<OnButtonClickLoadScene>("OnButtonClickLoadScene");
}

// Splitting the registrations into three functions is only grouping: none uses a result of
// another, so a new type can go in whichever group suits it.
void RegisterMoney(Engine::ComponentRegistry& registry) {
    // The entries of m_Configs are read by the currency codec above, one record for each currency;
    // the other fields are shared by the whole mover.
    registry.Register<CurrencyMover>("CurrencyMover")
        .Field("m_Configs", &CurrencyMover::m_Configs)
        .Field("m_PoolParent", &CurrencyMover::m_PoolParent)
        .Field("m_CoinPanel", &CurrencyMover::m_CoinPanel)
        .Field("waitTime", &CurrencyMover::waitTime);
    registry.Register<CurrencyItem>("CurrencyItem").Field("delta", &CurrencyItem::delta);
    registry.Register<CoinsCount>("CoinsCount")
        .Field("m_CoinText", &CoinsCount::m_CoinText)
        .Field("textMesh", &CoinsCount::textMesh);
    registry.Register<NoMoreCurrency>("NoMoreCurrency").Field("m_Text", &NoMoreCurrency::m_Text);
}
}  // namespace

// The one function visible outside, since the three helpers sit in an unnamed namespace. A new
// helper has no effect until it is called from here.
void RegisterSalonComponents(Engine::ComponentRegistry& registry) {
    RegisterFeedback(registry);
    RegisterPlayState(registry);
    RegisterMoney(registry);
}

}  // namespace Tarvo::Tech
