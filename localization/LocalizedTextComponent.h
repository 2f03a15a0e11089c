#pragma once
#include "core/ILanguageChangeObserver.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "localization/LocalizedText.h"

namespace Vestra::Localization {

// A scene component holding a localized text; TextUpdated() hears its new value at start, after
// every language change and whenever the key or parameters change. Scene field "localizedText".
class LocalizedTextComponent : public ::Engine::Component, public ILanguageChangeObserver {
public:
    LocalizedText localizedText;

    ~LocalizedTextComponent() override;

    void Start() override;
    void OnDestroy() override;

    void OnRegisteredToLanguageChanges() override { m_Registered = true; }
    void OnUnregisteredFromLanguageChanges() override { m_Registered = false; }
    void OnLanguageChanged() override;
    void OnLanguageChanged(const ILanguage& language) override;

protected:
    virtual void Initialize();
    virtual void TextUpdated() {}
    bool RegisteredInLocalizationService() const { return m_Registered; }

private:
    void Refresh();
    void Unregister();

    ::Engine::Subscription m_ValueUpdated;
    ::Engine::Subscription m_FrameworkStarted;
    bool m_Registered = false;
};

}  // namespace Vestra::Localization
