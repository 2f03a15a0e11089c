#pragma once
#include "engine/core/FieldCodec.h"

namespace Tarvo::Tech {

// The names of the camera rigs a scene configures.
enum class Cameras {
    // The numbers are written in scene files, so renumbering would redirect existing configs:
    // "Camera": 3 selects PlayerWorkingCamera.
    DefaultCamera = 0,
    StylistUpgradeCamera = 1,
    HairstyleUpgradeCamera = 2,
    PlayerWorkingCamera = 3,
    UpgradeUnlockCamera = 4,
    MoneyCollectionCamera = 5,
    SecondUpgradeUnlockCamera = 6,
};

inline constexpr auto kCamerasNames = Engine::MakeEnumNames<Cameras>(
    "camera", {{"DefaultCamera", Cameras::DefaultCamera},
               {"StylistUpgradeCamera", Cameras::StylistUpgradeCamera},
               {"HairstyleUpgradeCamera", Cameras::HairstyleUpgradeCamera},
               {"PlayerWorkingCamera", Cameras::PlayerWorkingCamera},
               {"UpgradeUnlockCamera", Cameras::UpgradeUnlockCamera},
               {"MoneyCollectionCamera", Cameras::MoneyCollectionCamera},
               {"SecondUpgradeUnlockCamera", Cameras::SecondUpgradeUnlockCamera}},
    "unknown Cameras");

}  // namespace Tarvo::Tech

// Scene files name a camera ("MoneyCollectionCamera") or give its value (5).
template <>
struct Engine::FieldCodec<Tarvo::Tech::Cameras> : Engine::NamedEnumCodec<Tarvo::Tech::kCamerasNames> {};
