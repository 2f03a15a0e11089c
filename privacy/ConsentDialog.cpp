/*
 * Builds the consent dialog as a tree of UI objects and reports the button pressed. Show creates
 * the canvas, shade, box and buttons, then puts the dialog component on the root and subscribes it
 * to both clicks. Either click leads to Answer, which takes the dialog down before it calls back.
 */
#include "privacy/ConsentDialog.h"

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vestra::Privacy {

namespace {

constexpr const char* kTitle = "Your privacy";
constexpr const char* kBody =
    "We use your data to run the game, to measure how it is played and to show adverts. "
    "Do you accept our Privacy Policy and Terms of Service?";

Engine::GameObject& Element(Engine::Runtime& rt, const char* name, Engine::GameObject& parent,
                            Engine::Vector2 position, Engine::Vector2 size) {
    Engine::GameObject& g = rt.CreateGameObject(name, &parent);
    Engine::RectTransform& rect = Engine::RectTransform::Require(g);
    rect.m_AnchoredPosition = position;
    rect.m_SizeDelta = size;
    return g;
}

// The label fills `parent`, so the parent's size and place decide where the centred text appears.
Engine::Text& Label(Engine::Runtime& rt, Engine::GameObject& parent, const char* text, int size) {
    Engine::GameObject& g = rt.CreateGameObject("Label", &parent);
    Engine::RectTransform::Require(g).Stretch();
    auto& label = g.AddComponent<Engine::Text>();
    label.m_Text = text;
    label.m_FontSize = size;
    label.m_Alignment = Engine::TextAlignment::MiddleCenter;
    return label;
}

// The two buttons differ in name, text, `x` and colour. At 260 wide and with `x` at -150 and 150,
// they leave 300 - 260 = 40 units between them.
Engine::Button& MakeButton(Engine::Runtime& rt, Engine::GameObject& parent, const char* name, const char* text,
                           float x, Engine::Color color) {
    Engine::GameObject& g = Element(rt, name, parent, {x, -140}, {260, 80});
    g.AddComponent<Engine::Image>().m_Color = color;
    auto& button = g.AddComponent<Engine::Button>();
    Label(rt, g, text, 32).m_Color = Engine::Color::White();
    return button;
}

}  // namespace

ConsentDialog& ConsentDialog::Show(Engine::Runtime& rt, AnswerCallback answered) {
    Engine::GameObject& root = rt.CreateGameObject(OBJECT_NAME);
    rt.DontDestroyOnLoad(root);  // it may open before the first scene and stay through a scene change
    Engine::RectTransform::Require(root);
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.m_SortOrder = SORT_ORDER;
    canvas.m_ReferenceResolution = {1280, 720};  // as the game's own canvases
    canvas.m_MatchWidthOrHeight = 0.5f;

    Engine::GameObject& shade = rt.CreateGameObject("Shade", &root);
    Engine::RectTransform::Require(shade).Stretch();
    shade.AddComponent<Engine::Image>().m_Color = Engine::Color(0, 0, 0, 0.6f);  // takes every press behind it

    Engine::GameObject& box = Element(rt, "Box", shade, {0, 0}, {760, 440});
    box.AddComponent<Engine::Image>().m_Color = Engine::Color(0.97f, 0.97f, 0.97f);
    Label(rt, Element(rt, "Title", box, {0, 160}, {680, 70}), kTitle, 44).m_Bold = true;
    Label(rt, Element(rt, "Text", box, {0, 30}, {680, 150}), kBody, 26);
    Engine::Button& accept = MakeButton(rt, box, ACCEPT_BUTTON, "Accept", 150, Engine::Color(0.18f, 0.6f, 0.34f));
    Engine::Button& decline = MakeButton(rt, box, DECLINE_BUTTON, "Decline", -150, Engine::Color(0.5f, 0.5f, 0.5f));

    // The component goes on the root, above all the other objects, so that Answer can remove the
    // whole dialog by destroying its own object.
    auto& dialog = root.AddComponent<ConsentDialog>();
    dialog.m_Answered = std::move(answered);
    // The handlers hold a reference they can test, not a bare pointer: a click that comes after
    // the dialog is gone does nothing.
    Engine::Ref<ConsentDialog> self = dialog;
    dialog.m_AcceptClicked = accept.OnClick.Subscribe([self] {
        if (self) self->Answer(ConsentStatus::Granted);
    });
    dialog.m_DeclineClicked = decline.OnClick.Subscribe([self] {
        if (self) self->Answer(ConsentStatus::Denied);
    });
    return dialog;
}

void ConsentDialog::Answer(ConsentStatus status) {
    // An empty callback marks the dialog as answered, so a second click is ignored. Show therefore
    // needs a real callback: with an empty one a press returns here and the dialog stays open.
    if (!m_Answered) return;
    AnswerCallback answered = std::move(m_Answered);
    // A moved-from std::function is in an unspecified state; the explicit null makes the test
    // above reliable.
    m_Answered = nullptr;
    m_AcceptClicked.Unsubscribe();
    m_DeclineClicked.Unsubscribe();
    GetGameObject().GetRuntime().Destroy(GetGameObject());
    // Called last, from the local copy, with no member used after it: the callback may open
    // another dialog.
    answered(status);
}

}  // namespace Vestra::Privacy
