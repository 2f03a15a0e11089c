#include "localization/LocalizedTextComponent.h"

#include "core/Core.h"
#include "core/ILocalizationService.h"

namespace Vestra::Localization {

LocalizedTextComponent::~LocalizedTextComponent() { Unregister(); }

void LocalizedTextComponent::Start() {
    Initialize();
    Refresh();
}

void LocalizedTextComponent::Initialize() {
    m_ValueUpdated = localizedText.Updated.Subscribe([this] { TextUpdated(); });
    Core* core = Core::Current();
    if (!core) return;
    auto join = [this] {
        if (auto* service = Core::GetService<ILocalizationService>(); service && !m_Registered)
            service->RegisterILanguageChangeObserver(*this);
    };
    if (core->Initialized()) {
        join();
        return;
    }
    // Texts asked before the framework has started are keys: ask again once it has.
    m_FrameworkStarted = core->InitializationSucceeded.Subscribe([this, join] {
        join();
        Refresh();
    });
}

void LocalizedTextComponent::Refresh() {
    localizedText.MarkDirty();
    TextUpdated();
}

void LocalizedTextComponent::OnLanguageChanged() { Refresh(); }
void LocalizedTextComponent::OnLanguageChanged(const ILanguage&) { Refresh(); }

void LocalizedTextComponent::OnDestroy() {
    Unregister();
    m_ValueUpdated.Unsubscribe();
    m_FrameworkStarted.Unsubscribe();
}

void LocalizedTextComponent::Unregister() {
    if (!m_Registered) return;
    if (auto* service = Core::GetService<ILocalizationService>()) service->UnregisterILanguageChangeObserver(*this);
    m_Registered = false;
}

}  // namespace Vestra::Localization
