#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

template <typename E>
struct EnumName {
    std::string_view name;
    E value;
};

// The one table of an enumeration's member names, read both ways: content files, save keys and
// logs spell members by name, and every look-up goes through the same list.
template <typename E, size_t N>
class EnumNames {
    static_assert(std::is_enum_v<E>);

public:
    using Enum = E;

    constexpr EnumNames(std::string_view noun, const EnumName<E> (&entries)[N], std::string_view unknown)
        : m_Noun(noun), m_Unknown(unknown) {
        for (size_t i = 0; i < N; ++i) m_Entries[i] = entries[i];
    }

    // What one member is called in an error ("upgradable", "service type").
    constexpr std::string_view Noun() const { return m_Noun; }
    // The member's name; the table's fallback text for a value outside it.
    constexpr std::string_view ToName(E value) const {
        // Tables list dense enumerations in order, so the value is usually its own index.
        const auto index = static_cast<std::make_unsigned_t<std::underlying_type_t<E>>>(value);
        if (index < N && m_Entries[index].value == value) return m_Entries[index].name;
        for (const EnumName<E>& e : m_Entries)
            if (e.value == value) return e.name;
        return m_Unknown;
    }
    constexpr std::optional<E> Parse(std::string_view name) const {
        for (const EnumName<E>& e : m_Entries)
            if (e.name == name) return e.value;
        return std::nullopt;
    }
    // The member whose underlying value this is, if any.
    constexpr std::optional<E> FromValue(int64_t value) const {
        for (const EnumName<E>& e : m_Entries)
            if (static_cast<int64_t>(e.value) == value) return e.value;
        return std::nullopt;
    }
    constexpr bool Contains(E value) const {
        for (const EnumName<E>& e : m_Entries)
            if (e.value == value) return true;
        return false;
    }
    // Every member, in table order.
    constexpr std::array<E, N> Values() const {
        std::array<E, N> values{};
        for (size_t i = 0; i < N; ++i) values[i] = m_Entries[i].value;
        return values;
    }
    // "A, B, C", for messages that say what would have been accepted.
    std::string List() const {
        std::string list;
        for (const EnumName<E>& e : m_Entries) list.append(list.empty() ? "" : ", ").append(e.name);
        return list;
    }
    static constexpr size_t Size() { return N; }
    constexpr const EnumName<E>* begin() const { return m_Entries.data(); }
    constexpr const EnumName<E>* end() const { return m_Entries.data() + N; }

private:
    std::string_view m_Noun;
    std::string_view m_Unknown;
    std::array<EnumName<E>, N> m_Entries{};
};

// inline constexpr auto kServiceNames = MakeEnumNames<ServiceType>("service type", {{"HAIRCUT", ...}, ...});
template <typename E, size_t N>
constexpr EnumNames<E, N> MakeEnumNames(std::string_view noun, const EnumName<E> (&entries)[N],
                                        std::string_view unknown = "UNKNOWN") {
    return EnumNames<E, N>(noun, entries, unknown);
}

}  // namespace Engine
