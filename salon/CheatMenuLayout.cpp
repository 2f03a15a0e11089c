/*
 * Builds the cheat menu's object tree in code: an inactive canvas root, a dark panel stretched
 * over it, and a column with the message line, the level selector and the buttons. Element places
 * a rectangle, Label puts text on one, and MakeButton combines the two. BuildCheatMenu hands the
 * created parts to the CheatMenuScroller and CheatMenuUI on the root, which work with them once
 * the root is activated.
 */
#include "salon/CheatMenuLayout.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedLabel.h"
#include "salon/CheatMenuScroller.h"
#include "salon/CheatMenuUI.h"
#include "salon/LevelDropdown.h"

namespace Tarvo::Tech {

namespace {
constexpr int kCheatMenuSortOrder = 1000;  // above every game canvas

// Anchor and pivot both sit at the top centre, so a position runs from the parent's top edge to
// the element's top edge, negative going down. An element at y -200 with height 120 ends at -320,
// which leaves 60 units before one at -380.
Engine::GameObject& Element(Engine::Runtime& rt, const std::string& name, Engine::GameObject& parent,
                            Engine::Vector2 position, Engine::Vector2 size) {
    Engine::GameObject& g = rt.CreateGameObject(name, &parent);
    Engine::RectTransform& rect = Engine::RectTransform::Require(g);
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.m_Pivot = {0.5f, 1};
    rect.m_AnchoredPosition = position;
    rect.m_SizeDelta = size;
    return g;
}

// A label showing the text of `key`, or nothing for no key.
Engine::Text& Label(Engine::Runtime& rt, Engine::GameObject& parent, const std::string& key) {
    Engine::GameObject& g = rt.CreateGameObject("Label", &parent);
    Engine::RectTransform::Require(g).Stretch();
    auto& label = g.AddComponent<Engine::Text>();
    label.m_FontSize = 40;
    label.m_Alignment = Engine::TextAlignment::MiddleCenter;
    if (key.empty()) Vestra::Localization::LocalizedLabel::ShowLiteral(label, "");
    else Vestra::Localization::LocalizedLabel::Show(label, key);
    return label;
}

Engine::Button& MakeButton(Engine::Runtime& rt, Engine::GameObject& parent, const std::string& name,
                           const std::string& key, Engine::Vector2 position, Engine::Vector2 size = {700, 120}) {
    Engine::GameObject& g = Element(rt, name, parent, position, size);
    g.AddComponent<Engine::Image>().m_Color = Engine::Color(0.93f, 0.93f, 0.93f);
    auto& button = g.AddComponent<Engine::Button>();
    Label(rt, g, key);
    return button;
}
}  // namespace

Engine::GameObject& BuildCheatMenu(Engine::Runtime& rt, Engine::GameObject* parent) {
    Engine::GameObject& root = rt.CreateGameObject("CheatMenu", parent);
    root.SetActive(false);  // the elements wire themselves up when the menu is first shown
    Engine::RectTransform::Require(root);
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.m_SortOrder = kCheatMenuSortOrder;

    Engine::GameObject& panel = rt.CreateGameObject("Panel", &root);
    Engine::RectTransform::Require(panel).Stretch();
    panel.AddComponent<Engine::Image>().m_Color = Engine::Color(0, 0, 0, 0.85f);  // takes every press behind it

    // One column, scaled to the window and scrolled by dragging when it is taller.
    auto& scroller = root.AddComponent<CheatMenuScroller>();
    // The column takes the size that the scroller fits to the window, so whatever is added must
    // stay inside it. The lowest button starts at -880 and ends at -1000, within the height of
    // 1040.
    Engine::GameObject& column = Element(rt, "Column", panel, {0, 0}, scroller.m_ContentSize);
    scroller.m_Canvas = canvas;
    scroller.m_Content = Engine::RectTransform::Require(column);

    // CheatMenuUI subscribes in OnEnable only to the references it finds set, so the root has to
    // stay inactive until the last one below is filled in.
    auto& ui = root.AddComponent<CheatMenuUI>();
    Engine::GameObject& message = Element(rt, "EventLogger", column, {0, -40}, {1000, 120});
    ui.m_EventLogger = Label(rt, message, "");
    ui.m_EventLogger->m_Color = Engine::Color::White();

    Engine::GameObject& dropdownObject = Element(rt, "LevelDropdown", column, {0, -200}, {1000, 120});
    auto& dropdown = dropdownObject.AddComponent<LevelDropdown>();
    // This entry stands alone until CheatMenuUI::Start adds the level names; Start reads it back
    // and keeps it at index 0 as the choice of no level.
    dropdown.m_Options = {"None"};
    dropdown.m_FirstOptionKey = "cheat_level_none";
    dropdown.m_CaptionText = Label(rt, dropdownObject, dropdown.m_FirstOptionKey);
    dropdown.m_CaptionText->m_Color = Engine::Color::White();
    // Centred on -440 and 440 with a width of 120, the two buttons end 500 units from the middle,
    // flush with the edges of the 1000 wide selector.
    dropdown.m_PreviousButton = MakeButton(rt, dropdownObject, "Previous", "cheat_previous", {-440, 0}, {120, 120});
    dropdown.m_NextButton = MakeButton(rt, dropdownObject, "Next", "cheat_next", {440, 0}, {120, 120});
    ui.m_LevelDropdown = dropdown;

    ui.m_OverrideButton = MakeButton(rt, column, "OverrideLevel", "cheat_override_level", {0, -380});
    ui.m_ResetButton = MakeButton(rt, column, "ResetOverrideLevel", "cheat_reset_override", {0, -540});
    ui.m_ClearButton = MakeButton(rt, column, "ClearPreferences", "cheat_clear_preferences", {0, -700});
    // CheatMenuSystem subscribes to this click; CheatMenuUI just holds the reference for it.
    ui.m_CloseButton = MakeButton(rt, column, "Close", "cheat_close", {0, -880});
    return root;
}

}  // namespace Tarvo::Tech
