#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "engine/core/FieldCodec.h"

namespace Engine {

// An object tree read from content/templates/<name>.json, ready to instantiate.
// Copies share the parsed tree; an empty template names nothing.
struct Template {
    std::string name;
    std::shared_ptr<const nlohmann::json> tree;

    bool IsValid() const { return tree != nullptr; }
    explicit operator bool() const { return IsValid(); }
};

// A template field is written "Customer" or {"template": "Customer"}; null is none.
// The file is read (once, through the runtime's TemplateLibrary) while the field is read.
template <>
struct FieldCodec<Template> {
    static constexpr const char* TypeName() { return "template"; }
    static bool Read(const nlohmann::json& j, Template& out, FieldContext& ctx);
};

}  // namespace Engine
