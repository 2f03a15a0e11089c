/*
 * Names a consent mask for display, testing the special cases before it lists single types.
 */
#include "core/ConsentType.h"

#include <utility>

namespace Vestra::Privacy {

std::string ToString(ConsentType type) {
    static constexpr std::pair<ConsentType, const char*> kSingles[] = {
        {ConsentType::PrivacyPolicy, "PrivacyPolicy"},
        {ConsentType::Analytics, "Analytics"},
        {ConsentType::Profiling, "Profiling"},
        {ConsentType::AdvertisingIdentifier, "AdvertisingIdentifier"},
        {ConsentType::Over16YearsOld, "Over16YearsOld"},
    };
    // None would otherwise give an empty text, and All a list of five names.
    if (type == ConsentType::None) return "None";
    if (type == ConsentType::All) return "All";
    const auto bits = static_cast<int32_t>(type);
    // One unknown bit turns the whole mask into a number: 33 is 32 + 1 and gives "33", not
    // "PrivacyPolicy".
    if ((bits & ~static_cast<int32_t>(ConsentType::All)) != 0) return std::to_string(bits);
    std::string text;
    for (const auto& [single, name] : kSingles) {
        // The table's order sets the order of names: 10 is 8 + 2 and gives "Analytics,
        // AdvertisingIdentifier".
        if (!Overlaps(type, single)) continue;
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

}  // namespace Vestra::Privacy
