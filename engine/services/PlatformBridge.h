#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/System.h"

namespace Engine {

class Runtime;

using PlatformArgs = std::vector<std::string>;
using PlatformMethod = std::function<std::string(const PlatformArgs& args)>;

// One object made by a stand-in class: its methods by name. State lives in what they capture.
class PlatformInstance {
public:
    PlatformInstance& Method(std::string name, PlatformMethod method) {
        m_Methods[std::move(name)] = std::move(method);
        return *this;
    }
    const PlatformMethod* Find(const std::string& name) const {
        auto it = m_Methods.find(name);
        return it == m_Methods.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<std::string, PlatformMethod> m_Methods;
};

// Calls the game makes into the phone's platform classes, by class and method name, answered
// on the desktop by registered stand-ins. Stand-ins that act as listeners answer later, from
// any thread, with SendMessageFromPlatform. Every member may be called from any thread; the
// stand-ins themselves run on the caller's thread, outside the bridge's lock.
class PlatformBridge : public System {
public:
    using Factory = std::function<PlatformInstance(const PlatformArgs& args)>;

    explicit PlatformBridge(Runtime& runtime) : m_Runtime(runtime) {}

    void RegisterStatic(std::string className, std::string methodName, PlatformMethod method);
    // The stand-in's answer; nullopt, with a warning naming both, when there is none.
    std::optional<std::string> CallStatic(const std::string& className, const std::string& methodName,
                                          const PlatformArgs& args = {});

    void RegisterInstanceClass(std::string className, Factory factory);
    // A handle above zero, or 0 with a warning when the class has no stand-in.
    int CreateInstance(const std::string& className, const PlatformArgs& args = {});
    std::optional<std::string> CallInstance(int handle, const std::string& methodName, const PlatformArgs& args = {});
    void DestroyInstance(int handle);
    size_t InstanceCount() const;

    // Delivered to the named object's message handlers on the main thread at the next frame.
    void SendMessageFromPlatform(std::string objectName, std::string method, std::string argument = {});

private:
    struct Instance {
        std::string className;
        std::shared_ptr<const PlatformInstance> object;
    };

    Runtime& m_Runtime;
    mutable std::mutex m_Mutex;
    std::map<std::pair<std::string, std::string>, PlatformMethod> m_Statics;
    std::unordered_map<std::string, Factory> m_Factories;
    std::unordered_map<int, Instance> m_Instances;
    int m_NextHandle = 1;
};

}  // namespace Engine
