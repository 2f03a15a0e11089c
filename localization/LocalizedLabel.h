#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/TextCaseFormat.h"
#include "engine/base/Vector2.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "localization/LocalizedLabelController.h"
#include "localization/TextLabel.h"
#include "localization/WrapMode.h"

namespace Engine {
class Text;
}

namespace Vestra::Localization {

// Binds the Text element on its object to a translated text: a key with parameters (or a literal
// text), a case format, a font that can draw the active language, right-to-left reordering, and
// wrapping and shrinking to the element's rect. Follows language changes on its own.
//
// Scene fields: "m_Key", "m_Parameters", "m_CaseFormat", "m_WrapMode", "m_MaxWrapLines",
// "m_UseNonLocalizedText", "m_NonLocalizedText", "m_UseLanguageFontForNonLocalized".
// Game code that changes what a label says calls Show(text, key, parameters): it adds the label
// to the text's object when there is none yet. Code that writes the fields directly calls
// MarkDirty() after. The label lays itself out again when the language, the font metrics or its
// rect's size change; until the publisher framework has started it waits (and keeps the text).
class LocalizedLabel : public ::Engine::Component {
public:
    std::string m_Key;
    std::vector<std::string> m_Parameters;
    TextCaseFormat m_CaseFormat = TextCaseFormat::Raw;
    WrapMode m_WrapMode = WrapMode::Allowed;
    int m_MaxWrapLines = 0;
    bool m_UseNonLocalizedText = false;
    std::string m_NonLocalizedText;
    bool m_UseLanguageFontForNonLocalized = true;

    // The label of `text`'s object, added when missing, showing `key` with `parameters`.
    static LocalizedLabel& Show(::Engine::Text& text, std::string_view key, std::vector<std::string> parameters = {});
    // The same with a literal text (a player's name, a number) instead of a key.
    static LocalizedLabel& ShowLiteral(::Engine::Text& text, std::string_view literal, std::vector<std::string> parameters = {});

    // These replace the whole parameter list.
    void SetText(std::string_view key, std::vector<std::string> parameters = {});
    void SetNonLocalizedText(std::string_view text, std::vector<std::string> parameters = {});
    void SetParameters(std::vector<std::string> parameters);
    // Fails with std::invalid_argument for a negative index; pads with empty texts up to it.
    void SetParameterValue(int index, std::string value);
    // Takes the fields and lays the text out again.
    void MarkDirty();

    const Internal::LocalizedLabelController& Controller() const { return m_Controller; }
    ::Engine::Text* Element() const { return m_Label.Element(); }

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Push();

    TextLabel m_Label;
    Internal::LocalizedLabelController m_Controller;
    ::Engine::Subscription m_MetricsChanged;
    ::Engine::Vector2 m_LaidOutBox;  // the rect's size at the last look
    static constexpr int kBoxLookFrames = 4;

    bool m_WatchBox = false;
    int m_BoxLookIn = 0;  // frames until the box's size is looked at again
    bool m_Bound = false;
};

}  // namespace Vestra::Localization
