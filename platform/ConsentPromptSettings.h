#pragma once
#include <optional>

namespace Platform {

// Who answers the privacy popup on the desktop. The popup can only be acknowledged:
//   Granted  the player acknowledges it at once, before it is drawn (headless runs by default)
//   Ask      it waits for a press on its acknowledge button (a window with a person at it)
//   Denied   the player backs out of it: it shows the cancel message at once and waits, so nothing
//            is granted until something acknowledges it (a scenario step, a test)
struct ConsentPromptSettings {
    enum class Answer { Granted, Denied, Ask };

    // Unset: the front-end's choice (a window with a person at it asks; everything else grants).
    std::optional<Answer> answer{};

    Answer AnswerOr(Answer fallback) const { return answer.value_or(fallback); }
};

}  // namespace Platform
