#pragma once
#include <concepts>
#include <string_view>

namespace Vestra {

// Base of a module's configuration record. A node names its key in the configuration store
// and declares its fields, with their defaults, for reading:
//   struct ConsentConfigNode : ConfigNode {
//       static constexpr const char* Key = "consent";
//       bool maskAdvertisingIdentifierValueWhenNotRequired = true;
//       VESTRA_PROPERTY_FIELDS(ConsentConfigNode, maskAdvertisingIdentifierValueWhenNotRequired)
//   };
struct ConfigNode {};

template <typename T>
concept ConfigNodeType = std::derived_from<T, ConfigNode> && std::default_initializable<T> && requires {
    { T::Key } -> std::convertible_to<std::string_view>;
};

}  // namespace Vestra
