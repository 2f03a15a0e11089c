#pragma once
#include <functional>

#include "core/ConsentStatus.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Engine {
class Runtime;
}

namespace Vestra::Privacy {

// A plain consent dialog drawn with the engine's UI elements: a short text, "Accept" and
// "Decline". It covers the screen (presses do not reach the game behind it), survives scene
// loads, answers once and then removes itself.
class ConsentDialog : public ::Engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "ConsentDialog";
    static constexpr const char* ACCEPT_BUTTON = "ConsentAccept";
    static constexpr const char* DECLINE_BUTTON = "ConsentDecline";
    static constexpr int SORT_ORDER = 900;  // above the game's canvases, below the cheat menu

    using AnswerCallback = std::function<void(ConsentStatus)>;

    // Builds the dialog at the top of the running scene; `answered` hears Granted or Denied.
    static ConsentDialog& Show(::Engine::Runtime& runtime, AnswerCallback answered);

private:
    void Answer(ConsentStatus status);

    AnswerCallback m_Answered;
    ::Engine::Subscription m_AcceptClicked;
    ::Engine::Subscription m_DeclineClicked;
};

}  // namespace Vestra::Privacy
