/*
 * Loads a list of placed level objects from JSON and later turns it into scene objects. FromJson
 * yields either a complete configuration or null. BuildLevel then walks the list, instantiates
 * each template under one root object and passes the game constant to the level object it finds on
 * the copy. Building leaves the configuration itself unchanged, and each build replaces the root
 * left by the one before.
 */
#include "foundation/BasicLevelConfig.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "foundation/ILevelObject.h"

namespace Tarvo::Tech {

void BasicLevelConfig::BuildLevel(const GameConstant& gameConstant) const {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime) return;
    // The level is a root object: a child that shares its name (a panel's level label) is not it.
    Engine::GameObject* old = nullptr;
    runtime->ForEachObject([&](Engine::GameObject& g) {
        if (!old && !g.GetTransform().Parent() && g.Name() == LEVEL_OBJECT_NAME) old = &g;
    });
    // Destroyed after the visit has ended, so no object is removed while ForEachObject is still
    // walking them, and before the new root takes the same name.
    if (old) runtime->DestroyImmediate(*old);
    Engine::GameObject& level = runtime->CreateGameObject(LEVEL_OBJECT_NAME);
    for (size_t i = 0; i < LevelObjectConfigurations.size(); ++i) {
        const BasicLevelObjectConfiguration& config = LevelObjectConfigurations[i];
        auto placed = Engine::Instantiate(*runtime, config.LevelObject, &level, config.Position,
                                          Engine::Quaternion::Euler(config.Rotation));
        // A failed entry costs only itself: it is logged with its position counted from 1, and the
        // remaining entries are still built.
        if (!placed || !placed.object) {
            Engine::Log::Error("{}: level object {} is not built: {}", Name(), i + 1, placed.error);
            continue;
        }
        // Instantiate takes position and rotation but no scale, so the scale is set here, ahead of
        // Build, which then sees the final placement.
        placed->GetTransform().SetLocalScale(config.Scale);
        if (auto* object = placed->GetComponent<ILevelObject>()) object->Build(gameConstant);
        else Engine::Log::Warning("{}: template '{}' carries no level object", Name(), config.LevelObject.name);
    }
}

std::shared_ptr<BasicLevelConfig> BasicLevelConfig::FromJson(const nlohmann::json& asset, const std::string& source,
                                                             Engine::FieldContext& ctx) {
    auto config = std::make_shared<BasicLevelConfig>();
    const bool ok =
        Engine::RecordReader(asset, source, ctx)
            .Custom("type", [](const nlohmann::json&, Engine::FieldContext&) { return true; })  // read by ILevelConfig
            .Records("LevelObjectConfigurations",
                     [&](const nlohmann::json& j, const std::string& where) {
                         BasicLevelObjectConfiguration c;
                         Engine::RecordReader e(j, where, ctx);
                         if (!e.Key("LevelObject", c.LevelObject)
                                  .Key("turnDirection", c.turnDirection, kTurnDirectionNames)
                                  .Key("Position", c.Position)
                                  .Key("Rotation", c.Rotation)
                                  .Key("Scale", c.Scale)
                                  .Then([&] { return c.LevelObject || e.Fail("LevelObject", "must name a template"); })
                                  .Read())
                             return false;
                         // Reached only once the entry has been read without error, so the list
                         // never holds a half-read entry.
                         config->LevelObjectConfigurations.push_back(std::move(c));
                         return true;
                     })
            .Read();
    // After a failure the entries gathered so far are dropped with the local configuration.
    return ok ? config : nullptr;
}

}  // namespace Tarvo::Tech
