#include "engine/services/PlatformBridge.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

void PlatformBridge::RegisterStatic(std::string className, std::string methodName, PlatformMethod method) {
    std::lock_guard lock(m_Mutex);
    m_Statics[{std::move(className), std::move(methodName)}] = std::move(method);
}

std::optional<std::string> PlatformBridge::CallStatic(const std::string& className, const std::string& methodName,
                                                      const PlatformArgs& args) {
    PlatformMethod method;
    {
        std::lock_guard lock(m_Mutex);
        auto it = m_Statics.find({className, methodName});
        if (it != m_Statics.end()) method = it->second;  // a copy: the stand-in may register others
    }
    // An empty function registered by mistake also lands here; calling it would throw.
    if (!method) {
        Log::Warning("platform call {}.{}: no desktop stand-in for this class and method", className, methodName);
        return std::nullopt;
    }
    return method(args);
}

void PlatformBridge::RegisterInstanceClass(std::string className, Factory factory) {
    std::lock_guard lock(m_Mutex);
    m_Factories[std::move(className)] = std::move(factory);
}

int PlatformBridge::CreateInstance(const std::string& className, const PlatformArgs& args) {
    Factory factory;
    {
        std::lock_guard lock(m_Mutex);
        auto it = m_Factories.find(className);
        if (it != m_Factories.end()) factory = it->second;
    }
    if (!factory) {
        Log::Warning("platform object of class {}: no desktop stand-in for this class", className);
        return 0;
    }
    // The factory runs before the lock is taken, because the mutex is not recursive and a factory
    // that registers something would deadlock.
    auto object = std::make_shared<const PlatformInstance>(factory(args));
    std::lock_guard lock(m_Mutex);
    // Handles count up from 1 and are not reused, so a stale handle finds nothing instead of
    // another object.
    const int handle = m_NextHandle++;
    m_Instances[handle] = {className, std::move(object)};
    return handle;
}

std::optional<std::string> PlatformBridge::CallInstance(int handle, const std::string& methodName,
                                                        const PlatformArgs& args) {
    // The copied shared_ptr keeps the object alive if another thread destroys the handle during
    // the call; the method pointer below points into that object.
    Instance instance;
    {
        std::lock_guard lock(m_Mutex);
        auto it = m_Instances.find(handle);
        if (it != m_Instances.end()) instance = it->second;
    }
    if (!instance.object) {
        Log::Warning("platform call {} on object {}: no such object", methodName, handle);
        return std::nullopt;
    }
    const PlatformMethod* method = instance.object->Find(methodName);
    if (!method) {
        Log::Warning("platform call {}.{} on object {}: the stand-in has no such method", instance.className,
                     methodName, handle);
        return std::nullopt;
    }
    return (*method)(args);
}

void PlatformBridge::DestroyInstance(int handle) {
    // Declared before the lock so that it is destroyed after it.
    std::shared_ptr<const PlatformInstance> released;  // its captures are freed outside the lock
    std::lock_guard lock(m_Mutex);
    auto it = m_Instances.find(handle);
    if (it == m_Instances.end()) return;
    released = std::move(it->second.object);
    m_Instances.erase(it);
}

size_t PlatformBridge::InstanceCount() const {
    std::lock_guard lock(m_Mutex);
    return m_Instances.size();
}

void PlatformBridge::SendMessageFromPlatform(std::string objectName, std::string method, std::string argument) {
    m_Runtime.SendMessageToObject(std::move(objectName), std::move(method), std::move(argument));
}

}  // namespace Engine
