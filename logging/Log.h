/*
 * Gives static logging calls that end in two private methods: Write for texts and builders,
 * Deliver for formats. The short overloads fill in the default priority, a null context and the
 * call's location. Format calls first pack their arguments, through Format or FormatArray, into a
 * MessageArgs that borrows the format and the larger arguments. The borrowed values need to live
 * only until the call returns, so delivery has to finish within it. The configuration calls and
 * the CanDisplayLog queries go through Instance, which makes the logger if there is none yet.
 */
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <source_location>
#include <span>
#include <string>
#include <string_view>

#include "logging/LogMessage.h"
#include "logging/Logger.h"
#include "logging/MessageArgs.h"
#include "logging/Severity.h"

namespace Engine {
// A forward declaration is enough, since the context passes through here only by address.
class GameObject;
}

namespace Vestra {

// The publisher modules' log. Every call takes its categories from the calling function
// (worked out only when an output filters by category); texts, builders and formats become
// text only for outputs that accept the message. Callable from any thread.
//   Log::Info("Consent asked");
//   Log::Warning([&] { return "Slow: " + Describe(); }, 3);
//   Log::ErrorFormat("Download {0} failed: {1}", url, code);
class Log {
public:
    using Context = ::Engine::GameObject;
    using Loc = std::source_location;

    // The default argument is evaluated where the call is written, so c holds the caller's place.
    // A wrapper that logs for others must take a Loc in the same way and pass it on, or its own
    // name becomes the category.
    static void Info(LogMessage m, Loc c = Loc::current()) { Write(Severity::Info, kPriority, m, nullptr, c); }
    // The priority counts only against the minimumPriority of the category row that matches: 3
    // passes a row with minimum 3 and fails one with 4. Outputs without such a row ignore it.
    static void Info(LogMessage m, uint32_t p, Loc c = Loc::current()) { Write(Severity::Info, p, m, nullptr, c); }
    static void Info(LogMessage m, const Context& x, Loc c = Loc::current()) {
        Write(Severity::Info, kPriority, m, &x, c);
    }
    static void Info(LogMessage m, uint32_t p, const Context& x, Loc c = Loc::current()) {
        Write(Severity::Info, p, m, &x, c);
    }
    static void Warning(LogMessage m, Loc c = Loc::current()) { Write(Severity::Warning, kPriority, m, nullptr, c); }
    static void Warning(LogMessage m, uint32_t p, Loc c = Loc::current()) {
        Write(Severity::Warning, p, m, nullptr, c);
    }
    static void Warning(LogMessage m, const Context& x, Loc c = Loc::current()) {
        Write(Severity::Warning, kPriority, m, &x, c);
    }
    static void Warning(LogMessage m, uint32_t p, const Context& x, Loc c = Loc::current()) {
        Write(Severity::Warning, p, m, &x, c);
    }
    // The severity only steers the filters and what the output does with it; control returns to
    // the caller as with Info.
    static void Error(LogMessage m, Loc c = Loc::current()) { Write(Severity::Error, kPriority, m, nullptr, c); }
    static void Error(LogMessage m, uint32_t p, Loc c = Loc::current()) { Write(Severity::Error, p, m, nullptr, c); }
    static void Error(LogMessage m, const Context& x, Loc c = Loc::current()) {
        Write(Severity::Error, kPriority, m, &x, c);
    }
    static void Error(LogMessage m, uint32_t p, const Context& x, Loc c = Loc::current()) {
        Write(Severity::Error, p, m, &x, c);
    }

    // Composite formats ("{0}", "{1,-8}", "{2:.2f}", "{{"); more than three arguments are
    // carried in an array on the stack, and an explicit argument array may be passed instead.
    template <FilteredLogger::LogFormattable... A>
    static void InfoFormat(LogFormat f, const A&... a) {
        // A defaulted Loc after the pack would keep the pack from being deduced. The location
        // comes from f instead, which takes it while the format converts to LogFormat at the call.
        Format(Severity::Info, kPriority, nullptr, f, a...);
    }
    template <FilteredLogger::LogFormattable... A>
    static void InfoFormat(uint32_t p, LogFormat f, const A&... a) {
        // A leading number does not convert to LogFormat, so it selects this overload and is not
        // read as a format.
        Format(Severity::Info, p, nullptr, f, a...);
    }
    template <FilteredLogger::LogFormattable... A>
    static void InfoFormat(const Context& x, LogFormat f, const A&... a) {
        Format(Severity::Info, kPriority, &x, f, a...);
    }
    template <FilteredLogger::LogFormattable... A>
    static void InfoFormat(uint32_t p, const Context& x, LogFormat f, const A&... a) {
        Format(Severity::Info, p, &x, f, a...);
    }
    template <FilteredLogger::LogFormattable... A>
    static void WarningFormat(LogFormat f, const A&... a) {
        Format(Severity::Warning, kPriority, nullptr, f, a...);
    }
    template <FilteredLogger::LogFormattable... A>
    static void WarningFormat(uint32_t p, LogFormat f, const A&... a) {
        Format(Severity::Warning, p, nullptr, f, a...);
    }
    template <FilteredLogger::LogFormattable... A>
    static void WarningFormat(const Context& x, LogFormat f, const A&... a) {
        Format(Severity::Warning, kPriority, &x, f, a...);
    }
    template <FilteredLogger::LogFormattable... A>
    static void WarningFormat(uint32_t p, const Context& x, LogFormat f, const A&... a) {
        Format(Severity::Warning, p, &x, f, a...);
    }
    template <FilteredLogger::LogFormattable... A>
    static void ErrorFormat(LogFormat f, const A&... a) {
        Format(Severity::Error, kPriority, nullptr, f, a...);
    }
    template <FilteredLogger::LogFormattable... A>
    static void ErrorFormat(uint32_t p, LogFormat f, const A&... a) {
        Format(Severity::Error, p, nullptr, f, a...);
    }
    template <FilteredLogger::LogFormattable... A>
    static void ErrorFormat(const Context& x, LogFormat f, const A&... a) {
        Format(Severity::Error, kPriority, &x, f, a...);
    }
    template <FilteredLogger::LogFormattable... A>
    static void ErrorFormat(uint32_t p, const Context& x, LogFormat f, const A&... a) {
        Format(Severity::Error, p, &x, f, a...);
    }

    using Args = std::span<const FilteredLogger::FormatArg>;
    // The span does not own its FormatArgs, so they and the values they borrow must live until the
    // call returns.
    static void InfoFormat(LogFormat f, Args a) { FormatArray(Severity::Info, kPriority, nullptr, f, a); }
    // The context is a pointer here, so null is allowed and means no context.
    static void InfoFormat(uint32_t p, const Context* x, LogFormat f, Args a) {
        FormatArray(Severity::Info, p, x, f, a);
    }
    static void WarningFormat(LogFormat f, Args a) { FormatArray(Severity::Warning, kPriority, nullptr, f, a); }
    static void WarningFormat(uint32_t p, const Context* x, LogFormat f, Args a) {
        FormatArray(Severity::Warning, p, x, f, a);
    }
    static void ErrorFormat(LogFormat f, Args a) { FormatArray(Severity::Error, kPriority, nullptr, f, a); }
    static void ErrorFormat(uint32_t p, const Context* x, LogFormat f, Args a) {
        FormatArray(Severity::Error, p, x, f, a);
    }

    using ConfigPtr = std::shared_ptr<const FilteredLogger::ILoggerOutputConfig>;
    // A null config is ignored, and one already loaded is refused with a warning.
    static void AddConfig(ConfigPtr config) { Instance().AddConfig(std::move(config)); }
    // Configs are told apart by address, so pass the pointer that was added; an equal copy removes
    // nothing.
    static void RemoveConfig(const ConfigPtr& config) { Instance().RemoveConfig(config); }

    // Whether a message of the caller would reach the default output configuration, or the
    // output of `config`.
    static bool CanDisplayLog(Severity s, Loc c = Loc::current()) { return CanDisplayLog(kPriority, s, c); }
    // Asks the default entry: the first loaded config that disables the built-in output, or else
    // the built-in one.
    static bool CanDisplayLog(uint32_t priority, Severity s, Loc c = Loc::current());
    static bool CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& config, Severity s, Loc c = Loc::current()) {
        return CanDisplayLog(config, kPriority, s, c);
    }
    // The config is looked up by address among the loaded ones; for one that is not loaded the
    // answer is true.
    static bool CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& config, uint32_t priority, Severity s,
                              Loc c = Loc::current());

    static bool AutogenerateCategories() { return Instance().AutogenerateCategories(); }
    // Loading the configurations and a loader's change event set this value too, so one set by
    // hand lasts only until then.
    static void SetAutogenerateCategories(bool on) { Instance().SetAutogenerateCategories(on); }
    // False until the process's logger is made, and while it is being made.
    static bool IsCreated();
    // The process's logger, made on first use from the program's LoggerTypes and never destroyed.
    static FilteredLogger::Logger& Instance();

    // A secret (SDK key, token) fit for a log: only its last 4 characters, after "****";
    // a secret of 4 characters or fewer shows none of them.
    static std::string Mask(std::string_view secret);

private:
    static constexpr uint32_t kPriority = FilteredLogger::Logger::DefaultPriority;

    static void Write(Severity s, uint32_t p, const LogMessage& m, const Context* x, const Loc& c);
    static void Deliver(Severity s, uint32_t p, const FilteredLogger::MessageArgs& args, const Context* x,
                        const Loc& c);

    template <typename... A>
    static void Format(Severity s, uint32_t p, const Context* x, const LogFormat& f, const A&... a) {
        FilteredLogger::MessageArgs args;
        args.format = f.Format();
        if constexpr (sizeof...(A) <= 3) {
            // Slots without an argument stay empty. ErrorFormat("Download {0} failed: {1}", url,
            // code) fills arg0 and arg1, leaves arg2 empty and gives argsCount 2.
            const FilteredLogger::FormatArg slots[3 + 1]{FilteredLogger::FormatArg(a)...};  // +1: no zero-size array
            args.arg0 = slots[0];
            args.arg1 = slots[1];
            args.arg2 = slots[2];
            args.argsCount = static_cast<int16_t>(sizeof...(A));
            Deliver(s, p, args, x, f.Caller());
        } else {
            // Four or more do not fit the slots. The array belongs to this block, so Deliver must
            // be called inside it, while the elements still exist.
            const std::array<FilteredLogger::FormatArg, sizeof...(A)> array{FilteredLogger::FormatArg(a)...};
            args.argsCount = FilteredLogger::MessageArgs::kArgumentArray;
            args.parameters = array;
            Deliver(s, p, args, x, f.Caller());
        }
    }
    static void FormatArray(Severity s, uint32_t p, const Context* x, const LogFormat& f, Args a) {
        FilteredLogger::MessageArgs args;
        args.format = f.Format();
        args.argsCount = FilteredLogger::MessageArgs::kArgumentArray;
        args.parameters = a;
        Deliver(s, p, args, x, f.Caller());
    }
};

}  // namespace Vestra
