#pragma once
#include <optional>

namespace Platform {

// How the desktop answers the consent dialog: at once as granted or denied, or by showing it.
struct ConsentPromptSettings {
    enum class Answer { Granted, Denied, Ask };

    // Unset: the front-end's choice (a window with a person at it asks; everything else grants).
    std::optional<Answer> answer{};

    Answer AnswerOr(Answer fallback) const { return answer.value_or(fallback); }
};

}  // namespace Platform
