/*
 * Turns the JSON of a template field into a Template by looking its name up in the runtime's
 * TemplateLibrary.
 */
#include "engine/scene/Template.h"

#include "engine/core/Runtime.h"
#include "engine/scene/TemplateLibrary.h"

namespace Engine {

bool FieldCodec<Template>::Read(const nlohmann::json& j, Template& out, FieldContext& ctx) {
    if (j.is_null()) {
        out = {};
        return true;
    }
    const nlohmann::json* name = &j;
    if (j.is_object() && j.size() == 1 && j.contains("template")) name = &j["template"];
    if (!name->is_string()) return Detail::Fail(ctx, "a template name or {\"template\": \"Name\"}", j);
    // A context without a runtime falls back to the current one.
    Runtime* runtime = ctx.runtime ? ctx.runtime : Runtime::Current();
    TemplateLibrary* library = runtime ? runtime->GetSystem<TemplateLibrary>() : nullptr;
    if (!library) {
        ctx.error = "no template library (SceneLoader::Install) to read template '" + name->get<std::string>() + "'";
        return false;
    }
    // Get() writes the reason into ctx.error, and the local result leaves `out` untouched on
    // failure.
    Template found = library->Get(name->get<std::string>(), &ctx.error);
    if (!found) return false;
    out = std::move(found);
    return true;
}

}  // namespace Engine
