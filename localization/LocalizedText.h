#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldCodec.h"

namespace Vestra::Localization {

// A key with its parameters that yields the text of the active language. The text is looked up
// again after MarkDirty() (a language change); changing the key or parameters raises Updated.
// Scenes write it as {"key": "...", "parameters": ["..."]} or as the key alone.
class LocalizedText {
public:
    LocalizedText() = default;
    explicit LocalizedText(std::string key, std::vector<std::string> parameters = {});
    LocalizedText(const LocalizedText& other) : m_Key(other.m_Key), m_Parameters(other.m_Parameters) {}
    LocalizedText& operator=(const LocalizedText& other);

    const std::string& Key() const { return m_Key; }
    const std::vector<std::string>& Parameters() const { return m_Parameters; }
    bool IsEmpty() const { return m_Key.empty(); }

    void SetKey(std::string key);
    void SetParameters(std::vector<std::string> parameters);
    // The next Value() looks the text up again.
    void MarkDirty() { m_Dirty = true; }
    // The text for the key with the parameters filled in; the key without a localization service.
    const std::string& Value() const;

    ::Engine::Event<> Updated;

private:
    std::string m_Key;
    std::vector<std::string> m_Parameters;
    mutable std::string m_Value;
    mutable bool m_Dirty = true;
};

}  // namespace Vestra::Localization

template <>
struct Engine::FieldCodec<Vestra::Localization::LocalizedText> {
    static constexpr const char* TypeName() { return "localized text"; }
    static bool Read(const nlohmann::json& j, Vestra::Localization::LocalizedText& out, FieldContext& ctx);
};
