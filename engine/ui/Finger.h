#pragma once
#include "engine/base/Vector2.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Engine {

enum class FingerPhase { Began, Moved, Stationary, Ended };

// One touch (or the mouse) during one frame, in screen pixels (origin bottom-left, y up).
struct Finger {
    int id = 0;
    FingerPhase phase = FingerPhase::Began;
    Vector2 startPosition;
    Vector2 position;
    Vector2 delta;         // since the previous frame
    double downTime = 0;   // unscaled clock time of the press
    bool overUI = false;   // went down on a UI graphic that takes raycasts
    Ref<GameObject> uiObject;  // that graphic's object
    bool cancelled = false;    // ended because something covered the screen, not lifted: no click

    bool IsDown() const { return phase != FingerPhase::Ended; }
};

}  // namespace Engine
