#pragma once
#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Vestra {

class PropertyReader;

// A type counts as a record once it has a static ReadProperties with this signature, which the
// macro at the end supplies.
template <typename T>
concept ReadsProperties = requires(const nlohmann::json& j, T& t, PropertyReader& r) { T::ReadProperties(j, t, r); };

namespace Detail {
template <typename T>
struct IsVector : std::false_type {};
template <typename U, typename A>
struct IsVector<std::vector<U, A>> : std::true_type {
    using Element = U;
};
}  // namespace Detail

// A list of records read element by element.
template <typename T>
concept RecordList = Detail::IsVector<T>::value && ReadsProperties<typename Detail::IsVector<T>::Element>;

// Fills a record from a property tree field by field: an absent field keeps the record's default,
// and so does a field of the wrong kind, with a warning naming the source, the path and the reason.
class PropertyReader {
public:
    // `source` names where the tree came from ("Core/config.json"); empty reads silently.
    explicit PropertyReader(std::string source = {}, std::string path = {})
        : m_Source(std::move(source)), m_Path(std::move(path)) {}

    template <typename T>
    void Field(const nlohmann::json& tree, const char* name, T& field) {
        // On a tree that is not an object, find returns end, so the field counts as absent.
        auto it = tree.find(name);
        if (it == tree.end()) return;
        const size_t mark = Enter(name);
        Read(*it, field);
        // Read may return early after a refusal; the path is cut back here in either case, so the
        // next field starts from the parent's path.
        m_Path.resize(mark);
    }

    // A field whose value must pass `convert` (a json -> std::optional<T>): a value it refuses
    // keeps the default, with a warning saying what was expected.
    template <typename T, typename Convert>
    void FieldAs(const nlohmann::json& tree, const char* name, T& field, Convert convert, const char* expected) {
        auto it = tree.find(name);
        if (it == tree.end()) return;
        const size_t mark = Enter(name);
        if (std::optional<T> value = convert(*it))
            field = std::move(*value);
        else
            Reject(*it, expected);
        m_Path.resize(mark);
    }

    template <typename T>
    void Read(const nlohmann::json& value, T& field) {
        // The order of the branches matters: records and lists of records come before the general
        // fallback, and bool comes before the integers because it is an integral type too.
        if constexpr (ReadsProperties<T>) {
            if (!value.is_object()) return Reject(value, "an object");
            T::ReadProperties(value, field, *this);
        } else if constexpr (RecordList<T>) {
            if (!value.is_array()) return Reject(value, "a list");
            // The list is built aside and replaces the old one whole, so default elements are not
            // mixed with read ones. A refused element still takes its place with its own defaults,
            // which keeps the later indexes unchanged.
            T items;
            for (size_t i = 0; i < value.size(); ++i) {
                const size_t mark = Enter(std::to_string(i));
                typename T::value_type item{};
                Read(value[i], item);
                items.push_back(std::move(item));
                m_Path.resize(mark);
            }
            field = std::move(items);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!value.is_boolean()) return Reject(value, "true or false");
            field = value.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            ReadInteger(value, field);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!value.is_number()) return Reject(value, "a number");
            field = value.get<T>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!value.is_string()) return Reject(value, "a text");
            field = value.get<std::string>();
        } else {
            // Types without a branch of their own, such as a vector of strings, rely on the JSON
            // library's conversion, whose exceptions become a warning here.
            try {
                field = value.get<T>();
            } catch (const nlohmann::json::exception& e) {
                Warn(e.what());
            }
        }
    }

    const std::string& Source() const { return m_Source; }

private:
    template <typename T>
    void ReadInteger(const nlohmann::json& value, T& field) {
        if (!value.is_number()) return Reject(value, "a whole number");
        // Unsigned is tested first because is_number_integer is also true for unsigned values, and
        // those above the int64_t maximum would not survive get<int64_t>.
        long double v = value.is_number_unsigned() ? (long double)value.get<uint64_t>()
                        : value.is_number_integer() ? (long double)value.get<int64_t>()
                                                    : (long double)value.get<double>();
        // A float with a whole value passes: 3.0 is stored as 3, while 3.5 is refused.
        if (v != std::floor(v)) return Reject(value, "a whole number");
        // Checked before the cast, which would otherwise change the value: 300 for a uint8_t is
        // refused instead of becoming 44.
        if (v < (long double)std::numeric_limits<T>::min() || v > (long double)std::numeric_limits<T>::max())
            return Reject(value, "a number in range");
        field = static_cast<T>(v);
    }

    size_t Enter(const std::string& name);
    void Reject(const nlohmann::json& value, const char* expected);
    void Warn(const std::string& why) const;

    std::string m_Source;
    std::string m_Path;
};

}  // namespace Vestra

// Declares a record's fields for reading and writing property trees (inside the record's class):
//   struct AssetsServerConfig { std::string url; VESTRA_PROPERTY_FIELDS(AssetsServerConfig, url) };
// Writing gives every field; reading keeps the record's defaults for absent or unusable fields.
#define VESTRA_PROPERTY_READ_ONE(field) reader.Field(tree, #field, record.field);
#define VESTRA_PROPERTY_FIELDS(Type, ...)                                                                   \
    /* a record read only through ReadProperties leaves these unused */                                      \
    [[maybe_unused]] friend void to_json(nlohmann::json& nlohmann_json_j, const Type& nlohmann_json_t) {    \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                            \
    }                                                                                                       \
    [[maybe_unused]] friend void from_json(const nlohmann::json& tree, Type& record) {                      \
        ::Vestra::PropertyReader reader;                                                                    \
        if (tree.is_object()) ReadProperties(tree, record, reader);                                         \
    }                                                                                                       \
    static void ReadProperties(const nlohmann::json& tree, Type& record, ::Vestra::PropertyReader& reader) { \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VESTRA_PROPERTY_READ_ONE, __VA_ARGS__))                    \
    }
