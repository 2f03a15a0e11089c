/*
 * Guards two display numbers: a refresh rate below 1 is refused with a warning, while a target
 * frame rate below 1 becomes UNSET_FRAME_RATE.
 */
#include "engine/services/DisplaySettings.h"

#include "engine/base/Log.h"

namespace Engine {

void DisplaySettings::SetRefreshRate(int hertz) {
    if (hertz < 1) {
        Log::Warning("DisplaySettings: refresh rate {} Hz is not possible; keeping {} Hz", hertz, m_RefreshRate);
        return;
    }
    m_RefreshRate = hertz;
}

void DisplaySettings::SetTargetFrameRate(int framesPerSecond) {
    m_TargetFrameRate = framesPerSecond < 1 ? UNSET_FRAME_RATE : framesPerSecond;
}

}  // namespace Engine
