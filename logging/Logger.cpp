/*
 * Decides which outputs get a message and keeps the list of loaded configurations. The list lives
 * in an immutable snapshot: a logging call takes the current one with Current and walks it in
 * Deliver, asking Accepts for each entry and making the text only when the answer is yes.
 * AddConfig and RemoveConfig copy the list, change the copy and swap it in with Publish.
 * m_ChangeMutex makes such changes take turns, while m_EntriesMutex is held only to copy or swap
 * the pointer, so logging does not wait for a configuration to be processed. LoadConfigurations
 * runs once and then follows the loaders' change events.
 */
#include "logging/Logger.h"

#include <algorithm>
#include <exception>

#include "logging/DefaultOutputConfig.h"

namespace Vestra::FilteredLogger {

namespace {

// "Vestra" counts 1 and "Vestra.Privacy" 2; an empty category also counts 1.
size_t PartCount(const std::string& category) { return 1 + std::count(category.begin(), category.end(), '.'); }

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string DuplicateCategoriesText(const std::string& configTypeName, const std::vector<std::string>& duplicated) {
    std::string text = "Output config '" + configTypeName + "' contains duplicate categories:\n";
    for (const auto& name : duplicated) text += name + "\n";
    text +=
        "First found category will be used and duplicates will be removed. Remove duplicates from config to get "
        "rid of this warning.";
    return text;
}

}  // namespace

Logger::Logger(LoggerTypes types) : m_Types(std::move(types)) {
    // Dropped unread: no output exists yet that could write them.
    std::vector<Notice> unused;
    m_BuiltIn = Process(std::make_shared<DefaultOutputConfig>(), Entries{}, unused);
    auto entries = std::make_shared<Entries>();
    if (m_BuiltIn) entries->list.push_back(m_BuiltIn);
    m_Entries = std::move(entries);
}

Logger::~Logger() = default;

std::shared_ptr<const Logger::Entries> Logger::Current() const {
    std::lock_guard lock(m_EntriesMutex);
    return m_Entries;
}

void Logger::Publish(std::vector<EntryPtr> list) {
    auto entries = std::make_shared<Entries>();
    auto disabling = std::find_if(list.begin(), list.end(), [](const EntryPtr& e) { return e->disablesBuiltInOutput; });
    // With no disabling entry in the list, the built-in entry is the default that CanDisplayLog
    // asks.
    entries->defaultEntry = disabling != list.end() ? *disabling : m_BuiltIn;
    entries->list = std::move(list);
    std::shared_ptr<const Entries> published = std::move(entries);
    std::lock_guard lock(m_EntriesMutex);
    m_Entries.swap(published);  // the old snapshot goes after the unlock, or with its last reader
}

Logger::EntryPtr Logger::Process(const ConfigPtr& config, const Entries& current, std::vector<Notice>& notices) const {
    // Same object, not same content: two configs with equal rows both load.
    for (const auto& e : current.list) {
        if (e->config == config) {
            notices.push_back(
                {Severity::Warning, [] { return std::string("You are trying to load already loaded config."); }});
            return nullptr;
        }
    }
    auto entry = std::make_shared<OutputConfiguration>();
    entry->config = config;
    entry->typeFilter = config->TypeFilter();
    entry->disablesBuiltInOutput = config->DisableBuiltInOutput();
    entry->outputProviderType = config->OutputProviderType();
    // Entries that name the same type share one output object. A message that two of them accept
    // is written to it twice, once per entry.
    for (const auto& e : current.list) {
        if (e->outputProviderType == entry->outputProviderType) {
            entry->output = e->output;
            break;
        }
    }
    if (!entry->output) entry->output = m_Types.CreateOutput(entry->outputProviderType);
    if (!entry->output) {
        notices.push_back({Severity::Error, [config, type = entry->outputProviderType] {
                               return "Output config '" + config->TypeName() + "' names the output type '" + type +
                                      "', which is not a registered logger output; the config is ignored.";
                           }});
        return nullptr;
    }

    std::vector<CategoryConfig> rows = config->Categories().value_or(std::vector<CategoryConfig>{});
    // More parts come first, so the first match in Accepts is the most specific row. The sort is
    // stable, so among rows of the same name the one listed first in the config is kept below.
    std::stable_sort(rows.begin(), rows.end(), [](const CategoryConfig& a, const CategoryConfig& b) {
        return PartCount(a.category) > PartCount(b.category);
    });
    std::vector<std::string> seen;
    std::vector<std::string> duplicated;
    for (auto& row : rows) {
        if (Contains(seen, row.category)) {
            if (!Contains(duplicated, row.category)) duplicated.push_back(row.category);
            continue;
        }
        seen.push_back(row.category);
        entry->sortedCategories.push_back(std::move(row));
    }
    if (!duplicated.empty()) {
        notices.push_back({Severity::Warning, [config, duplicated = std::move(duplicated)] {
                               return DuplicateCategoriesText(config->TypeName(), duplicated);
                           }});
    }
    return entry;
}

// Goes through the usual Log path, so each output's filters apply to notices too, under this
// class's own categories.
void Logger::WriteNotices(std::vector<Notice>& notices) {
    for (auto& notice : notices)
        Log(notice.severity, DefaultPriority, MessageBuilder(notice.text),
            MessageCategories(std::source_location::current()));
}

void Logger::AddConfig(ConfigPtr config) {
    if (!config) return;
    std::vector<Notice> notices;
    {
        // Held from reading the list to publishing it; otherwise two threads could start from the
        // same list and one config would be lost.
        std::lock_guard change(m_ChangeMutex);
        const auto current = Current();
        if (auto entry = Process(config, *current, notices)) {
            std::vector<EntryPtr> list = current->list;
            if (entry->disablesBuiltInOutput) std::erase(list, m_BuiltIn);
            list.push_back(std::move(entry));
            Publish(std::move(list));
        }
    }
    // Comes after the publication and the unlock: the new output can receive the warnings about
    // its own config, and they are not written while m_ChangeMutex is held.
    WriteNotices(notices);
}

void Logger::RemoveConfig(const ConfigPtr& config) {
    if (!config) return;
    std::lock_guard change(m_ChangeMutex);
    const auto current = Current();
    auto found = std::find_if(current->list.begin(), current->list.end(),
                              [&](const EntryPtr& e) { return e->config == config; });
    if (found == current->list.end()) return;
    const bool disabledBuiltIn = (*found)->disablesBuiltInOutput;
    std::vector<EntryPtr> list = current->list;
    list.erase(list.begin() + (found - current->list.begin()));
    // With A and B both disabling the built-in output, removing A leaves it out and removing B
    // brings it back, at the end of the list.
    const bool stillDisabled =
        std::any_of(list.begin(), list.end(), [](const EntryPtr& e) { return e->disablesBuiltInOutput; });
    if (disabledBuiltIn && !stillDisabled && std::find(list.begin(), list.end(), m_BuiltIn) == list.end())
        list.push_back(m_BuiltIn);
    Publish(std::move(list));
}

void Logger::LoadConfigurations() {
    // The exchange lets one caller through; later or parallel calls return at once, even while the
    // first is still loading.
    if (m_Loaded.exchange(true)) return;
    std::vector<std::string> errors;
    m_Loaders = m_Types.CreateLoaders(errors);
    for (const auto& error : errors)
        Log(Severity::Error, DefaultPriority, error, MessageCategories(std::source_location::current()));
    if (m_Loaders.empty()) {
        SetAutogenerateCategories(true);
        return;
    }
    bool autogenerate = false;
    for (const auto& loader : m_Loaders) {
        // Subscribed before Load, so a change raised from then on is not missed.
        m_LoaderSubscriptions.push_back(loader->LoggerOutputConfigChangedFrom.Subscribe(
            [this](const ConfigPtr& newConfig, const ConfigPtr& oldConfig) { OnLoaderChanged(newConfig, oldConfig); }));
        try {
            if (ConfigPtr config = loader->Load()) {
                AddConfig(config);
                autogenerate = autogenerate || loader->AutogenerateCategories();
            }
        } catch (const std::exception& e) {
            const std::string text = std::string("A logger config loader failed to give its config: ") + e.what();
            Log(Severity::Error, DefaultPriority, text, MessageCategories(std::source_location::current()));
        }
    }
    SetAutogenerateCategories(autogenerate);
}

void Logger::OnLoaderChanged(const ConfigPtr& newConfig, const ConfigPtr& oldConfig) {
    // The old config goes first. If the event carries the same object twice, adding first would be
    // refused as already loaded, and the removal would then leave none.
    if (oldConfig) RemoveConfig(oldConfig);
    if (newConfig) AddConfig(newConfig);
    SetAutogenerateCategories(std::any_of(m_Loaders.begin(), m_Loaders.end(),
                                          [](const auto& loader) { return loader->AutogenerateCategories(); }));
}

// The type filter comes first and a row cannot overrule it. Then the first matching row alone
// decides: with "Vestra.Privacy" (errors only) and "Vestra" (all severities), an info message that
// has both categories meets "Vestra.Privacy" first and is refused. A message that matches no row
// passes.
bool Logger::Accepts(const OutputConfiguration* entry, uint32_t priority, Severity severity,
                     MessageCategories& categories) const {
    if (!entry) return true;
    if (!SharesAnyBit(entry->typeFilter, severity)) return false;
    // Returns before Resolve, so the categories are not worked out for an output without rows.
    if (entry->sortedCategories.empty()) return true;
    const std::vector<std::string>& names = categories.Resolve(AutogenerateCategories());
    if (names.empty()) return true;
    for (const auto& row : entry->sortedCategories) {
        if (Contains(names, row.category))
            return SharesAnyBit(row.logTypeFilter, severity) && priority >= row.minimumPriority;
    }
    return true;
}

bool Logger::CanDisplayLog(uint32_t priority, Severity severity, MessageCategories& categories) const {
    const auto entries = Current();
    return Accepts(entries->defaultEntry.get(), priority, severity, categories);
}

bool Logger::CanDisplayLog(const ILoggerOutputConfig& config, uint32_t priority, Severity severity,
                           MessageCategories& categories) const {
    const auto entries = Current();
    for (const auto& e : entries->list)
        if (e->config.get() == &config) return Accepts(e.get(), priority, severity, categories);
    return true;
}

template <typename Text>
void Logger::Deliver(Severity severity, uint32_t priority, MessageCategories& categories,
                     const ::Engine::GameObject* context, const Text& text) {
    // Keeps this snapshot alive through the loop. No lock is held here while outputs run, and an
    // entry removed meanwhile may still get this message.
    const auto entries = Current();
    for (const auto& e : entries->list) {
        if (!Accepts(e.get(), priority, severity, categories)) continue;
        // The text is made anew for each accepting entry, so a builder may run several times, or
        // not at all.
        if (context)
            e->output->Log(text(), priority, severity, context);
        else
            e->output->Log(text(), priority, severity);
    }
}

void Logger::Log(Severity severity, uint32_t priority, std::string_view message, MessageCategories categories,
                 const ::Engine::GameObject* context) {
    Deliver(severity, priority, categories, context, [message] { return message; });
}

void Logger::Log(Severity severity, uint32_t priority, MessageBuilder builder, MessageCategories categories,
                 const ::Engine::GameObject* context) {
    Deliver(severity, priority, categories, context, [&builder] { return builder(); });
}

void Logger::LogFormat(Severity severity, uint32_t priority, const MessageArgs& args, MessageCategories categories,
                       const ::Engine::GameObject* context) {
    Deliver(severity, priority, categories, context, [&args] { return args.Format(); });
}

// Returns a copy of the list, which later changes do not touch.
std::vector<Logger::EntryPtr> Logger::OutputConfigurations() const { return Current()->list; }

Logger::EntryPtr Logger::DefaultOutputConfiguration() const { return Current()->defaultEntry; }

}  // namespace Vestra::FilteredLogger
