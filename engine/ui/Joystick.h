#pragma once
#include <optional>

#include "engine/base/Vector2.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Finger.h"

namespace Engine {

class RectTransform;

// A floating on-screen stick: it appears where a finger goes down off the UI (inside its zone,
// when it has one) and points from there to the finger. Keyboard or gamepad input comes in
// through SetExternalDirection and is used while no finger holds the stick.
class Joystick : public Component {
public:
    float m_HandleRange = 100;  // drag for a full tilt, in pixels (canvas units under a canvas)
    float m_DeadZone = 0.1f;    // tilts below this fraction of the range read as zero
    bool m_SnapX = false;       // the axis reads -1, 0 or 1
    bool m_SnapY = false;
    Ref<RectTransform> m_Zone;  // presses must start inside it; a hit on its own graphic still counts

    // Within the unit circle; zero when released.
    Vector2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    void SetExternalDirection(Vector2 direction) { m_External = direction; }
    Vector2 ExternalDirection() const { return m_External; }

    // What the front-end draws, in screen pixels.
    bool IsVisible() const { return m_Finger.has_value(); }
    bool IsHeld() const { return m_Finger.has_value(); }
    std::optional<int> FingerId() const { return m_Finger; }
    Vector2 BasePosition() const { return m_Base; }
    Vector2 HandlePosition() const { return m_Handle; }
    // Pixels of drag for a full tilt on the current screen.
    float RangePixels() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Subscribe();
    bool Accepts(const Finger& finger) const;
    void Follow(const Finger& finger);
    Vector2 Shape(Vector2 tilt) const;
    void Release();

    Subscription m_Down, m_Set, m_Up;
    std::optional<int> m_Finger;
    Vector2 m_Base, m_Handle;
    Vector2 m_FingerDirection;
    Vector2 m_External;
};

}  // namespace Engine
