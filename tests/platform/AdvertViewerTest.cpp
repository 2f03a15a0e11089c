/*
 * Runs the automatic advert viewer against a display and checks what it presses and in which
 * frame. Show starts an advert, the runtime's frames give the viewer its turns, and its presses
 * come back through the display's ClosePressed and Clicked events into heard. Timing is counted in
 * frames, 60 to the second, so one Step more or less changes the expected text. The journal traces
 * the presses, refused ones included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "platform/AdvertDisplay.h"
#include "platform/AdvertViewer.h"
#include "platform/ApplicationPause.h"

namespace {

using Platform::AdvertDisplay;
using Platform::AdvertViewer;
using Platform::ViewerSettings;
using Kind = AdvertDisplay::Kind;
using Mode = ViewerSettings::Mode;

// A display, a viewer on it, and what the advert side hears, with the game seconds it heard it at.
struct ViewerWorld {
    // Member order matters: display and journal are references into the runtime, so it has to be
    // built first, and links, declared last, is destroyed first while the display still exists.
    Engine::Runtime runtime;
    AdvertDisplay& display = runtime.AddSystem<AdvertDisplay>(runtime);
    Engine::EventJournal& journal = runtime.AddSystem<Engine::EventJournal>(runtime);
    std::vector<std::string> heard;
    std::vector<Engine::Subscription> links;

    explicit ViewerWorld(ViewerSettings settings) {
        // Added here because it needs the settings; the display system is already in the runtime
        // by then.
        runtime.AddSystem<AdvertViewer>(runtime, settings);
        links.push_back(display.ClosePressed.Subscribe([this](Kind k) { Hear("close", k); }));
        links.push_back(display.Clicked.Subscribe([this](Kind k) { Hear("click", k); }));
    }
    // The frame number goes into the text, so one string comparison covers the press, the kind of
    // advert and the moment.
    void Hear(const char* what, Kind kind) {
        heard.push_back(std::string(what) + " " + AdvertDisplay::ToString(kind) + " at " +
                        std::to_string(static_cast<int>(runtime.GetClock().FrameCount())));
    }
    AdvertViewer& Viewer() { return *runtime.GetSystem<AdvertViewer>(); }
};

TEST(AdvertViewer, EachModeClosesAndClicksOnTheEngineClock) {
    struct Case {
        const char* name;
        // The second number is a delay in seconds, the third a click rate. Watch counts the delay
        // from the moment the close control shows: (2 + 1.5) * 60 gives frame 210. CloseEarly
        // counts it from the start of the advert: 2 * 60 gives frame 120, after the control came
        // at 60, so nothing is refused. With no delay the early try is refused once and the close
        // follows at 60.
        ViewerSettings settings;
        Kind kind;
        double closableAfter;
        std::vector<std::string> heard;  // frames counted from the one the advert showed in
        int refusals;                    // "close_refused" trace lines
    };
    // Shown before frame 1: the control shows at frame 60 * closableAfter (the first, at 0).
    const Case cases[] = {
        {"watch closes as the control shows", {}, Kind::Interstitial, 5, {"close interstitial at 300"}, 0},
        {"watch waits its delay", {Mode::Watch, 1.5, 0}, Kind::Rewarded, 2, {"close rewarded at 210"}, 0},
        {"close early is refused until the control shows", {Mode::CloseEarly, 0, 0}, Kind::Interstitial, 1,
         {"close interstitial at 60"}, 1},
        {"close early after the control closes at its delay", {Mode::CloseEarly, 2, 0}, Kind::Interstitial, 1,
         {"close interstitial at 120"}, 0},
        {"click clicks at once, then closes", {Mode::Click, 0, 0}, Kind::Rewarded, 1,
         {"click rewarded at 1", "close rewarded at 60"}, 0},
        {"a click rate of 1 clicks in any mode", {Mode::Watch, 0, 1}, Kind::Interstitial, 0.5,
         {"click interstitial at 1", "close interstitial at 30"}, 0},
        {"a closable-at-once advert goes the first frame", {}, Kind::Interstitial, 0, {"close interstitial at 1"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerWorld world(c.settings);
        world.display.Show({.kind = c.kind, .unitId = "unit", .placement = "I_Test", .closableAfter = c.closableAfter});
        // Eight seconds are 480 frames, well past the latest close at 300, so a second press would
        // still be heard.
        world.runtime.RunFrames(60 * 8);
        EXPECT_EQ(world.heard, c.heard);
        EXPECT_FALSE(world.display.FullScreenAdvert());
        // A refused close does not reach heard but is traced, so the early case has one heard
        // press and one refusal, two lines in all.
        EXPECT_EQ(world.journal.Count("advert_viewer"), static_cast<int>(c.heard.size()) + c.refusals);
    }
}

TEST(AdvertViewer, StandsAsideWhileDisabledOrAwayAndClicksBannersAtItsRate) {
    ViewerWorld world({Mode::Watch, 0, 0});
    world.Viewer().SetEnabled(false);  // the player at the window
    world.display.Show({.kind = Kind::Interstitial, .closableAfter = 1});
    // Twice the 60 frames the control needs, so the advert stays for want of the viewer and not of
    // time.
    world.runtime.RunFrames(120);
    EXPECT_TRUE(world.display.FullScreenAdvert());
    world.Viewer().SetEnabled(true);  // picks up the advert that shows
    world.runtime.Step();
    EXPECT_FALSE(world.display.FullScreenAdvert());

    // In the background the person is away: the advert waits until the game is back.
    auto& pause = Platform::ApplicationPause::Of(world.runtime);
    // The runtime keeps stepping in the background, so the 60 frames below really pass and count
    // towards the frame numbers.
    pause.Set(world.runtime, Platform::ApplicationPause::Reason::Background, true);
    world.display.Show({.kind = Kind::Rewarded, .closableAfter = 0});
    world.runtime.RunFrames(60);
    EXPECT_TRUE(world.display.FullScreenAdvert());
    pause.Set(world.runtime, Platform::ApplicationPause::Reason::Background, false);
    world.runtime.Step();
    EXPECT_FALSE(world.display.FullScreenAdvert());

    // A banner at a click rate of 0 is never clicked, and no chance is drawn for it.
    const uint64_t before = Engine::Random(world.runtime.GetRandom()).NextU64();
    world.display.Show({.kind = Kind::Banner});
    world.runtime.RunFrames(5);
    // Both sides copy the generator and draw from the copy, which leaves the world's own
    // untouched; equal values mean that nothing was drawn in between.
    EXPECT_EQ(Engine::Random(world.runtime.GetRandom()).NextU64(), before);
    // The frames add up: 120 while disabled and 1 step give 121, then 60 in the background and 1
    // step give 182.
    EXPECT_EQ(world.heard, (std::vector<std::string>{"close interstitial at 121", "close rewarded at 182"}));

    // A click rate of 0 does not hold Click mode back; the mode itself is enough for a click.
    ViewerWorld clicker({Mode::Click, 0, 0});
    clicker.display.Show({.kind = Kind::Banner});
    clicker.runtime.RunFrames(3);
    clicker.display.Show({.kind = Kind::Banner});  // shown again: a new banner, a new click
    clicker.runtime.RunFrames(3);
    EXPECT_EQ(clicker.heard, (std::vector<std::string>{"click banner at 1", "click banner at 4"}));
}

TEST(AdvertViewer, AClickRateDrawsFromTheEnginesGeneratorSoTheSameSeedClicksTheSameAdverts) {
    auto clicks = [](uint64_t seed) {
        ViewerWorld world({Mode::Watch, 0, 0.5});
        // Seeded after the world is built and before the first advert, so draws made while setting
        // up cannot shift the sequence.
        world.runtime.GetRandom().Seed(seed);
        std::vector<bool> clicked;
        for (int i = 0; i < 24; ++i) {
            world.heard.clear();
            world.display.Show({.kind = Kind::Interstitial, .closableAfter = 0});
            world.runtime.RunFrames(2);
            // An advert closable at once is closed in its first frame, so two entries mean a click
            // and a close, and one means a close alone.
            clicked.push_back(world.heard.size() == 2);
        }
        return clicked;
    };
    const auto first = clicks(7);
    EXPECT_EQ(clicks(7), first);
    const auto count = std::count(first.begin(), first.end(), true);
    // With 24 adverts at a rate of 0.5 about 12 clicks are expected; the bounds allow 4 to 20, and
    // the fixed seed keeps the count the same on each run.
    EXPECT_GT(count, 3);
    EXPECT_LT(count, 21);
}

}  // namespace
