/*
 * Connects the text element on a game object to the controller that builds and fits its text.
 * Callers change the public fields directly or through the setters, Push copies them into the
 * controller, and the controller does the layout. Awake finds the element, OnEnable binds it,
 * LateUpdate watches the box and retries a waiting layout, and OnDisable unbinds. The fields are
 * the lasting copy: each Push overwrites the inputs the controller held.
 */
#include "localization/LocalizedLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace Vestra::Localization {

namespace {
LocalizedLabel& Require(::Engine::Text& text) {
    LocalizedLabel* label = text.GetGameObject().GetComponent<LocalizedLabel>();
    return label ? *label : text.GetGameObject().AddComponent<LocalizedLabel>();
}
}  // namespace

LocalizedLabel& LocalizedLabel::Show(::Engine::Text& text, std::string_view key, std::vector<std::string> parameters) {
    LocalizedLabel& label = Require(text);
    label.SetText(key, std::move(parameters));
    return label;
}

LocalizedLabel& LocalizedLabel::ShowLiteral(::Engine::Text& text, std::string_view literal, std::vector<std::string> parameters) {
    LocalizedLabel& label = Require(text);
    label.SetNonLocalizedText(literal, std::move(parameters));
    return label;
}

void LocalizedLabel::SetText(std::string_view key, std::vector<std::string> parameters) {
    // Game code may say the same every frame: laid out already, nothing to do.
    const auto& shown = m_Controller;
    // The comparison is with what the controller holds; a label whose last layout is still waiting
    // goes on and tries again.
    if (m_Bound && !shown.IsDirty() && !shown.UseNonLocalizedTextInput() && shown.localeKey() == key &&
        shown.Parameters() == parameters)
        return;
    m_UseNonLocalizedText = false;
    m_Key = std::string(key);
    m_Parameters = std::move(parameters);
    MarkDirty();
}

void LocalizedLabel::SetNonLocalizedText(std::string_view text, std::vector<std::string> parameters) {
    const auto& shown = m_Controller;
    if (m_Bound && !shown.IsDirty() && shown.UseNonLocalizedTextInput() && shown.NonLocalizedText() == text &&
        shown.Parameters() == parameters)
        return;
    m_UseNonLocalizedText = true;
    m_NonLocalizedText = std::string(text);
    m_Parameters = std::move(parameters);
    MarkDirty();
}

void LocalizedLabel::SetParameters(std::vector<std::string> parameters) {
    m_Parameters = std::move(parameters);
    MarkDirty();
}

void LocalizedLabel::SetParameterValue(int index, std::string value) {
    // Pushed first so that the controller edits the current fields, then copied back, since the
    // next Push would otherwise undo the change. With one parameter stored, index 2 gives a list
    // of three.
    Push();
    m_Controller.SetParameterValue(index, std::move(value));
    m_Parameters = m_Controller.Parameters();
}

void LocalizedLabel::MarkDirty() {
    Push();
    m_Controller.MarkDirty();
}

void LocalizedLabel::Push() {
    if (m_UseNonLocalizedText) m_Controller.AssignLiteral(m_NonLocalizedText, m_Parameters);
    else m_Controller.AssignKey(m_Key, m_Parameters);
    m_Controller.SetCaseFormat(m_CaseFormat);
    m_Controller.SetWrapMode(m_WrapMode);
    m_Controller.SetMaxWrapLines(m_MaxWrapLines);
    // Goes last: unlike the settings above, it lays out at once when the value changes, and by
    // then the others are in place.
    m_Controller.SetUseLanguageFontForNonLocalized(m_UseLanguageFontForNonLocalized);
}

void LocalizedLabel::Awake() {
    if (auto* text = GetGameObject().GetComponent<::Engine::Text>()) m_Label.Bind(*text);
    if (auto* ui = GetRuntime().GetSystem<::Engine::UISystem>())
        m_MetricsChanged = ui->FontMetricsChanged.Subscribe([this] { m_Controller.MarkDirty(); });
}

void LocalizedLabel::OnEnable() {
    if (!m_Label.Element()) return;
    // Before the first enable and after OnDisable the controller has no label, so this only leaves
    // it dirty. The layout runs at MarkDirty below.
    Push();
    m_Controller.Initialize(m_Label);
    m_Bound = true;
    // Only a label fitted to its box cares about the box's size.
    m_WatchBox = m_Label.Resize();
    if (m_WatchBox) m_LaidOutBox = m_Label.Box();
    m_BoxLookIn = kBoxLookFrames;
    m_Controller.MarkDirty();
}

void LocalizedLabel::LateUpdate() {
    if (!m_Bound) return;
    // Boxes seldom change size, and measuring one walks up to its canvas: a look every few frames.
    const bool look = m_WatchBox && --m_BoxLookIn <= 0;
    // Counting 3, 2, 1, 0 from a start of 4, the box is measured in every fourth update. In
    // between, the old size is compared with itself and only the dirty check remains.
    if (look) m_BoxLookIn = kBoxLookFrames;
    const ::Engine::Vector2 box = look ? m_Label.Box() : m_LaidOutBox;
    if (box.x != m_LaidOutBox.x || box.y != m_LaidOutBox.y) {
        m_LaidOutBox = box;
        m_Controller.MarkDirty();
    } else if (m_Controller.IsDirty()) {
        // Waiting for the framework to start, or for the element to become active.
        m_Controller.UpdateIfDirty();
    }
}

void LocalizedLabel::OnDisable() {
    if (!m_Bound) return;
    // Put the element's own font back, so that the next enable starts from it again.
    if (m_Controller.UsingReplacementFont()) m_Label.SetFont(m_Controller.InitialFont());
    m_Controller.Deinitialize();
    m_Bound = false;
}

void LocalizedLabel::OnDestroy() {
    // This may follow an OnDisable that already unbound the controller; the second call then finds
    // nothing registered.
    m_Controller.Deinitialize();
    // The callback holds this component's address, so it must not outlive it.
    m_MetricsChanged.Unsubscribe();
}

}  // namespace Vestra::Localization
