#include "privacy/PrivacyPolicyView.h"

#include <nlohmann/json.hpp>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "platform/ConsentPromptSettings.h"
#include "privacy/ConsentDialog.h"

namespace Vestra::Privacy {

namespace {

using Answer = Platform::ConsentPromptSettings::Answer;

std::vector<ConsentState> Answered(std::vector<ConsentState> states, ConsentStatus status) {
    for (ConsentState& state : states) state.ConsentStatus = status;
    return states;
}

const char* AnswerName(Answer answer) {
    switch (answer) {
        case Answer::Granted: return "granted";
        case Answer::Denied: return "denied";
        case Answer::Ask: break;
    }
    return "ask";
}

nlohmann::json TypeNames(const std::vector<ConsentState>& states) {
    nlohmann::json names = nlohmann::json::array();
    for (const ConsentState& state : states) names.push_back(ToString(state.ConsentType));
    return names;
}

}  // namespace

void PrivacyPolicyView::Show(const std::vector<ConsentState>& states, ShowCallback done) {
    if (m_Showing) {
        done(ConsentViewResult::FromError(BUSY_ERROR));
        return;
    }
    Engine::Runtime* runtime = Engine::Runtime::Current();
    auto* settings = runtime ? runtime->TryGetPerRun<Platform::ConsentPromptSettings>() : nullptr;
    // Without a person at a window nobody could answer, so unset means granted.
    const Answer answer = settings ? settings->AnswerOr(Answer::Granted) : Answer::Granted;
    Engine::EventJournal::Note("consent_dialog", [&] {
        return nlohmann::json{{"types", TypeNames(states)}, {"answer", AnswerName(answer)}};
    });
    if (answer != Answer::Ask || !runtime) {
        const ConsentStatus status = answer == Answer::Denied ? ConsentStatus::Denied : ConsentStatus::Granted;
        done(ConsentViewResult::FromStates(Answered(states, status)));
        return;
    }
    m_Showing = true;
    // The service keeps this view until the answer; the dialog only needs what to answer with.
    ConsentDialog::Show(*runtime, [states, done = std::move(done)](ConsentStatus status) {
        Engine::EventJournal::Note("consent_dialog_answer", [&] {
            return nlohmann::json{{"types", TypeNames(states)}, {"status", ToString(status)}};
        });
        done(ConsentViewResult::FromStates(Answered(states, status)));
    });
}

}  // namespace Vestra::Privacy
