#pragma once
#include "engine/core/System.h"

namespace Engine {

// What the game asks of the display: the frame rate it wants, and the refresh rate of the
// screen's current resolution as the front-end reports it (60 until it does).
class DisplaySettings : public System {
public:
    static constexpr int DEFAULT_REFRESH_RATE = 60;
    // The platform's default pacing.
    static constexpr int UNSET_FRAME_RATE = -1;

    int RefreshRate() const { return m_RefreshRate; }
    void SetRefreshRate(int hertz);
    int TargetFrameRate() const { return m_TargetFrameRate; }
    // A value below 1 means the platform default.
    void SetTargetFrameRate(int framesPerSecond);

private:
    int m_RefreshRate = DEFAULT_REFRESH_RATE;
    int m_TargetFrameRate = UNSET_FRAME_RATE;
};

}  // namespace Engine
