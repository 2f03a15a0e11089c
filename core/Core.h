#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Config.h"
#include "core/CoreService.h"
#include "core/FileDownloader.h"
#include "core/FileUtility.h"
#include "core/NativeProxyRegistry.h"
#include "core/ServiceDescriptor.h"
#include "core/ServiceIdentifyingTypeAttribute.h"
#include "core/ServiceInitializationConfigurationAttribute.h"
#include "core/TypeNames.h"
#include "core/TypeRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/System.h"

namespace Engine {
class Runtime;
}

namespace Vestra {

class Core;

namespace Detail {

// One installed service: how to make it, what it is registered by, and how its start went.
struct ServiceEntry {
    enum class State { Installed, Created, Initializing, Initialized, Failed, Deinitialized };
    struct Key {
        std::type_index type;
        std::string name;
        void* (*upcast)(void*);  // from the class's pointer to this key's
    };

    ServiceDescriptor descriptor;
    std::vector<Key> keys;  // the class first, then its identifying types
    std::function<void(Core&, ServiceEntry&)> create;
    std::shared_ptr<void> owner;
    void* object = nullptr;  // the class's pointer
    CoreService* sync = nullptr;
    AsyncCoreService* async = nullptr;
    State state = State::Installed;
    std::string error;
};

}  // namespace Detail

// Chained after Core::Install<T>() to describe the service.
template <typename T>
class ServiceInstaller {
public:
    explicit ServiceInstaller(Detail::ServiceEntry& entry) : m_Entry(entry) {}

    // Another interface the service is looked up by.
    template <typename I>
    ServiceInstaller& As() {
        static_assert(std::is_base_of_v<I, T>, "a service is registered only by its own bases");
        for (auto& key : m_Entry.keys)
            if (key.type == std::type_index(typeid(I))) return *this;
        m_Entry.keys.push_back({std::type_index(typeid(I)), FullTypeName<I>(),
                                [](void* p) -> void* { return static_cast<I*>(static_cast<T*>(p)); }});
        m_Entry.descriptor.identifyingTypeNames.push_back(FullTypeName<I>());
        return *this;
    }
    template <typename U>
    ServiceInstaller& Requires() {
        m_Entry.descriptor.requiredServices.push_back({std::type_index(typeid(U)), FullTypeName<U>()});
        return *this;
    }
    ServiceInstaller& Requires(std::string typeName) {
        m_Entry.descriptor.requiredServices.push_back({std::nullopt, std::move(typeName)});
        return *this;
    }
    template <typename U>
    ServiceInstaller& InitializeAfter() {
        m_Entry.descriptor.initializeAfterServices.push_back({std::type_index(typeid(U)), FullTypeName<U>()});
        return *this;
    }
    ServiceInstaller& InitializeAfter(std::string typeName) {
        m_Entry.descriptor.initializeAfterServices.push_back({std::nullopt, std::move(typeName)});
        return *this;
    }
    ServiceInstaller& FailCoreInitializationOnServiceInitializationFail(bool fail = true) {
        m_Entry.descriptor.initialization.FailCoreInitializationOnServiceInitializationFail = fail;
        return *this;
    }
    // How to make the service; by default T(Core&) or T().
    ServiceInstaller& Factory(std::function<std::unique_ptr<T>(Core&)> factory) {
        m_Entry.create = [factory = std::move(factory)](Core& core, Detail::ServiceEntry& entry) {
            Adopt(entry, factory(core));
        };
        return *this;
    }

    static void Adopt(Detail::ServiceEntry& entry, std::unique_ptr<T> made) {
        if (!made) return;
        entry.object = made.get();
        if constexpr (std::is_base_of_v<CoreService, T>)
            entry.sync = made.get();
        else
            entry.async = made.get();
        entry.owner = std::shared_ptr<T>(std::move(made));
    }

private:
    Detail::ServiceEntry& m_Entry;
};

// The publisher modules' service registry, with the framework parts they share: configuration,
// types, native proxies, files and downloads. Add it to the runtime, install the modules, then
// Initialize(): each installed service is created once and started in dependency order (required
// and initialise-after services first, otherwise in install order), and stopped in reverse order
// when the framework ends (Deinitialize, or the runtime shutting down).
// GetService answers none for a module that is not installed or whose start failed.
class Core : public ::Engine::System {
public:
    static constexpr const char* HOST_OBJECT_NAME = "VestraCore";

    explicit Core(::Engine::Runtime& runtime);
    ~Core() override;

    // The running runtime's Core, or none.
    static Core* Current();
    template <typename T>
    static T* GetService() {
        Core* core = Current();
        return core ? core->FindService<T>() : nullptr;
    }
    static bool IsInitialized() {
        Core* core = Current();
        return core && core->Initialized();
    }

    template <typename T>
    T* FindService() const {
        std::lock_guard lock(m_LookupMutex);
        auto it = m_Lookup.find(std::type_index(typeid(T)));
        return it == m_Lookup.end() ? nullptr : static_cast<T*>(it->second);
    }
    bool Initialized() const { return m_State == StartState::Initialized; }

    // Installs T, registered by its class and its carried ServiceIdentifyingType. Only before Initialize().
    template <typename T>
    ServiceInstaller<T> Install() {
        static_assert(std::is_base_of_v<CoreService, T> != std::is_base_of_v<AsyncCoreService, T>,
                      "a service derives from exactly one of CoreService and AsyncCoreService");
        auto [entry, added] = AddEntry(std::type_index(typeid(T)), FullTypeName<T>());
        ServiceInstaller<T> installer(entry);
        if (!added) return installer;
        entry.keys.push_back({std::type_index(typeid(T)), FullTypeName<T>(), [](void* p) { return p; }});
        if constexpr (ServiceIdentifyingTypeAttribute<T>::IsDeclared)
            installer.template As<ServiceIdentifyingTypeOf<T>>();
        entry.descriptor.initialization = ServiceInitializationConfigurationAttribute<T>::Value;
        if constexpr (std::is_constructible_v<T, Core&>)
            installer.Factory([](Core& core) { return std::make_unique<T>(core); });
        else if constexpr (std::is_default_constructible_v<T>)
            installer.Factory([](Core&) { return std::make_unique<T>(); });
        return installer;
    }

    // Starts the installed services; `done` hears whether the start succeeded. Once only.
    void Initialize(std::function<void(bool success)> done = {});
    // Stops the started services in reverse order; GetService answers none afterwards.
    void Deinitialize();

    // The start order of the last Initialize(), by class name.
    std::vector<std::string> StartOrder() const;
    // Why a service did not start; empty when it did or is unknown.
    std::string ServiceError(const std::string& typeName) const;

    Config& GetConfig() { return m_Config; }
    TypeRegistry& Types() { return m_Types; }
    NativeProxyRegistry& NativeProxies() { return m_NativeProxies; }
    const IO::FileUtility& Files() const { return m_Files; }
    IO::FileDownloader& Downloader() { return m_Downloader; }
    ::Engine::Runtime& GetRuntime() const { return m_Runtime; }

    ::Engine::Event<> InitializationSucceeded;
    ::Engine::Event<const std::string&> InitializationFailed;  // why
    ::Engine::Event<> WillDeinitialize;

private:
    enum class StartState { NotStarted, Starting, Initialized, Failed, Deinitialized };
    using Entry = Detail::ServiceEntry;

    // The entry and whether it is new (installing twice describes the same service).
    std::pair<Entry&, bool> AddEntry(std::type_index type, const std::string& name);
    std::vector<size_t> ResolveOrder();
    int FindEntry(const ServiceReference& reference) const;
    void CreateAll();
    void InitializeNext();
    void OnAsyncInitialized(size_t index, bool success);
    bool Fail(Entry& entry, const std::string& why);  // true when the whole start fails
    void FinishStart(bool success, const std::string& why);
    void Publish(const Entry& entry);
    void Unpublish(const Entry& entry);
    void StopStarted();
    void CreateHost();

    ::Engine::Runtime& m_Runtime;
    Config m_Config;
    TypeRegistry m_Types;
    NativeProxyRegistry m_NativeProxies;
    IO::FileUtility m_Files;
    IO::FileDownloader m_Downloader;

    std::vector<std::unique_ptr<Entry>> m_Entries;  // install order
    std::vector<size_t> m_Order;
    size_t m_Next = 0;
    bool m_InStartLoop = false;
    std::thread::id m_MainThread;
    StartState m_State = StartState::NotStarted;
    std::function<void(bool)> m_Done;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);  // late callbacks check it

    mutable std::mutex m_LookupMutex;  // services may be looked up from any thread
    std::unordered_map<std::type_index, void*> m_Lookup;
};

}  // namespace Vestra
