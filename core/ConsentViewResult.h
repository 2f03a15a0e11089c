#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ConsentState.h"

namespace Vestra::Privacy {

// The outcome of asking: the answered states, or an error text (and then no states).
class ConsentViewResult {
public:
    static ConsentViewResult FromStates(std::vector<ConsentState> states) {
        ConsentViewResult result;
        result.m_States = std::move(states);
        return result;
    }
    static ConsentViewResult FromError(std::string error) {
        ConsentViewResult result;
        result.m_Error = std::move(error);
        return result;
    }

    // Empty on success.
    const std::string& Error() const { return m_Error; }
    bool Succeeded() const { return m_Error.empty(); }
    // None when the result carries an error.
    const std::optional<std::vector<ConsentState>>& ConsentsStates() const { return m_States; }

private:
    ConsentViewResult() = default;
    std::string m_Error;
    std::optional<std::vector<ConsentState>> m_States;
};

}  // namespace Vestra::Privacy
