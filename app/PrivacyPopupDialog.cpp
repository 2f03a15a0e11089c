/*
 * Turns the state of Platform::PrivacyPopup into UI objects and sends the player's input back to
 * it. Its Shown event leads to OnShown, which builds the dialog the first time and afterwards only
 * updates the cancel message; Closed leads to Remove. Button presses and Escape call the popup's
 * own methods and change nothing here directly, so the popup stays the one owner of the dialog's
 * state.
 */
#include "app/PrivacyPopupDialog.h"

#include <string>

#include "core/Core.h"
#include "core/ILocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedLabel.h"

namespace Salon {

namespace {

using Dialog = Platform::PrivacyPopup::Dialog;

// Whether the player reads right to left: the first link then sits on the right.
bool RightToLeft() {
    // Without a localization service or an active language the order falls back to left to right.
    const auto* localization = Vestra::Core::GetService<Vestra::Localization::ILocalizationService>();
    const auto* language = localization ? localization->ActiveLanguage() : nullptr;
    return language && language->RightToLeft();
}

Engine::GameObject& Element(Engine::Runtime& rt, const char* name, Engine::GameObject& parent, Engine::Vector2 position,
                            Engine::Vector2 size) {
    Engine::GameObject& g = rt.CreateGameObject(name, &parent);
    Engine::RectTransform& rect = Engine::RectTransform::Require(g);
    rect.m_AnchoredPosition = position;
    rect.m_SizeDelta = size;
    return g;
}

// A text whose label lays it out: wrapped and shrunk to its rect, in a font that can draw it.
Engine::Text& Label(Engine::GameObject& g, const std::string& text, int size, Engine::Color color) {
    auto& label = g.AddComponent<Engine::Text>();
    label.m_FontSize = size;
    label.m_Alignment = Engine::TextAlignment::MiddleCenter;
    label.m_Color = color;
    Vestra::Localization::LocalizedLabel::ShowLiteral(label, text).m_UseLanguageFontForNonLocalized = true;
    return label;
}

Engine::Button& MakeButton(Engine::Runtime& rt, Engine::GameObject& parent, const char* name, const std::string& text,
                           Engine::Vector2 position, Engine::Vector2 size, Engine::Color fill, Engine::Color ink,
                           int fontSize) {
    Engine::GameObject& g = Element(rt, name, parent, position, size);
    g.AddComponent<Engine::Image>().m_Color = fill;
    auto& button = g.AddComponent<Engine::Button>();
    // The text gets a child object of its own, stretched over the button, whose own object already
    // carries the background image.
    Engine::GameObject& face = rt.CreateGameObject(std::string(name) + "Label", &g);
    Engine::RectTransform::Require(face).Stretch();
    Label(face, text, fontSize, ink);
    return button;
}

}  // namespace

// The popup and the input system are looked up once for subscribing, so both must be in the
// runtime before this system is added; CreateEngine sees to that order.
PrivacyPopupDialog::PrivacyPopupDialog(Engine::Runtime& runtime) : m_Runtime(runtime) {
    if (auto* popup = runtime.GetSystem<Platform::PrivacyPopup>()) {
        m_Links.push_back(popup->Shown.Subscribe([this](const Dialog& dialog) { OnShown(dialog); }));
        m_Links.push_back(popup->Closed.Subscribe([this] { Remove(); }));
    }
    if (auto* input = runtime.GetSystem<Engine::InputSystem>())
        m_Links.push_back(input->OnKeyInjected.Subscribe([this](Engine::InputSystem::Key key, bool& taken) {
            // A key that an earlier listener took is left alone, and with no dialog open keys pass
            // through untouched.
            if (taken || !Covers()) return;
            taken = true;  // the game behind hears no key while the dialog shows
            if (key != Engine::InputSystem::Key::Escape) return;
            if (auto* popup = m_Runtime.GetSystem<Platform::PrivacyPopup>()) popup->Back();
        }));
}

// Asks the popup rather than m_Root, so the answer follows the popup's state and not whether the
// objects have been built.
bool PrivacyPopupDialog::Covers() const {
    const auto* popup = m_Runtime.GetSystem<Platform::PrivacyPopup>();
    return popup && popup->Current().has_value();
}

// The texts are read only when the dialog is built; a repeated Shown while it is up changes
// nothing but the cancel message's visibility.
void PrivacyPopupDialog::OnShown(const Dialog& dialog) {
    if (m_Root) {
        // The same dialog, now with its cancel message.
        if (m_Cancel) m_Cancel->GetGameObject().SetActive(dialog.cancelShown);
        return;
    }
    // What the game's fingers were doing ends under the dialog, without a click.
    if (auto* input = m_Runtime.GetSystem<Engine::InputSystem>()) input->CancelFingers();
    Build(dialog);
}

void PrivacyPopupDialog::Build(const Dialog& dialog) {
    Engine::Runtime& rt = m_Runtime;
    Engine::GameObject& root = rt.CreateGameObject(OBJECT_NAME);
    rt.DontDestroyOnLoad(root);  // it opens before the first scene and may stay through a scene change
    Engine::RectTransform::Require(root);
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.m_SortOrder = SORT_ORDER;
    canvas.m_ReferenceResolution = {1280, 720};  // as the game's own canvases
    canvas.m_MatchWidthOrHeight = 0.5f;

    // The panel and all its elements hang below the shade, and the shade below the root, so
    // destroying the root removes the whole dialog.
    Engine::GameObject& shade = rt.CreateGameObject("PrivacyPopupShade", &root);
    Engine::RectTransform::Require(shade).Stretch();
    shade.AddComponent<Engine::Image>().m_Color = Engine::Color(0, 0, 0, 0.6f);  // takes every press behind it

    const Engine::Color ink = Engine::Color::FromBytes(40, 40, 48);
    const Engine::Color link = Engine::Color::FromBytes(30, 90, 200);
    Engine::GameObject& panel = Element(rt, "PrivacyPopupPanel", shade, {0, 0}, {820, 520});
    panel.AddComponent<Engine::Image>().m_Color = Engine::Color(0.97f, 0.97f, 0.97f);
    Label(Element(rt, TITLE, panel, {0, 200}, {740, 70}), dialog.title, 44, ink).m_Bold = true;
    Label(Element(rt, TEXT, panel, {0, 85}, {740, 150}), dialog.description, 28, ink);
    // The links mirror each other about the centre: left to right puts privacy at -185 and terms
    // at 185, right to left swaps them. The centres are 370 apart and each button is 340 wide,
    // which leaves a gap of 30.
    const float first = RightToLeft() ? 185.f : -185.f;
    Engine::Button& privacy = MakeButton(rt, panel, PRIVACY_POLICY_BUTTON, dialog.privacyLabel, {first, -40}, {340, 60},
                                         Engine::Color(0.9f, 0.93f, 1.f), link, 26);
    Engine::Button& terms = MakeButton(rt, panel, TERMS_BUTTON, dialog.termsLabel, {-first, -40}, {340, 60},
                                       Engine::Color(0.9f, 0.93f, 1.f), link, 26);
    Engine::GameObject& cancel = Element(rt, CANCEL_MESSAGE, panel, {0, -110}, {740, 50});
    // Built even while hidden, so that a later Shown has only to switch the object on.
    m_Cancel = Label(cancel, dialog.cancelMessage, 24, Engine::Color::FromBytes(190, 40, 40));
    cancel.SetActive(dialog.cancelShown);
    Engine::Button& acknowledge = MakeButton(rt, panel, ACKNOWLEDGE_BUTTON, dialog.acknowledgeLabel, {0, -195},
                                             {400, 80}, Engine::Color(0.18f, 0.6f, 0.34f), Engine::Color::White(), 32);
    // From here on OnShown takes its update path instead of building a second dialog.
    m_Root = root;

    // Makes a click handler from a PrivacyPopup method. The handler keeps its own copy of the
    // method pointer, so it outlives this function, and it looks the popup up again at each press.
    auto pressed = [this](bool (Platform::PrivacyPopup::*press)()) {
        return [this, press] {
            if (auto* popup = m_Runtime.GetSystem<Platform::PrivacyPopup>()) (popup->*press)();
        };
    };
    m_Buttons.clear();
    m_Buttons.push_back(privacy.OnClick.Subscribe(pressed(&Platform::PrivacyPopup::OpenPrivacyPolicy)));
    m_Buttons.push_back(terms.OnClick.Subscribe(pressed(&Platform::PrivacyPopup::OpenTermsOfService)));
    m_Buttons.push_back(acknowledge.OnClick.Subscribe(pressed(&Platform::PrivacyPopup::Acknowledge)));
}

// Drops the click subscriptions before the buttons they belong to are destroyed. Clearing m_Root
// makes the next Shown build a new dialog with that dialog's texts. With nothing built, this does
// no harm: the lists and references are simply empty already.
void PrivacyPopupDialog::Remove() {
    m_Buttons.clear();
    if (Engine::GameObject* root = m_Root.Get()) m_Runtime.Destroy(*root);
    m_Root.Reset();
    m_Cancel.Reset();
}

}  // namespace Salon
