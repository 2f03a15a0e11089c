#pragma once
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/scene/Template.h"
#include "engine/scene/RecordReader.h"
#include "foundation/ILevelConfig.h"

namespace Tarvo::Tech {

enum class TurnDirection : int32_t { Straight = 0, Right = 1, Left = 2 };

inline constexpr auto kTurnDirectionNames = Engine::MakeEnumNames<TurnDirection>(
    "turn direction",
    {{"Straight", TurnDirection::Straight}, {"Right", TurnDirection::Right}, {"Left", TurnDirection::Left}});

// A level as a list of placed level objects. A content file such as content/levels/Level1.json:
//   {"type": "BasicLevelConfig", "LevelObjectConfigurations": [{"LevelObject": "Ramp",
//    "turnDirection": "Left", "Position": [0, 0, 4], "Rotation": [0, 90, 0], "Scale": [1, 1, 1]}]}
// LevelObject names a template whose root carries a level object (BasicLevelObject or another).
class BasicLevelConfig : public ILevelConfig {
public:
    static constexpr const char* LEVEL_OBJECT_NAME = "Level";

    struct BasicLevelObjectConfiguration {
        Engine::Template LevelObject;
        TurnDirection turnDirection = TurnDirection::Straight;  // kept for the editor; building ignores it
        Engine::Vector3 Position;
        Engine::Vector3 Rotation;  // Euler angles, degrees
        Engine::Vector3 Scale = Engine::Vector3::One();
    };

    std::vector<BasicLevelObjectConfiguration> LevelObjectConfigurations;

    // Replaces the scene's "Level" object with a new one holding a copy of every level object,
    // placed in world space, then built.
    void BuildLevel(const GameConstant& gameConstant) const override;

    static std::shared_ptr<BasicLevelConfig> FromJson(const nlohmann::json& asset, const std::string& source,
                                                      Engine::FieldContext& ctx);
};

}  // namespace Tarvo::Tech
