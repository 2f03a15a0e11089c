#pragma once
#include <string>

namespace Engine {
class Text;
}

namespace Tarvo::Tech {

// Coin counts and prices through the translations, so that the thousands and millions suffixes
// and the decimal sign follow the active language ("1.5K" in English, "1,5B" in Turkish).
class CoinCountLabel {
public:
    // Under a thousand as it is; above, in thousands or millions to one truncated decimal that is
    // left out when it is zero ("999", "1.2K", "2K", "3.4M"), as Constants::GetCointCountAsString.
    static void Show(::Engine::Text& text, float value);
    // Thousands and millions always with one rounded decimal ("1.0K"); under a thousand as it is.
    static void ShowOneDecimal(::Engine::Text& text, int value);
    // A number as it is, in the text's own font whatever the language: its digits need no other.
    static void ShowNumber(::Engine::Text& text, const std::string& number);

private:
    // `tenth` empty: no decimal.
    static void ShowScaled(::Engine::Text& text, bool millions, const std::string& whole, const std::string& tenth);
};

}  // namespace Tarvo::Tech
