/*
 * Turns JSON into level configurations, singly or as a list. ILevelConfig::Read opens the value,
 * chooses the class from its "type" entry and names the result after its source. The two field
 * codecs build on it, adding null values and list files. Failures are reported by a null or false
 * result, and the codecs assign `out` only on success.
 */
#include "foundation/ILevelConfig.h"

#include "engine/scene/RecordReader.h"
#include "foundation/BasicLevelConfig.h"

namespace Tarvo::Tech {

std::shared_ptr<ILevelConfig> ILevelConfig::Read(const nlohmann::json& j, Engine::FieldContext& ctx) {
    nlohmann::json tree;
    std::string source;
    if (!Engine::RecordReader::Open(j, ctx, "a level configuration", "inline level configuration", tree, source))
        return nullptr;
    // Used when "type" is absent; a tree that is not an object also keeps this type and goes on to
    // BasicLevelConfig::FromJson.
    std::string type = "BasicLevelConfig";
    if (auto it = tree.is_object() ? tree.find("type") : tree.end(); tree.is_object() && it != tree.end()) {
        if (!it->is_string()) {
            ctx.error = source + ": \"type\": must be a class name";
            return nullptr;
        }
        type = it->get<std::string>();
    }
    std::shared_ptr<ILevelConfig> config;
    if (type == "BasicLevelConfig") config = BasicLevelConfig::FromJson(tree, source, ctx);
    else ctx.error = source + ": unknown level configuration type \"" + type + "\"";
    // BuildLevel puts this name at the front of its log messages.
    if (config) config->SetName(source);
    return config;
}

}  // namespace Tarvo::Tech

bool Engine::FieldCodec<std::shared_ptr<Tarvo::Tech::ILevelConfig>>::Read(
    const nlohmann::json& j, std::shared_ptr<Tarvo::Tech::ILevelConfig>& out, FieldContext& ctx) {
    // Null counts as success with an empty pointer, so a list may contain empty entries. Handling
    // it here means that a null result from Read below can only be a failure.
    if (j.is_null()) {
        out.reset();
        return true;
    }
    auto config = Tarvo::Tech::ILevelConfig::Read(j, ctx);
    if (!config) return false;
    out = std::move(config);
    return true;
}

bool Engine::FieldCodec<Tarvo::Tech::LevelConfigList>::Read(const nlohmann::json& j,
                                                            Tarvo::Tech::LevelConfigList& out, FieldContext& ctx) {
    const nlohmann::json* items = &j;
    // Declared outside the branch because `items` may point into it for the rest of the function.
    nlohmann::json file;
    std::string source = "level list";
    if (j.is_string()) {
        auto loaded = RecordReader::LoadContent(ctx, j.get<std::string>(), source);
        if (!loaded) return false;
        file = std::move(*loaded);
        // "Levels" must be the only key, so a file with any further entry is refused.
        if (!file.is_object() || file.size() != 1 || !file.contains("Levels")) {
            ctx.error = source + ": expected {\"Levels\": [...]}";
            return false;
        }
        items = &file["Levels"];
    }
    if (!items->is_array()) return Detail::Fail(ctx, "a list of level configurations or a level list path", *items);
    Tarvo::Tech::LevelConfigList levels;
    for (size_t i = 0; i < items->size(); ++i) {
        std::shared_ptr<Tarvo::Tech::ILevelConfig> config;
        if (!FieldCodec<std::shared_ptr<Tarvo::Tech::ILevelConfig>>::Read((*items)[i], config, ctx)) {
            // Puts the position, counted from 1, before the inner error: the third entry of an
            // inline list gives "level list, level 3: ...".
            ctx.error = source + ", level " + std::to_string(i + 1) + ": " + ctx.error;
            return false;
        }
        levels.push_back(std::move(config));
    }
    // Reached only when every entry was read, so one bad level leaves the previous list in place.
    out = std::move(levels);
    return true;
}
