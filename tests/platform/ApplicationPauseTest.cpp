/*
 * Runs one ordered list of actions against a single runtime and checks that the reasons to pause,
 * an advert or a window in the background, combine into one state. Each step starts from what the
 * step before it left behind, so rows cannot be reordered alone. The state is checked after every
 * step, the messages heard by the game once at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "platform/AdvertDisplay.h"
#include "platform/ApplicationPause.h"
#include "tests/platform/PauseListener.h"

namespace {

using Platform::ApplicationPause;
using PlatformTest::PauseListener;
using Reason = ApplicationPause::Reason;

// The window minimised while an advert shows, restored before it goes, or the other way round:
// the game hears one pause and one resume, the resume only once nothing covers it.
TEST(ApplicationPause, TheGameResumesOnlyWhenTheLastReasonGoes) {
    using Kind = Platform::AdvertDisplay::Kind;
    struct Step {
        const char* what;
        void (*act)(Engine::Runtime&, Platform::AdvertDisplay&);
        // The state expected after the step, whether or not the step changed it.
        bool paused;
    };
    auto background = [](bool away) {
        // The unary plus turns each lambda into a function pointer. The two lambdas have different
        // types, so the conditional needs that common type, and a pointer cannot carry a captured
        // "away".
        return away ? +[](Engine::Runtime& rt, Platform::AdvertDisplay&) { ApplicationPause::Of(rt).Set(rt, Reason::Background, true); }
                    : +[](Engine::Runtime& rt, Platform::AdvertDisplay&) { ApplicationPause::Of(rt).Set(rt, Reason::Background, false); };
    };
    const Step steps[] = {
        {"advert shows", [](Engine::Runtime&, Platform::AdvertDisplay& d) { d.Show({.kind = Kind::Rewarded}); }, true},
        {"minimised", background(true), true},
        {"restored behind the advert", background(false), true},
        {"advert goes", [](Engine::Runtime&, Platform::AdvertDisplay& d) { d.Hide(Kind::Rewarded); }, false},
        {"minimised again", background(true), true},
        {"minimised twice", background(true), true},
        {"an advert shows while away", [](Engine::Runtime&, Platform::AdvertDisplay& d) { d.Show({.kind = Kind::Interstitial}); }, true},
        {"and goes while away", [](Engine::Runtime&, Platform::AdvertDisplay& d) { d.Hide(Kind::Interstitial); }, true},
        {"restored", background(false), false},
        {"restored twice", background(false), false},
    };
    Engine::Runtime runtime;
    auto& display = runtime.AddSystem<Platform::AdvertDisplay>(runtime);
    std::vector<bool> heard;
    runtime.CreateGameObject("app").AddComponent<PauseListener>().heard = &heard;
    runtime.Step();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(runtime, display);
        EXPECT_EQ(ApplicationPause::Of(runtime).Paused(), s.paused);
    }
    // Ten steps give four messages: the advert shows, the advert goes, the window is minimised
    // again, the window is restored. Repeating a reason already set or cleared sends nothing.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
