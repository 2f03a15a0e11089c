#pragma once
#include <cstdint>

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

    // A front-end that draws says so before the first step and notes every frame it presents;
    // headless runs present none and wait for none.
    void SetPresentsFrames(bool presents) { m_PresentsFrames = presents; }
    void NoteFramePresented() { ++m_FramesPresented; }
    int64_t FramesPresented() const { return m_FramesPresented; }
    // True until a drawing front-end has shown its first frame.
    bool AwaitsFirstFrame() const { return m_PresentsFrames && m_FramesPresented == 0; }

private:
    bool m_PresentsFrames = false;
    int64_t m_FramesPresented = 0;
    int m_RefreshRate = DEFAULT_REFRESH_RATE;
    int m_TargetFrameRate = UNSET_FRAME_RATE;
};

}  // namespace Engine
