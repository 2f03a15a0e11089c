/*
 * Turns one configuration row into typed fields, refusing numbers outside the enum ranges. The two
 * FromProperty functions share WholeNumberIn, and ReadProperties hands the mask converter to the
 * reader.
 */
#include "privacy/ConsentTypeViewConfiguration.h"

namespace Vestra::Privacy {

namespace {

std::optional<int64_t> WholeNumberIn(const nlohmann::json& value, int64_t low, int64_t high) {
    // Fractions, strings and booleans stop here; even 5.0 is refused, because JSON holds it as a
    // float.
    if (!value.is_number_integer()) return std::nullopt;
    // Must come before the signed conversion: 18446744073709551615 would turn into -1, which a
    // range reaching below zero could accept. The cast needs high to be non-negative.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(high)) return std::nullopt;
    const int64_t number = value.get<int64_t>();
    if (number < low || number > high) return std::nullopt;
    return number;
}

}  // namespace

std::optional<ConsentType> ConsentTypeFromProperty(const nlohmann::json& value) {
    // Any combination of types passes: 23 is accepted, 32 and -1 give nullopt.
    auto number = WholeNumberIn(value, 0, static_cast<int64_t>(ConsentType::All));
    if (!number) return std::nullopt;
    return static_cast<ConsentType>(*number);
}

std::optional<ConsentStatus> ConsentStatusFromProperty(const nlohmann::json& value) {
    auto number = WholeNumberIn(value, 0, 2);
    if (!number) return std::nullopt;
    return ConsentStatusFromNumber(*number);
}

void ConsentTypeViewConfiguration::ReadProperties(const nlohmann::json& tree, ConsentTypeViewConfiguration& record,
                                                  PropertyReader& reader) {
    reader.FieldAs(tree, "consentType", record.consentType, ConsentTypeFromProperty,
                   "a consent type mask, a whole number from 0 to 31");
    reader.Field(tree, "consentViewTypeName", record.consentViewTypeName);
    reader.Field(tree, "askForConsentAutomatically", record.askForConsentAutomatically);
}

}  // namespace Vestra::Privacy
