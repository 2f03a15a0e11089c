#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "core/ILanguage.h"
#include "core/PropertyReader.h"

namespace Vestra::Localization {

// One configured language, a row of the node's "languages".
class Language : public ILanguage {
public:
    std::string name;  // compared ignoring case; by convention a device-language identifier
    bool isSupported = true;
    std::string translatedName;
    bool rightToLeft = false;
    std::string cultureInfoName;  // "en-US"; may be empty

    Language() = default;
    Language(std::string name, std::string translatedName, std::string cultureInfoName, bool rightToLeft = false,
             bool isSupported = true);

    const std::string& Name() const override { return name; }
    const std::string& TranslatedName() const override { return translatedName; }
    bool RightToLeft() const override { return rightToLeft; }
    // cultureInfoName, or the fallback table's tag by name when it is empty or absent; invariant
    // for a tag the platform does not know. Resolved once.
    const CultureInfo& GetCultureInfo() const override;

    static void ReadProperties(const nlohmann::json& tree, Language& record, PropertyReader& reader);
    friend void to_json(nlohmann::json& out, const Language& language);

private:
    mutable std::optional<CultureInfo> m_Culture;
};

}  // namespace Vestra::Localization
