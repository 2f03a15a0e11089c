/*
 * Tells the engine's registry about four component types, tying the name of each scene field to
 * the member that holds its value. Scenes know these strings and not the members, so a member can
 * be renamed freely while changing a string cuts off scenes that carry it.
 */
#include "localization/LocalizationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "localization/LocaleTextSetter.h"
#include "localization/LocalizedLabel.h"
#include "localization/LocalizedTextSetter.h"

namespace Vestra::Localization {

namespace {
// Shared by LocalizedTextSetter and the class derived from it, so both component names take the
// same two fields. `template` before Field is required because the builder's type depends on T.
template <typename T>
void SetterFields(::Engine::ComponentRegistry::Builder<T>& b) {
    b.template Field<LocalizedText>("localizedText", &T::localizedText)
        .template Field<std::string>("localizedStringKey", &T::localizedStringKey);
}
}  // namespace

void RegisterLocalizationComponents(::Engine::ComponentRegistry& registry) {
    registry.Register<LocalizedLabel>("LocalizedLabel")
        .Field("m_Key", &LocalizedLabel::m_Key)
        .Field("m_Parameters", &LocalizedLabel::m_Parameters)
        .Field("m_CaseFormat", &LocalizedLabel::m_CaseFormat)
        .Field("m_WrapMode", &LocalizedLabel::m_WrapMode)
        .Field("m_MaxWrapLines", &LocalizedLabel::m_MaxWrapLines)
        .Field("m_UseNonLocalizedText", &LocalizedLabel::m_UseNonLocalizedText)
        .Field("m_NonLocalizedText", &LocalizedLabel::m_NonLocalizedText)
        .Field("m_UseLanguageFontForNonLocalized", &LocalizedLabel::m_UseLanguageFontForNonLocalized);

    registry.Register<LocalizedTextComponent>("LocalizedTextComponent")
        .Field("localizedText", &LocalizedTextComponent::localizedText);
    auto setter = registry.Register<LocalizedTextSetter>("LocalizedTextSetter");
    SetterFields(setter);
    auto locale = registry.Register<LocaleTextSetter>("LocaleTextSetter");
    SetterFields(locale);
}

}  // namespace Vestra::Localization
