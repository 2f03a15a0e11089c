/*
 * Links ThreadUtility to the engine loop, so construct it on the main thread.
 */
#include "core/MainThreadDispatcher.h"

#include "core/ThreadUtility.h"

namespace Vestra {

MainThreadDispatcher::MainThreadDispatcher() { ThreadUtility::SetMainThreadId(); }

void MainThreadDispatcher::OnInput(::Engine::Runtime&) { ThreadUtility::InvokeAwaitingCallbacks(); }

}  // namespace Vestra
