#pragma once
#include "engine/http/HttpProgress.h"
#include "engine/http/HttpResponse.h"

#include <memory>

namespace Engine {

class HttpTaskState;

// Handle to one asynchronous request; copies share the same transfer. Stays valid after the
// client is gone (the client cancels it then). An empty handle reads as done with error Other.
class HttpTask {
public:
    HttpTask() = default;
    explicit HttpTask(std::shared_ptr<HttpTaskState> state) : m_State(std::move(state)) {}

    bool IsValid() const { return m_State != nullptr; }
    bool IsDone() const;
    HttpProgress Progress() const;
    // Stops the transfer within a poll interruption; the result becomes error Cancelled unless
    // it had already completed. A download's file is left as it was.
    void Cancel();
    void Wait() const;
    // False when the time ran out first.
    bool WaitFor(double seconds) const;
    // Waits for completion, then returns the response (unchanged from then on).
    const HttpResponse& Result() const;

private:
    std::shared_ptr<HttpTaskState> m_State;
};

}  // namespace Engine
