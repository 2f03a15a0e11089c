/*
 * Holds one language's settings, reads and writes them as JSON, and resolves its culture on
 * demand. GetCultureInfo goes through LocaleTable at the first call and keeps the result in
 * m_Culture until ReadProperties clears it, so code that fills the fields directly must set the
 * name and tag before that first call.
 */
#include "localization/Language.h"

#include "localization/LocaleTable.h"

namespace Vestra::Localization {

Language::Language(std::string name_, std::string translatedName_, std::string cultureInfoName_, bool rightToLeft_,
                   bool isSupported_)
    : name(std::move(name_)),
      isSupported(isSupported_),
      translatedName(std::move(translatedName_)),
      rightToLeft(rightToLeft_),
      cultureInfoName(std::move(cultureInfoName_)) {}

const CultureInfo& Language::GetCultureInfo() const {
    if (!m_Culture) {
        // An absent name would be the process's current locale, which is the invariant one here,
        // so absent and empty both go to the table.
        std::string tag = cultureInfoName;
        // With the name "Polish" and no tag this gives "pl-PL"; a name the table lacks leaves the
        // tag empty, which Resolve turns into the invariant culture.
        if (tag.empty()) tag = std::string(LocaleTable::FallbackTag(name));
        m_Culture = LocaleTable::Resolve(tag);
    }
    return *m_Culture;
}

void Language::ReadProperties(const nlohmann::json& tree, Language& record, PropertyReader& reader) {
    reader.Field(tree, "name", record.name);
    reader.Field(tree, "isSupported", record.isSupported);
    reader.Field(tree, "translatedName", record.translatedName);
    reader.Field(tree, "rightToLeft", record.rightToLeft);
    reader.Field(tree, "cultureInfoName", record.cultureInfoName);
    // The kept culture came from the old name and tag. References handed out by GetCultureInfo end
    // here.
    record.m_Culture.reset();
}

void to_json(nlohmann::json& out, const Language& language) {
    out = {{"name", language.name},
           {"isSupported", language.isSupported},
           {"translatedName", language.translatedName},
           {"rightToLeft", language.rightToLeft},
           {"cultureInfoName", language.cultureInfoName}};
}

}  // namespace Vestra::Localization
