#pragma once
#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class GameObject;

// What the front-end renders from. The CameraService moves the main camera (tagged
// "MainCamera", else the first enabled one) to the live CameraRig.
class Camera : public Component {
public:
    float m_FieldOfView = 60;  // vertical, degrees
    bool m_Orthographic = false;
    float m_OrthographicSize = 5;  // half the view height, world units
    float m_NearClip = 0.3f;
    float m_FarClip = 1000;
    Color m_BackgroundColor = Color(0.19f, 0.3f, 0.47f);
    // An object the camera service keeps in view: a pose that would leave it outside the central
    // m_KeepInFrameMargin of the frame (0..1 of the half width and height) is pulled back along
    // its view until it is inside, so no blend or rig ever loses it. None: poses are kept as asked.
    Ref<GameObject> m_KeepInFrame;
    float m_KeepInFrameMargin = 0.85f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
