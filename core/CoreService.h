#pragma once
#include <functional>

namespace Vestra {

// A framework service started synchronously: Initialize() failing (throwing) is a failed start.
class CoreService {
public:
    virtual ~CoreService() = default;
    virtual void Initialize() {}
    virtual void Deinitialize() {}
};

// A framework service whose start or stop completes later. The callback is called exactly once,
// on any thread; the registry takes it back to the main thread.
class AsyncCoreService {
public:
    using Completion = std::function<void(bool success)>;

    virtual ~AsyncCoreService() = default;
    virtual void Initialize(Completion callback) { callback(true); }
    virtual void Deinitialize(Completion callback) { callback(true); }
};

}  // namespace Vestra
