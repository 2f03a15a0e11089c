/*
 * Measures what one engine frame of a playing, looping video costs at three picture sizes. It
 * encodes a short clip to a temporary file, plays it into a render texture and times the player's
 * steps; writing the clip and deleting it stay outside the timed loop.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/media/VideoPlayer.h"
#include "tests/engine/media/VideoFixture.h"

using namespace Engine;

namespace {

// A looping 30 fps clip with moving detail (not flat colour, which costs the decoder nothing),
// stepped one 60 Hz engine frame at a time: the main thread's cost of a playing video.
void BM_Video_PlayingFrame(benchmark::State& state) {
    // Keeps 16:9: a width of 320 gives 180, 640 gives 360 and 1280 gives 720.
    const int width = static_cast<int>(state.range(0)), height = width * 9 / 16;
    // The process id and the width keep parallel runs and different sizes from sharing a file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("salon-bench-video-" + std::to_string(getpid()) + "-" + std::to_string(width) + ".mp4");
    const bool written = MediaTest::WriteVideo(
        file, AV_CODEC_ID_MPEG4, 30, 60,
        [&](int i, std::vector<uint32_t>& argb) {
            // Red and green change with the frame, blue only with the position. Red moves four
            // pixels a frame and wraps at 256: x = 100 in frame 40 gives 260 & 0xFF = 4.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    argb[static_cast<size_t>(y * width + x)] =
                        0xFF000000u | static_cast<uint32_t>(((x + i * 4) & 0xFF) << 16) | static_cast<uint32_t>(((y * 3 + i) & 0xFF) << 8) |
                        static_cast<uint32_t>((x ^ y) & 0xFF);
        },
        width, height);
    if (!written) {
        state.SkipWithError("cannot write the clip");
        return;
    }
    Runtime rt;
    auto& player = rt.CreateGameObject("Square").AddComponent<VideoPlayer>();
    player.m_Url = file;
    player.m_IsLooping = true;
    player.m_TargetTexture = std::make_shared<RenderTexture>(1, 1);
    player.Play();
    // Steps the player itself, not the runtime, so other systems are not counted. At 1/60 s a
    // step, the 60 pictures at 30 fps last 2 s, or 120 steps.
    for (auto _ : state) player.Step(1.0 / 60);
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + " mpeg4 at 30 fps, loop reopens each 2 s");
    std::filesystem::remove(file);
}
BENCHMARK(BM_Video_PlayingFrame)->Arg(320)->Arg(640)->Arg(1280)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
