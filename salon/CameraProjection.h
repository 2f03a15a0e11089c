#pragma once
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace Engine {
class Camera;
class GameObject;
}  // namespace Engine

namespace Tarvo::Tech {

// Between screen pixels (origin bottom-left) and the world, through a camera's pose and lens,
// for a screen of `screenSize` pixels.
class CameraProjection {
public:
    // The world point `depth` units in front of the camera under a screen position.
    static Engine::Vector3 ScreenToWorldPoint(const Engine::Camera& camera, Engine::Vector2 screen, float depth,
                                              Engine::Vector2 screenSize);
    // The screen position of a world point, with its depth in front of the camera in z.
    static Engine::Vector3 WorldToScreenPoint(const Engine::Camera& camera, Engine::Vector3 world,
                                              Engine::Vector2 screenSize);
    // Where an object shows on screen: a UI element's rect centre, else its projected position.
    static Engine::Vector2 ScreenPositionOf(const Engine::GameObject& object, const Engine::Camera* camera,
                                            Engine::Vector2 screenSize);
};

}  // namespace Tarvo::Tech
