/*
 * Gives camera rigs fixed names that configs and switch requests share, and turns those names into
 * text for log messages.
 */
#pragma once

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

inline const char* ToString(Cameras camera) {
    switch (camera) {
        case Cameras::DefaultCamera: return "DefaultCamera";
        case Cameras::StylistUpgradeCamera: return "StylistUpgradeCamera";
        case Cameras::HairstyleUpgradeCamera: return "HairstyleUpgradeCamera";
        case Cameras::PlayerWorkingCamera: return "PlayerWorkingCamera";
        case Cameras::UpgradeUnlockCamera: return "UpgradeUnlockCamera";
        case Cameras::MoneyCollectionCamera: return "MoneyCollectionCamera";
        case Cameras::SecondUpgradeUnlockCamera: return "SecondUpgradeUnlockCamera";
    }
    // Reached only by a value outside the enumerators, such as 7 cast to Cameras.
    return "unknown Cameras";
}

}  // namespace Tarvo::Tech
