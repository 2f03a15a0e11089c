/*
 * Numbers the level's canvases explicitly and offers two helpers, one giving a value's name and
 * one grouping the two end screens.
 */
#pragma once

namespace Tarvo::Tech {

// The four full-screen canvases of a level.
enum class CanvasType {
    StartScreen = 0,
    GameScene = 1,
    GameOverSuccessScreen = 2,
    GameOverFailScreen = 3,
};

inline const char* ToString(CanvasType type) {
    switch (type) {
        case CanvasType::StartScreen: return "StartScreen";
        case CanvasType::GameScene: return "GameScene";
        case CanvasType::GameOverSuccessScreen: return "GameOverSuccessScreen";
        case CanvasType::GameOverFailScreen: return "GameOverFailScreen";
    }
    // Reached by a value outside the enumerators, such as one cast from a stray integer.
    return "unknown CanvasType";
}

inline bool IsGameOverCanvas(CanvasType type) {
    return type == CanvasType::GameOverSuccessScreen || type == CanvasType::GameOverFailScreen;
}

}  // namespace Tarvo::Tech
