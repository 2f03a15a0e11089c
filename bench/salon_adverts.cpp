// The advert layer at full traffic: the SDK, its mediation provider and the simulated network at
// fill 0.3 (constant load failures and retries), a viewer closing each advert as soon as its close
// control shows, and a request for the next advert as soon as one is ready. Against the same
// runtime with no advert traffic, the difference is the layer's cost per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/EngineSetup.h"
#include "app/FrameTimes.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "platform/AdvertDisplay.h"
#include "publisher_sdk/OrvexSDK.h"
#include "bench/SalonBench.h"

namespace fs = std::filesystem;
using Quillon::HyperCasual::OrvexSDK;

namespace {

fs::path g_Content;  // the shipped content folder
constexpr int kMeasuredFrames = 60 * 60 * 10;


// One frame of a viewer who closes what it can and a game that shows whatever is ready.
void ViewAndAsk(Platform::AdvertDisplay& display, int frame) {
    if (display.CloseShown()) display.PressClose();
    if (display.FullScreenAdvert()) return;
    if (frame % 2 == 0 && OrvexSDK::IsInterstitialReady("I_After60sec"))
        OrvexSDK::ShowInterstitial("I_After60sec");
    else if (OrvexSDK::IsRewardedReady("RV_Upgrade_Chair"))
        OrvexSDK::ShowRewarded("RV_Upgrade_Chair");
}

void BM_AdvertLayerFrame(benchmark::State& state) {
    const bool adverts = state.range(0) != 0;
    SalonBench::ScratchDir scratch("salon-adverts");
    Engine::RuntimeConfig config;
    config.dataDirectory = scratch.path;
    config.contentDirectory = g_Content;
    Salon::EngineSettings settings;
    settings.platformOverrides = {{"adNetwork", {{"fillRate", 0.3}}}};
    std::string error;
    auto runtime = Salon::CreateEngine(config, error, settings);
    if (!runtime) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Trace lines are built as a scenario run builds them.
    runtime->AddSystem<Engine::EventJournal>(*runtime).SetListener([](const nlohmann::json&) {}, false);
    auto& display = runtime->RequireSystem<Platform::AdvertDisplay>("the advert benchmark");
    OrvexSDK::StartOrvexSDK();
    int frame = 0;
    for (; frame < 600; ++frame) {
        runtime->Step();
        if (adverts) ViewAndAsk(display, frame);
    }
    Salon::FrameTimes frames;
    frames.Reserve(kMeasuredFrames);
    int shown = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        runtime->Step();
        const bool before = display.FullScreenAdvert().has_value();
        if (adverts) ViewAndAsk(display, ++frame);
        shown += !before && display.FullScreenAdvert().has_value();
        frames.Add(std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["adverts_shown"] = shown;
    state.counters["frame_p50_us"] = frames.Percentile(0.5);
    state.counters["frame_p99_us"] = frames.Percentile(0.99);
    state.counters["frame_max_us"] = frames.Max();
}
BENCHMARK(BM_AdvertLayerFrame)
    ->ArgName("adverts")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return SalonBench::Main(argc, argv, g_Content); }
