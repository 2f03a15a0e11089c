#pragma once

namespace Engine {
class Runtime;
}

namespace Platform {

// Why the application is paused: sent to the background (the window minimised, a scenario's
// trip away) or covered by a full-screen advert. A phone pauses an app once however many things
// cover it, and resumes it only when the last one goes: the components hear one pause when the
// first reason comes and one resume when the last goes. One per run; main thread only.
class ApplicationPause {
public:
    enum class Reason { Background, Advert };

    static ApplicationPause& Of(Engine::Runtime& runtime);

    void Set(Engine::Runtime& runtime, Reason reason, bool held);
    bool Held(Reason reason) const { return (m_Held & Bit(reason)) != 0; }
    bool Paused() const { return m_Held != 0; }

private:
    static unsigned Bit(Reason reason) { return 1u << static_cast<unsigned>(reason); }

    unsigned m_Held = 0;
};

}  // namespace Platform
