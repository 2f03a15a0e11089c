/*
 * Splits a count into a whole part and a tenth and hands them to a translated pattern, which
 * supplies suffix and decimal sign. Counts under a thousand, negative ones included, skip the
 * patterns and are shown literally.
 */
#include "screens/CoinCountLabel.h"

#include <fmt/format.h>

#include <cmath>

#include "localization/LocalizedLabel.h"

namespace Tarvo::Tech {

using Vestra::Localization::LocalizedLabel;

void CoinCountLabel::ShowScaled(::Engine::Text& text, bool millions, const std::string& whole, const std::string& tenth) {
    if (tenth.empty())
        LocalizedLabel::Show(text, millions ? "number_millions" : "number_thousands", {whole});
    else
        LocalizedLabel::Show(text, millions ? "number_millions_decimal" : "number_thousands_decimal", {whole, tenth});
}

void CoinCountLabel::ShowNumber(::Engine::Text& text, const std::string& number) {
    LocalizedLabel& label = LocalizedLabel::ShowLiteral(text, number);
    // The label is marked dirty only when the flag really changes, so repeated updates cause no
    // extra refresh here.
    if (!label.m_UseLanguageFontForNonLocalized) return;
    label.m_UseLanguageFontForNonLocalized = false;
    label.MarkDirty();
}

void CoinCountLabel::Show(::Engine::Text& text, float value) {
    const bool millions = value >= 1'000'000.f;
    if (!millions && value < 1'000.f) {
        ShowNumber(text, fmt::format("{}", value));
        return;
    }
    // Tenths of the unit, truncated: 1299 coins are 1.2K.
    const double tenths = std::trunc(value / (millions ? 100'000.f : 100.f));
    // For 1299, tenths is 12, which splits into whole 1 and tenth 2. For 2000 it is 20, and the
    // zero tenth selects the pattern without a decimal.
    const double tenth = std::fmod(tenths, 10);
    ShowScaled(text, millions, fmt::format("{}", std::trunc(tenths / 10)), tenth == 0 ? "" : fmt::format("{}", tenth));
}

void CoinCountLabel::ShowOneDecimal(::Engine::Text& text, int value) {
    if (value < 1000) {
        ShowNumber(text, std::to_string(value));
        return;
    }
    const bool millions = value >= 1'000'000;
    const std::string number = fmt::format("{:.1f}", value / (millions ? 1'000'000.0 : 1'000.0));
    // The fixed format has exactly one point, so 1299 becomes "1.3" and splits into "1" and "3".
    const size_t dot = number.find('.');
    ShowScaled(text, millions, number.substr(0, dot), number.substr(dot + 1));
}

}  // namespace Tarvo::Tech
