#include "localization/LocalizedText.h"

#include "core/Core.h"
#include "core/ILocalizationService.h"

namespace Vestra::Localization {

LocalizedText::LocalizedText(std::string key, std::vector<std::string> parameters)
    : m_Key(std::move(key)), m_Parameters(std::move(parameters)) {}

LocalizedText& LocalizedText::operator=(const LocalizedText& other) {
    if (this == &other) return *this;
    m_Key = other.m_Key;
    m_Parameters = other.m_Parameters;
    m_Dirty = true;
    Updated.Invoke();
    return *this;
}

void LocalizedText::SetKey(std::string key) {
    m_Key = std::move(key);
    m_Dirty = true;
    Updated.Invoke();
}

void LocalizedText::SetParameters(std::vector<std::string> parameters) {
    m_Parameters = std::move(parameters);
    m_Dirty = true;
    Updated.Invoke();
}

const std::string& LocalizedText::Value() const {
    if (!m_Dirty) return m_Value;
    auto* service = Core::GetService<ILocalizationService>();
    if (!service) m_Value = m_Key;
    else m_Value = m_Parameters.empty() ? service->GetString(m_Key) : service->GetStringFormat(m_Key, m_Parameters);
    m_Dirty = false;
    return m_Value;
}

}  // namespace Vestra::Localization

bool Engine::FieldCodec<Vestra::Localization::LocalizedText>::Read(const nlohmann::json& j,
                                                                     Vestra::Localization::LocalizedText& out,
                                                                     FieldContext& ctx) {
    if (j.is_string()) {
        out.SetKey(j.get<std::string>());
        return true;
    }
    if (!j.is_object()) return Detail::Fail(ctx, "a key or {\"key\", \"parameters\"}", j);
    std::string key;
    if (auto it = j.find("key"); it != j.end() && !FieldCodec<std::string>::Read(*it, key, ctx)) return false;
    std::vector<std::string> parameters;
    if (auto it = j.find("parameters"); it != j.end()) {
        if (!it->is_array()) return Detail::Fail(ctx, "a list of parameters", *it);
        for (const auto& p : *it) {
            std::string value;
            if (!FieldCodec<std::string>::Read(p, value, ctx)) return false;
            parameters.push_back(std::move(value));
        }
    }
    out.SetKey(std::move(key));
    out.SetParameters(std::move(parameters));
    return true;
}
