#pragma once
#include <chrono>
#include <cstdint>

namespace Engine {

// All time the game sees. The clock is virtual: it advances by the frame step the runtime
// gives it, so "real" time and the UTC wall clock move with the simulation and a headless
// run at any speed keeps wall-clock rules (advert spacing, time-outs) meaningful.
class Clock {
public:
    using UtcTime = std::chrono::system_clock::time_point;

    explicit Clock(UtcTime startUtc = std::chrono::system_clock::now()) : m_StartUtc(startUtc) {}

    // Scaled time of this frame, and game time since start.
    float DeltaTime() const { return m_DeltaTime; }
    double Time() const { return m_Time; }
    // Unscaled frame time and unscaled time since start.
    float UnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    double UnscaledTime() const { return m_UnscaledTime; }
    // Time since the application started, independent of the time scale.
    double RealtimeSinceStartup() const { return m_UnscaledTime; }
    float FixedDeltaTime() const { return m_FixedDeltaTime; }
    void SetFixedDeltaTime(float dt) { m_FixedDeltaTime = dt; }
    // Game time at the current fixed step while fixed updates run.
    double FixedTime() const { return m_FixedTime; }
    int64_t FrameCount() const { return m_FrameCount; }

    float TimeScale() const { return m_TimeScale; }
    void SetTimeScale(float scale) { m_TimeScale = scale < 0 ? 0 : scale; }
    // Game time stands still while held, whatever the scale: a dialog over the whole game holds
    // it without touching the scale the game itself sets (slow motion, its own popups).
    bool GameTimeHeld() const { return m_GameTimeHeld; }
    void SetGameTimeHeld(bool held) { m_GameTimeHeld = held; }

    UtcTime UtcNow() const {
        return m_StartUtc + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                std::chrono::duration<double>(m_UnscaledTime));
    }
    // Seconds since the Unix epoch, as wall-clock rules store them.
    double UtcNowSeconds() const {
        return std::chrono::duration<double>(UtcNow().time_since_epoch()).count();
    }
    UtcTime StartUtc() const { return m_StartUtc; }

    // Called by the runtime once per frame, before anything else runs.
    void BeginFrame(float unscaledDt) {
        m_UnscaledDeltaTime = unscaledDt;
        m_DeltaTime = m_GameTimeHeld ? 0 : unscaledDt * m_TimeScale;
        m_UnscaledTime += unscaledDt;
        m_Time += m_DeltaTime;
        ++m_FrameCount;
    }
    void SetFixedTime(double t) { m_FixedTime = t; }

private:
    UtcTime m_StartUtc;
    float m_DeltaTime = 0, m_UnscaledDeltaTime = 0;
    double m_Time = 0, m_UnscaledTime = 0, m_FixedTime = 0;
    float m_FixedDeltaTime = 1.f / 60.f;
    float m_TimeScale = 1;
    bool m_GameTimeHeld = false;
    int64_t m_FrameCount = 0;
};

}  // namespace Engine
