#pragma once
// What a text shows, read through its localized label so that a test world without a localization
// service can check it: a key as "key" or "key(a, b)" with its parameters, a literal text as it
// is, and a text without a label as its own text.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedLabel.h"

namespace Fixtures {

inline std::string LabelText(const Engine::Text& text) {
    const auto* label = text.GetGameObject().GetComponent<Vestra::Localization::LocalizedLabel>();
    if (!label) return text.m_Text;
    std::string out = label->m_UseNonLocalizedText ? label->m_NonLocalizedText : label->m_Key;
    if (label->m_Parameters.empty()) return out;
    out += "(";
    for (size_t i = 0; i < label->m_Parameters.size(); ++i) out += (i ? ", " : "") + label->m_Parameters[i];
    return out + ")";
}

}  // namespace Fixtures
