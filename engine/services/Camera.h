#pragma once
#include "engine/base/Color.h"
#include "engine/core/Component.h"

namespace Engine {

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

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
