#pragma once

namespace Engine {
class GameObject;
class Runtime;
}  // namespace Engine

namespace Tarvo::Tech {

// The cheat menu's canvas built from engine UI elements: a message line, the level drop-down
// and the override, reset, clear and close buttons, wired to a CheatMenuUI on the canvas, in
// a column that a CheatMenuScroller fits to the window. The menu comes back hidden.
Engine::GameObject& BuildCheatMenu(Engine::Runtime& runtime, Engine::GameObject* parent);

}  // namespace Tarvo::Tech
