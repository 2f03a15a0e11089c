#pragma once
#include <string>
#include <string_view>

namespace Vestra {

// A locale by its tag ("en-US", "tr-TR", "ar"); the invariant locale has an empty tag.
// A value: two cultures with the same tag are the same culture.
class CultureInfo {
public:
    CultureInfo() = default;
    explicit CultureInfo(std::string name) : m_Name(std::move(name)) {}

    static CultureInfo InvariantCulture() { return CultureInfo(); }

    const std::string& Name() const { return m_Name; }
    bool IsInvariant() const { return m_Name.empty(); }
    // The language part in lower case ("en" for "en-US"); empty for the invariant locale.
    std::string TwoLetterISOLanguageName() const {
        std::string out;
        for (char c : std::string_view(m_Name).substr(0, m_Name.find_first_of("-_")))
            out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        return out;
    }

    bool operator==(const CultureInfo&) const = default;

private:
    std::string m_Name;
};

}  // namespace Vestra
