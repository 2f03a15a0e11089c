#pragma once
#include <fmt/format.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Vestra::FilteredLogger {

template <typename T>
concept LogFormattable = std::is_enum_v<T> || fmt::is_formattable<T>::value;

// One argument of a deferred format. Numbers, enumerations and pointers are copied; other
// values are borrowed, so a FormatArg lives only for the logging call that made it (a
// temporary object is refused at compile time).
class FormatArg {
public:
    FormatArg() = default;
    template <typename T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, FormatArg> && LogFormattable<T>)
        FormatArg(const T& value) {  // NOLINT(google-explicit-constructor)
        if constexpr (kCopied<T>) {
            std::memcpy(m_Copy, &value, sizeof(T));
            m_Write = &WriteCopy<T>;
        } else {
            m_Borrowed = std::addressof(value);
            m_Write = &WriteBorrowed<T>;
        }
    }
    template <typename T>
    requires(std::is_class_v<T> && !std::is_same_v<T, FormatArg>) FormatArg(const T&&)
    = delete;  // would be gone before it is written

    bool IsEmpty() const { return m_Write == nullptr; }
    // Appends the value's text; `spec` is a format specification in fmt's syntax ("x", ".2f").
    void AppendTo(std::string& out, std::string_view spec) const {
        if (m_Write) m_Write(out, *this, spec);
    }

private:
    template <typename T>
    static constexpr bool kCopied = (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>)&&sizeof(T) <=
                                        8 &&
                                    std::is_trivially_copyable_v<T>;

    template <typename V>
    static void Append(std::string& out, const V& value, std::string_view spec) {
        if (spec.empty())
            fmt::format_to(std::back_inserter(out), "{}", value);
        else
            fmt::format_to(std::back_inserter(out), fmt::runtime(fmt::format("{{:{}}}", spec)), value);
    }
    template <typename T>
    static void WriteCopy(std::string& out, const FormatArg& self, std::string_view spec) {
        T value;
        std::memcpy(&value, self.m_Copy, sizeof(T));
        if constexpr (std::is_enum_v<T>)
            Append(out, static_cast<std::underlying_type_t<T>>(value), spec);
        else
            Append(out, value, spec);
    }
    template <typename T>
    static void WriteBorrowed(std::string& out, const FormatArg& self, std::string_view spec) {
        Append(out, *static_cast<const T*>(self.m_Borrowed), spec);
    }

    alignas(8) unsigned char m_Copy[8] = {};
    const void* m_Borrowed = nullptr;
    void (*m_Write)(std::string&, const FormatArg&, std::string_view) = nullptr;
};

}  // namespace Vestra::FilteredLogger
