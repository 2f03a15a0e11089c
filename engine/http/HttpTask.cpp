/*
 * Forwards each call on a handle to the shared HttpTaskState after testing for an empty handle.
 * Without a state the handle counts as finished: waits return at once, Cancel does nothing and
 * Result gives a fixed error response.
 */
#include "engine/http/HttpTask.h"

#include "engine/http/HttpTaskState.h"

namespace Engine {

namespace {
const HttpResponse& EmptyHandleResponse() {
    // Result hands out a reference, so this response must outlive the call; it is built once, on
    // first use.
    static const HttpResponse response = [] {
        HttpResponse r;
        r.error = HttpError::Other;
        r.errorMessage = "HttpTask: empty handle (no request was sent)";
        return r;
    }();
    return response;
}
}  // namespace

bool HttpTask::IsDone() const {
    return !m_State || m_State->IsDone();
}

HttpProgress HttpTask::Progress() const {
    return m_State ? m_State->Progress() : HttpProgress{};
}

void HttpTask::Cancel() {
    if (m_State) m_State->Cancel();
}

void HttpTask::Wait() const {
    if (m_State) m_State->Wait();
}

bool HttpTask::WaitFor(double seconds) const {
    return !m_State || m_State->WaitFor(seconds);
}

const HttpResponse& HttpTask::Result() const {
    if (!m_State) return EmptyHandleResponse();
    m_State->Wait();
    return m_State->Response();
}

}  // namespace Engine
