#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace Tarvo::Tech {

class GameConstant;

// A level configuration asset: knows how to build its level into the active scene.
// Shared between the lists that name it; building never changes it.
class ILevelConfig {
public:
    virtual ~ILevelConfig() = default;
    virtual void BuildLevel(const GameConstant& gameConstant) const = 0;

    // The content file it came from ("levels/Level1.json"), as the cheat menu names levels.
    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    // Reads a level configuration file or inline object. Its "type" picks the class
    // ("BasicLevelConfig", the default). Null with ctx.error naming the file and the entry.
    static std::shared_ptr<ILevelConfig> Read(const nlohmann::json& j, Engine::FieldContext& ctx);

private:
    std::string m_Name;
};

using LevelConfigList = std::vector<std::shared_ptr<ILevelConfig>>;

}  // namespace Tarvo::Tech

// A level configuration field: a content path ("levels/Level1"), an inline object, or null for none.
template <>
struct Engine::FieldCodec<std::shared_ptr<Tarvo::Tech::ILevelConfig>> {
    static constexpr const char* TypeName() { return "level configuration"; }
    static bool Read(const nlohmann::json& j, std::shared_ptr<Tarvo::Tech::ILevelConfig>& out, FieldContext& ctx);
};
// A level list: a list of level configurations, or the content path of a file {"Levels": [...]}.
template <>
struct Engine::FieldCodec<Tarvo::Tech::LevelConfigList> {
    static constexpr const char* TypeName() { return "level list"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::LevelConfigList& out, FieldContext& ctx);
};
