/*
 * Turns one finger into a stick direction by listening to the input system's events. Down claims a
 * finger that Accepts lets through and plants the base, Set drags the handle through Follow, and
 * Up lets go through Release. Direction gives the finger's tilt while one is held and the external
 * input otherwise, both put through Shape so that dead zone and snapping apply alike.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace Engine {

void Joystick::OnEnable() { Subscribe(); }

// Retried every frame: the input system may be added after the stick.
void Joystick::Update() { Subscribe(); }

void Joystick::OnDisable() {
    m_Down.Unsubscribe();
    m_Set.Unsubscribe();
    m_Up.Unsubscribe();
    // With the handlers gone the finger's Up would not be heard, and the stick would stay held.
    Release();
}

void Joystick::Subscribe() {
    // The three subscriptions are made and dropped together, so m_Down speaks for all, and the
    // calls from Update add no second set of handlers.
    if (m_Down.IsConnected()) return;
    InputSystem* input = GetRuntime().GetSystem<InputSystem>();
    if (!input) return;
    m_Down = input->OnFingerDown.Subscribe([this](const Finger& f) {
        // The first accepted finger keeps the stick; other presses are ignored until it is
        // released.
        if (m_Finger || !Accepts(f)) return;
        m_Finger = f.id;
        m_Base = m_Handle = f.startPosition;
        m_FingerDirection = {};
    });
    m_Set = input->OnFingerSet.Subscribe([this](const Finger& f) {
        if (m_Finger == f.id) Follow(f);
    });
    m_Up = input->OnFingerUp.Subscribe([this](const Finger& f) {
        if (m_Finger == f.id) Release();
    });
}

bool Joystick::Accepts(const Finger& f) const {
    const RectTransform* zone = m_Zone.Get();
    if (!zone) return !f.overUI;
    if (!zone->GetWorldRect().Contains(f.startPosition)) return false;
    if (!f.overUI) return true;
    // Over the UI only through the zone's own graphics, never through a button inside it.
    const GameObject& zoneObject = zone->GetGameObject();
    // The Selectable test comes first, so a zone that is itself a button refuses hits on its own
    // graphic. Running out of parents means the graphic lies outside the zone.
    for (const GameObject* g = f.uiObject.Get(); g; g = g->GetTransform().Parent()) {
        if (g->GetComponent<Selectable>()) return false;
        if (g == &zoneObject) return true;
    }
    return false;
}

float Joystick::RangePixels() const {
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    // A range of 100 under a canvas scale of 1.5 is 150 pixels of drag.
    const float scale = canvas ? canvas->ScaleFactor(UISystem::ScreenSizeOf(GetRuntime())) : 1.f;
    return m_HandleRange * scale;
}

void Joystick::Follow(const Finger& f) {
    const float range = RangePixels();
    // Avoids dividing by zero below; handle and direction stay as they were.
    if (range <= 0) return;
    Vector2 offset = f.position - m_Base;
    if (offset.Magnitude() > range) offset = offset.Normalized() * range;
    m_Handle = m_Base + offset;
    // With range 100 a drag of (30, 40) tilts (0.3, 0.4), while (300, 400) is cut to (60, 80) and
    // tilts (0.6, 0.8).
    m_FingerDirection = Shape(offset / range);
}

Vector2 Joystick::Shape(Vector2 tilt) const {
    const float magnitude = tilt.Magnitude();
    // Tilts past the dead zone are not rescaled: at 0.1 the output steps from 0 straight to 0.1.
    if (magnitude < m_DeadZone || magnitude <= 0) return {};
    if (magnitude > 1) tilt = tilt / magnitude;
    // Each axis is tested alone: with dead zone 0.1 and both snaps on, (0.5, 0.05) reads (1, 0),
    // and (0.5, 0.5) becomes (1, 1), then about (0.71, 0.71).
    auto snap = [this](float v) { return std::fabs(v) > m_DeadZone ? (v > 0 ? 1.f : -1.f) : 0.f; };
    if (m_SnapX) tilt.x = snap(tilt.x);
    if (m_SnapY) tilt.y = snap(tilt.y);
    // Snapped diagonals are brought back onto the circle so they are not faster than straight moves.
    if (tilt.SqrMagnitude() > 1) tilt = tilt.Normalized();
    return tilt;
}

void Joystick::Release() {
    m_Finger.reset();
    m_FingerDirection = {};
    m_Handle = m_Base;
}

Vector2 Joystick::Direction() const { return m_Finger ? m_FingerDirection : Shape(m_External); }

}  // namespace Engine
