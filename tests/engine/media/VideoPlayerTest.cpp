/*
 * Plays short generated clips through VideoPlayer and recognises the frame on show by the colour
 * at the centre of the target texture. Time moves only as the tests run engine frames, so they do
 * not depend on how fast the machine is. The fixture owns the runtime, the target, a scratch
 * directory for the clips, a count of the ends reached and a list of logged errors.
 */
#include "engine/media/VideoPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "VideoFixture.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

using Engine::RenderTexture;
using Engine::VideoPlayer;
namespace fs = std::filesystem;

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;
const std::vector<uint32_t> kClip = {kRed, kGreen, kBlue, kWhite};  // at 10 frames a second: 0.4 s

// Near enough after a trip through YUV and a lossy codec.
bool Near(uint32_t a, uint32_t b) {
    // Each channel may be off by up to 40 of 255. Any two of the clip's colours differ by 255 in
    // at least one channel, so they cannot be confused.
    for (int shift : {0, 8, 16, 24})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 40) return false;
    return true;
}

std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "salon-video-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
        // The sink captures this fixture, so TearDown has to remove it while the members it writes
        // to still exist.
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view text) {
            std::lock_guard lock(m_Mutex);
            if (level == Engine::LogLevel::Error) m_Errors.emplace_back(text);
        });
    }
    void TearDown() override {
        Engine::Log::SetSink({});
        fs::remove_all(m_Dir);
    }
    // A player on a scene object, playing into a fresh target, counting its ends.
    VideoPlayer& MakePlayer(const fs::path& file, bool loop) {
        auto& player = rt.CreateGameObject("Square").AddComponent<VideoPlayer>();
        player.m_Url = file;
        player.m_IsLooping = loop;
        player.m_TargetTexture = target;
        // Assigning replaces the subscription of an earlier player, so the fixture holds only the
        // latest one.
        m_Ends = player.loopPointReached.Subscribe([this](VideoPlayer&) { ++ends; });
        return player;
    }
    fs::path Clip(const char* name = "clip.avi", AVCodecID codec = AV_CODEC_ID_MPEG4) {
        const fs::path file = m_Dir / name;
        EXPECT_TRUE(MediaTest::WriteVideo(file, codec, 10, kClip)) << name;
        return file;
    }
    // Runs whole engine frames (60 a second) up to the given clip time.
    void RunTo(double seconds) {
        // The time counts from the start of the test, not from the last call: RunTo(0.45) stops at
        // 27 frames, and RunTo(0.55) after it runs only 6 more. The small margin keeps a rounding
        // error in the product from adding a frame.
        while (m_Ran + 1e-6 < seconds * 60) {
            rt.RunFrames(1);
            ++m_Ran;
        }
    }
    // The centre is far from the borders, and a target without any width gives 0.
    uint32_t Shown() const { return target->Width() > 0 ? target->PixelAt(target->Width() / 2, target->Height() / 2) : 0; }

    // Declared first and so destroyed last, after m_Ends, whose subscription belongs to a player
    // living in this runtime.
    Engine::Runtime rt{Engine::RuntimeConfig{.seed = 7}};
    std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>(1, 1);
    int ends = 0;
    fs::path m_Dir;
    std::mutex m_Mutex;
    std::vector<std::string> m_Errors;

private:
    Engine::Subscription m_Ends;
    int m_Ran = 0;
};

TEST_F(VideoPlayerTest, FramesFollowTheEngineClockAtTheClipsRateInEveryContainer) {
    struct Case {
        const char* file;
        AVCodecID codec;
    } cases[] = {{"mpeg4.avi", AV_CODEC_ID_MPEG4}, {"mjpeg.avi", AV_CODEC_ID_MJPEG}, {"mpeg4.mp4", AV_CODEC_ID_MPEG4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A new target for each container, so a picture left by the previous clip cannot satisfy
        // the checks.
        target = std::make_shared<RenderTexture>(1, 1);
        ends = 0;
        VideoPlayer& player = MakePlayer(Clip(c.file, c.codec), false);
        // Preparing alone has to resize the 1 x 1 target to the clip and show its first frame.
        ASSERT_TRUE(player.Prepare());
        EXPECT_EQ(target->Width(), 64);
        EXPECT_EQ(target->Height(), 48);
        EXPECT_DOUBLE_EQ(player.FrameRate(), 10);
        EXPECT_TRUE(Near(Shown(), kRed)) << "the first frame is a poster before playing: " << Hex(Shown());
        // The runtime keeps running through all three clips, so times are measured from here
        // instead of with RunTo.
        const double start = rt.GetClock().UnscaledTime();
        player.Play();
        // Red was already written by Prepare, so only green, blue and white are still to come:
        // three writes.
        const uint64_t before = target->Version();
        // Each frame's middle, then past the end.
        const std::pair<double, uint32_t> expected[] = {{0.05, kRed}, {0.15, kGreen}, {0.25, kBlue}, {0.35, kWhite}};
        for (const auto& [at, colour] : expected) {
            while (rt.GetClock().UnscaledTime() - start + 1e-6 < at) rt.RunFrames(1);
            EXPECT_TRUE(Near(Shown(), colour)) << "at " << at << " s: " << Hex(Shown());
        }
        EXPECT_EQ(target->Version(), before + 3) << "each new frame is written once";
        // At 0.35 s the last frame is still within its 0.1 s, and the end comes only at 0.4 s.
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(player.IsPlaying());
        while (rt.GetClock().UnscaledTime() - start + 1e-6 < 0.6) rt.RunFrames(1);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_TRUE(Near(Shown(), kWhite)) << "the last frame stays";
        // The object stays in the scene, so it is switched off before the next clip plays.
        player.GetGameObject().SetActive(false);
    }
}

TEST_F(VideoPlayerTest, ALoopStartsOverAtEveryEndAndStopGoesBackToTheStart) {
    VideoPlayer& player = MakePlayer(Clip(), true);
    player.Play();
    // The clip lasts 0.4 s, so 0.45 s is 0.05 s into the second round, which is red. Likewise 0.55
    // s is 0.15 s into it, which is green, and 0.95 s is the same place in the third round, after
    // two ends.
    RunTo(0.45);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(Near(Shown(), kRed)) << Hex(Shown());
    RunTo(0.55);
    EXPECT_TRUE(Near(Shown(), kGreen)) << Hex(Shown());
    RunTo(0.95);
    EXPECT_EQ(ends, 2);

    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.Time(), 0);
    RunTo(1.25);
    EXPECT_TRUE(Near(Shown(), kGreen)) << "the frame shown at the stop stays: " << Hex(Shown());
    player.Play();
    // Play was called at 1.25 s, so this is 0.15 s into a new run. Resuming at the old place would
    // show a different frame.
    RunTo(1.40);
    EXPECT_TRUE(Near(Shown(), kGreen)) << "played again from the start: " << Hex(Shown());

    // A handler may stop the player at the end; nothing is shown or raised after it.
    auto stopAtEnd = player.loopPointReached.Subscribe([](VideoPlayer& p) { p.Stop(); });
    // The run from 1.25 s ends at 1.65 s and brings the third end. If the player went on looping,
    // the next end would come at 2.05 s, which the run to 3.0 s below would count.
    RunTo(2.0);
    EXPECT_EQ(ends, 3);
    EXPECT_FALSE(player.IsPlaying());
    RunTo(3.0);
    EXPECT_EQ(ends, 3);
}

TEST_F(VideoPlayerTest, APausedPlayerHoldsItsFrameAndAHeldGameDoesNot) {
    VideoPlayer& player = MakePlayer(Clip(), false);
    player.Play();
    RunTo(0.15);
    player.Pause();
    // The pause lasts longer than the rest of the clip, so a player that kept counting would show
    // white by now.
    RunTo(0.5);
    EXPECT_TRUE(Near(Shown(), kGreen)) << Hex(Shown());
    rt.GetClock().SetGameTimeHeld(true);  // a full-screen advert over the game
    player.Play();
    // Playback resumes at 0.15 s and 0.1 s more passes, which gives 0.25 s, the middle of blue.
    // Holding the game time must not stop the video.
    RunTo(0.6);
    EXPECT_TRUE(Near(Shown(), kBlue)) << Hex(Shown());
}

TEST_F(VideoPlayerTest, AFileThatIsNoVideoFailsNamingIt) {
    const fs::path garbage = m_Dir / "garbage.mp4", text = m_Dir / "text.avi", missing = m_Dir / "missing.avi";
    std::ofstream(garbage, std::ios::binary) << std::string(4096, '\x5a');
    std::ofstream(text) << "not a video at all";
    const fs::path real = Clip();
    std::ifstream in(real, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const fs::path cut = m_Dir / "cut.avi";
    // Keeps only the first 200 bytes of a working clip, so the file begins like a real AVI and
    // then breaks off.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, 200);
    for (const fs::path& file : {garbage, text, missing, cut}) {
        SCOPED_TRACE(file.string());
        // Errors of the previous file would otherwise satisfy the checks on this one.
        m_Errors.clear();
        VideoPlayer& player = MakePlayer(file, false);
        std::string reported;
        auto onError = player.errorReceived.Subscribe([&](VideoPlayer&, const std::string& error) { reported = error; });
        player.Play();
        // No frame has run since Play, so the failure has to be noticed and reported inside that
        // call.
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_NE(reported.find(file.string()), std::string::npos) << reported;
        EXPECT_EQ(reported, player.Error());
        // Stops the test here if nothing was logged, because front below needs at least one entry.
        ASSERT_FALSE(m_Errors.empty());
        EXPECT_NE(m_Errors.front().find(file.string()), std::string::npos);
        EXPECT_EQ(VideoPlayer::Poster(file), nullptr);
        RunTo(0.5);  // a failed player's frames do nothing
        EXPECT_EQ(ends, 0);
    }
    // A poster needs neither a player nor a running clock: it is the clip's first frame, decoded
    // straight from the file.
    const auto poster = VideoPlayer::Poster(real);
    ASSERT_NE(poster, nullptr);
    EXPECT_TRUE(Near(poster->PixelAt(3, 3), kRed));
}

}  // namespace
