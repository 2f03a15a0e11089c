#pragma once
#include <concepts>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "logging/MessageBuilder.h"

namespace Vestra {

// The message of a Log call: a text, or a function that makes it only if some output wants it.
// It borrows what it is given, so it exists only as a parameter of the call.
class LogMessage {
public:
    template <typename S>
    requires std::convertible_to<const S&, std::string_view> LogMessage(const S& text)
        : m_Text(text) {}  // NOLINT(google-explicit-constructor)
    template <typename F>
    requires(!std::convertible_to<const F&, std::string_view> && FilteredLogger::MessageBuilderFunction<F>)
        LogMessage(F&& builder)
        : m_Builder(FilteredLogger::MessageBuilder(builder)) {}  // NOLINT

    bool IsBuilder() const { return m_Builder.has_value(); }
    std::string_view Text() const { return m_Text; }
    const FilteredLogger::MessageBuilder& Builder() const { return *m_Builder; }

private:
    std::string_view m_Text;
    std::optional<FilteredLogger::MessageBuilder> m_Builder;
};

// The format of a Log...Format call, with the place of the call (for its categories).
class LogFormat {
public:
    template <typename S>
    requires std::convertible_to<const S&, std::string_view> LogFormat(
        const S& format, std::source_location caller = std::source_location::current())  // NOLINT
        : m_Format(format), m_Caller(caller) {}

    std::string_view Format() const { return m_Format; }
    const std::source_location& Caller() const { return m_Caller; }

private:
    std::string_view m_Format;
    std::source_location m_Caller;
};

}  // namespace Vestra
