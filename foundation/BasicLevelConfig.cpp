/*
 * Reads a level's list of placed templates from JSON and builds it into the current runtime's
 * scene. FromJson rejects the whole asset on one bad entry, whereas BuildLevel logs an entry that
 * fails to instantiate and carries on with the rest.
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
    // Destroyed after the walk has ended, so the objects are not changed while being iterated, and
    // before the new root of the same name is created.
    if (old) runtime->DestroyImmediate(*old);
    Engine::GameObject& level = runtime->CreateGameObject(LEVEL_OBJECT_NAME);
    for (size_t i = 0; i < LevelObjectConfigurations.size(); ++i) {
        const BasicLevelObjectConfiguration& config = LevelObjectConfigurations[i];
        auto placed = Engine::Instantiate(*runtime, config.LevelObject, &level, config.Position,
                                          Engine::Quaternion::Euler(config.Rotation));
        if (!placed || !placed.object) {
            // The number is one-based: the entry at index 0 is reported as level object 1.
            Engine::Log::Error("{}: level object {} is not built: {}", Name(), i + 1, placed.error);
            continue;
        }
        // The scale is set before Build, so a level object builds with its final placement.
        placed->GetTransform().SetLocalScale(config.Scale);
        if (auto* object = placed->GetComponent<ILevelObject>()) object->Build(gameConstant);
        else Engine::Log::Warning("{}: template '{}' carries no level object", Name(), config.LevelObject.name);
    }
}

std::shared_ptr<BasicLevelConfig> BasicLevelConfig::FromJson(const nlohmann::json& asset, const std::string& source,
                                                             Engine::FieldContext& ctx) {
    auto config = std::make_shared<BasicLevelConfig>();
    AssetReader r(asset, source, ctx);
    if (!r.Expect({"type", "LevelObjectConfigurations"})) return nullptr;
    bool ok = r.ReadList("LevelObjectConfigurations", [&](const nlohmann::json& j, std::string where) {
        AssetReader e(j, std::move(where), ctx);
        BasicLevelObjectConfiguration c;
        if (!e.Expect({"LevelObject", "turnDirection", "Position", "Rotation", "Scale"}) ||
            !e.Read("LevelObject", c.LevelObject) || !e.ReadEnum("turnDirection", c.turnDirection, TURN_DIRECTION_NAMES) ||
            !e.Read("Position", c.Position) || !e.Read("Rotation", c.Rotation) || !e.Read("Scale", c.Scale))
            return false;
        // An absent LevelObject passes the Read above with its default, so it has to be caught
        // here.
        if (!c.LevelObject) return e.Fail("field \"LevelObject\" must name a template");
        config->LevelObjectConfigurations.push_back(std::move(c));
        return true;
    });
    // An absent list is accepted and gives a level with no objects; on failure the reason is in
    // ctx.error.
    return ok ? config : nullptr;
}

}  // namespace Tarvo::Tech
