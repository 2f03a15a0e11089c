/*
 * Defines the canvas types, their texts for logs, and the test for the two that end a level.
 */
#pragma once
#include "engine/base/EnumNames.h"

namespace Tarvo::Tech {

// The four full-screen canvases of a level.
enum class CanvasType {
    StartScreen = 0,
    GameScene = 1,
    GameOverSuccessScreen = 2,
    GameOverFailScreen = 3,
};

inline constexpr auto kCanvasTypeNames = Engine::MakeEnumNames<CanvasType>(
    "canvas type", {{"StartScreen", CanvasType::StartScreen},
                    {"GameScene", CanvasType::GameScene},
                    {"GameOverSuccessScreen", CanvasType::GameOverSuccessScreen},
                    {"GameOverFailScreen", CanvasType::GameOverFailScreen}},
    "unknown CanvasType");

// Choosing a type that passes this test locks the canvas manager, so another ending canvas would
// have to be added here.
inline bool IsGameOverCanvas(CanvasType type) {
    return type == CanvasType::GameOverSuccessScreen || type == CanvasType::GameOverFailScreen;
}

}  // namespace Tarvo::Tech
