#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "logging/CategoryConfig.h"
#include "logging/ILoggerOutput.h"
#include "logging/ILoggerOutputConfig.h"
#include "logging/ILoggerOutputConfigLoader.h"
#include "logging/LoggerTypes.h"
#include "logging/MessageArgs.h"
#include "logging/MessageBuilder.h"
#include "logging/MessageCategories.h"

namespace Vestra::FilteredLogger {

// Sends each message to every output whose filter (severity mask and category rows) accepts it.
// Delivering may run on any thread at once: the outputs are an immutable snapshot, replaced as
// a whole by AddConfig/RemoveConfig; a lock guards only the swap and the copy of its pointer,
// never an output's work, so outputs and builders may log themselves.
class Logger {
public:
    static constexpr uint32_t DefaultPriority = 0;
    using ConfigPtr = std::shared_ptr<const ILoggerOutputConfig>;

    // One output: its configuration (read once), the output, and the category rows with the
    // most specific first and without repeated names.
    struct OutputConfiguration {
        ConfigPtr config;
        std::shared_ptr<ILoggerOutput> output;
        std::vector<CategoryConfig> sortedCategories;
        Severity typeFilter = kAnySeverity;
        bool disablesBuiltInOutput = false;
        std::string outputProviderType;
    };
    using EntryPtr = std::shared_ptr<const OutputConfiguration>;

    // Starts with the built-in output only; nothing outside the logger is called yet.
    explicit Logger(LoggerTypes types = {});
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Creates the types' loaders and adds their configurations. Only the first call does anything.
    void LoadConfigurations();

    void AddConfig(ConfigPtr config);
    void RemoveConfig(const ConfigPtr& config);

    // Against the default output configuration (yes while there is none).
    bool CanDisplayLog(uint32_t priority, Severity severity, MessageCategories& categories) const;
    // Against the entry of that configuration (yes when it has none).
    bool CanDisplayLog(const ILoggerOutputConfig& config, uint32_t priority, Severity severity,
                       MessageCategories& categories) const;

    void Log(Severity severity, uint32_t priority, std::string_view message, MessageCategories categories,
             const ::Engine::GameObject* context = nullptr);
    // The builder runs once for each output that accepts the message, and never when none does.
    void Log(Severity severity, uint32_t priority, MessageBuilder builder, MessageCategories categories,
             const ::Engine::GameObject* context = nullptr);
    void LogFormat(Severity severity, uint32_t priority, const MessageArgs& args, MessageCategories categories,
                   const ::Engine::GameObject* context = nullptr);

    bool AutogenerateCategories() const { return m_Autogenerate.load(std::memory_order_relaxed); }
    void SetAutogenerateCategories(bool on) { m_Autogenerate.store(on, std::memory_order_relaxed); }

    std::vector<EntryPtr> OutputConfigurations() const;
    // The first entry that disables the built-in output, else the built-in entry; null until
    // the first configuration is added or removed.
    EntryPtr DefaultOutputConfiguration() const;
    const EntryPtr& BuiltInOutputConfiguration() const { return m_BuiltIn; }

private:
    struct Entries {
        std::vector<EntryPtr> list;
        EntryPtr defaultEntry;
    };
    // A message about a configuration, written once the entries are updated.
    struct Notice {
        Severity severity;
        std::function<std::string()> text;
    };

    std::shared_ptr<const Entries> Current() const;
    void Publish(std::vector<EntryPtr> list);
    EntryPtr Process(const ConfigPtr& config, const Entries& current, std::vector<Notice>& notices) const;
    bool Accepts(const OutputConfiguration* entry, uint32_t priority, Severity severity,
                 MessageCategories& categories) const;
    template <typename Text>
    void Deliver(Severity severity, uint32_t priority, MessageCategories& categories,
                 const ::Engine::GameObject* context, const Text& text);
    void WriteNotices(std::vector<Notice>& notices);
    void OnLoaderChanged(const ConfigPtr& newConfig, const ConfigPtr& oldConfig);

    LoggerTypes m_Types;
    EntryPtr m_BuiltIn;
    mutable std::mutex m_EntriesMutex;  // the snapshot pointer only
    std::shared_ptr<const Entries> m_Entries;
    std::mutex m_ChangeMutex;  // one change at a time
    std::atomic<bool> m_Autogenerate{false};
    std::atomic<bool> m_Loaded{false};
    std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> m_Loaders;
    std::vector<::Engine::Subscription> m_LoaderSubscriptions;  // last: dropped first
};

}  // namespace Vestra::FilteredLogger
