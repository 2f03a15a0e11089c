#pragma once

namespace Vestra::Localization {

class ILanguage;

// Told when it joins or leaves the localization service's observers and when the active language
// changes.
class ILanguageChangeObserver {
public:
    virtual ~ILanguageChangeObserver() = default;
    virtual void OnRegisteredToLanguageChanges() = 0;
    virtual void OnUnregisteredFromLanguageChanges() = 0;
    virtual void OnLanguageChanged() = 0;
    virtual void OnLanguageChanged(const ILanguage& language) = 0;
};

}  // namespace Vestra::Localization
