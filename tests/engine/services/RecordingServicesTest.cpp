/*
 * Checks the particle, audio and haptics services, which record what the game asks for. Each keeps
 * a history of plays; audio and haptics also hold queues that the front end empties by taking
 * them, so a second take finds nothing. Running particle bursts and sounds age as the runtime
 * steps, which is why tests count frames to reach a duration. Components such as the emitter and
 * the audio source pass their plays on to the service in their runtime.
 */
#include "engine/services/AudioService.h"
#include "engine/services/AudioSource.h"
#include "engine/services/HapticsService.h"
#include "engine/services/ParticleEmitter.h"
#include "engine/services/ParticleService.h"

#include "ServicesTestSupport.h"

namespace {

using namespace Engine;

class ParticleTest : public ServicesTest::Fixture {
protected:
    // The 3 is how many plays the history keeps.
    ParticleService& particles = rt.AddSystem<ParticleService>(rt, 3);
};

TEST_F(ParticleTest, OneShotIsRecordedAndItsBurstAgesOutAfterItsDuration) {
    rt.RunFrames(2);
    const uint64_t id = particles.PlayAt("Sparkle", {1, 2, 3}, Color(1, 0, 0), 0.25f);
    ASSERT_EQ(particles.Played().Size(), 1u);
    const ParticlePlay& play = particles.Played()[0];
    EXPECT_EQ(play.effect, "Sparkle");
    EXPECT_EQ(play.position, Vector3(1, 2, 3));
    EXPECT_EQ(play.frame, 2);
    EXPECT_DOUBLE_EQ(play.time, rt.GetClock().Time());
    rt.RunFrames(14);  // 14/60 s < 0.25 s
    ASSERT_EQ(particles.ActiveBursts().size(), 1u);
    EXPECT_NEAR(particles.ActiveBursts()[0].age, 14 / 60.f, 1e-4f);
    // 14/60 s of 0.25 s is a progress of about 0.93. One more frame makes 15/60 = 0.25 s, and the
    // burst is gone.
    EXPECT_GT(particles.ActiveBursts()[0].Progress(), 0.9f);
    rt.RunFrames(1);
    EXPECT_FALSE(particles.IsActive(id));
    EXPECT_TRUE(particles.ActiveBursts().empty());
}

TEST_F(ParticleTest, PlayedKeepsOnlyTheNewestRecords) {
    // Five plays into a history of three push out "a" and "b". Index 0 is then the oldest one
    // left, while the total still counts all five.
    for (const char* effect : {"a", "b", "c", "d", "e"}) particles.PlayAt(effect, {});
    ASSERT_EQ(particles.Played().Size(), 3u);
    EXPECT_EQ(particles.Played()[0].effect, "c");
    EXPECT_EQ(particles.Played().Back().effect, "e");
    EXPECT_EQ(particles.Played().TotalCount(), 5u);
}

TEST_F(ParticleTest, EmitterBurstFollowsItsObjectLoopsUntilStoppedAndStopsWhenDisabled) {
    GameObject& chair = rt.CreateGameObject("Chair");
    auto& emitter = chair.AddComponent<ParticleEmitter>();
    emitter.m_Effect = "Foam";
    emitter.m_Looping = true;
    // 0.1 s is 6 frames, so the 30 frames below cover five rounds of the loop.
    emitter.m_Duration = 0.1f;
    emitter.Play();
    EXPECT_TRUE(emitter.IsPlaying());
    // Moved after Play, so the burst has to pick up the position again while it runs.
    chair.GetTransform().SetPosition({4, 0, 0});
    rt.RunFrames(30);
    ASSERT_EQ(particles.ActiveBursts().size(), 1u);
    EXPECT_EQ(particles.ActiveBursts()[0].position, Vector3(4, 0, 0));
    EXPECT_TRUE(emitter.IsPlaying());
    emitter.Stop();
    EXPECT_FALSE(emitter.IsPlaying());
    EXPECT_TRUE(particles.ActiveBursts().empty());

    emitter.Play();
    // Switching the object off ends the burst at once, without a step.
    chair.SetActive(false);
    EXPECT_TRUE(particles.ActiveBursts().empty());
    emitter.Play();  // inactive: nothing plays
    // Only the two plays on an active object count: neither the loop's repeats nor the refused
    // play adds a record.
    EXPECT_EQ(particles.Played().TotalCount(), 2u);
    EXPECT_FALSE(emitter.IsPlaying());
}

TEST_F(ParticleTest, EmitterThatPlaysOnAwakeStartsWhenEnabled) {
    GameObject& dryer = rt.CreateGameObject("Dryer");
    // Inactive first, so the fields can be filled in before the component is enabled; otherwise it
    // could start with no effect name set.
    dryer.SetActive(false);
    auto& emitter = dryer.AddComponent<ParticleEmitter>();
    emitter.m_Effect = "Steam";
    emitter.m_PlayOnAwake = true;
    EXPECT_TRUE(particles.Played().Empty());
    dryer.SetActive(true);
    EXPECT_TRUE(emitter.IsPlaying());
    EXPECT_EQ(particles.Played().Back().effect, "Steam");
}

class AudioTest : public ServicesTest::Fixture {
protected:
    AudioService& audio = rt.AddSystem<AudioService>(rt);
    GameObject& radio = rt.CreateGameObject("Radio");
    AudioSource& source = radio.AddComponent<AudioSource>();
};

TEST_F(AudioTest, PlaysAreRecordedAndQueuedForTheFrontEndOnce) {
    source.m_Clip = "Music";
    source.m_Volume = 0.5f;
    source.m_Loop = true;
    rt.Step();
    source.Play();
    source.PlayOneShot("Ding", 0.5f);
    ASSERT_EQ(audio.Played().Size(), 2u);
    EXPECT_EQ(audio.Played()[0].clip, "Music");
    EXPECT_EQ(audio.Played()[0].frame, 1);
    // A one-shot's volume is multiplied by the source's: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(audio.Played()[1].volume, 0.25f);
    auto pending = audio.TakePendingSounds();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].clip, "Music");
    EXPECT_TRUE(pending[0].loop);
    EXPECT_FLOAT_EQ(pending[0].volume, 0.5f);
    EXPECT_TRUE(audio.TakePendingSounds().empty());

    source.Stop();
    // The front end has already taken this voice, so it must be told to stop it. The one-shot is
    // not in the list: Stop ends only the source's own sound.
    EXPECT_EQ(audio.TakeStoppedVoices(), std::vector<uint64_t>{pending[0].voice});
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, MutedSoundsAreRecordedButNeverQueued) {
    source.m_Clip = "Ambience";
    source.m_Loop = true;
    source.Play();
    // Taking the loop hands it to the front end, so muting has to report its voice as stopped.
    const uint64_t loopVoice = audio.TakePendingSounds().at(0).voice;
    audio.SetMuted(true);
    EXPECT_EQ(audio.TakeStoppedVoices(), std::vector<uint64_t>{loopVoice});
    audio.PlayOneShot("Coin");
    source.PlayOneShot("Coin");
    EXPECT_TRUE(audio.TakePendingSounds().empty());
    // The loop and both coins: muted sounds enter the history, marked as muted, but not the queue.
    ASSERT_EQ(audio.Played().Size(), 3u);
    EXPECT_TRUE(audio.Played().Back().muted);
    EXPECT_TRUE(source.IsPlaying());  // the game still thinks the loop is on

    audio.SetMuted(false);
    auto resumed = audio.TakePendingSounds();
    ASSERT_EQ(resumed.size(), 1u);  // only the loop comes back; one-shots are over
    // The loop returns under its old voice number, so the source's hold on it stays valid.
    EXPECT_EQ(resumed[0].voice, loopVoice);
}

TEST_F(AudioTest, StopBeforeTheFrontEndTookTheSoundWithdrawsIt) {
    source.m_Clip = "Scissors";
    source.Play();
    source.Stop();
    // The front end never heard of this sound, so it sees neither a start nor a stop; only the
    // history shows it.
    EXPECT_TRUE(audio.TakePendingSounds().empty());
    EXPECT_TRUE(audio.TakeStoppedVoices().empty());
    EXPECT_EQ(audio.Played().Size(), 1u);
}

TEST_F(AudioTest, SoundEndsAfterItsClipLengthUnlessItLoops) {
    audio.SetClipLength("Scissors", 0.5f);
    source.m_Clip = "Scissors";
    source.Play();
    // 0.5 s is 30 frames: after 29 the sound still plays, and the next one ends it.
    rt.RunFrames(29);
    EXPECT_TRUE(source.IsPlaying());
    rt.RunFrames(1);
    EXPECT_FALSE(source.IsPlaying());
    source.m_Loop = true;
    source.Play();
    // 2 s, four times the clip length.
    rt.RunFrames(120);
    EXPECT_TRUE(source.IsPlaying());
    radio.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, MissingClipOrServiceWarnsNamingTheObject) {
    source.Play();
    EXPECT_TRUE(Logged(LogLevel::Warning, {"Radio", "no clip"}));
    // This runtime has no audio service. Its warnings still reach the fixture, because the log
    // sink is shared by the whole process.
    Runtime bare;
    GameObject& speaker = bare.CreateGameObject("Speaker");
    auto& orphan = speaker.AddComponent<AudioSource>();
    orphan.m_Clip = "Hello";
    orphan.Play();
    EXPECT_TRUE(Logged(LogLevel::Warning, {"Speaker", "AudioService"}));
    EXPECT_FALSE(orphan.IsPlaying());
}

class HapticsTest : public ServicesTest::Fixture {
protected:
    HapticsService& haptics = rt.AddSystem<HapticsService>(rt);
};

TEST_F(HapticsTest, EveryTypeIsRecordedAndHandedToTheFrontEndOnce) {
    const HapticType types[] = {HapticType::LightImpact, HapticType::MediumImpact, HapticType::HeavyImpact,
                                HapticType::Selection,   HapticType::Success,      HapticType::Warning,
                                HapticType::Failure};
    EXPECT_TRUE(haptics.SupportsHaptics());
    rt.Step();
    for (HapticType t : types) EXPECT_TRUE(haptics.Play(t)) << ToString(t);
    // Out of range on purpose: 2 is clamped to an intensity of 1 and -1 to a sharpness of 0.
    EXPECT_TRUE(haptics.PlayTransient(2.f, -1.f));
    ASSERT_EQ(haptics.Played().Size(), 8u);
    // The history keeps the order of play, so index i matches types[i]; the transient pulse comes
    // last as the eighth.
    for (size_t i = 0; i < std::size(types); ++i) {
        EXPECT_EQ(haptics.Played()[i].type, types[i]);
        EXPECT_GT(haptics.Played()[i].intensity, 0.f) << ToString(types[i]);
        EXPECT_EQ(haptics.Played()[i].frame, 1);
    }
    const HapticPulse& transient = haptics.Played().Back();
    EXPECT_EQ(transient.type, HapticType::Transient);
    EXPECT_EQ(transient.intensity, 1.f);
    EXPECT_EQ(transient.sharpness, 0.f);
    EXPECT_LT(haptics.Played()[0].intensity, haptics.Played()[2].intensity);  // light is lighter than heavy
    EXPECT_EQ(haptics.TakePendingPulses().size(), 8u);
    EXPECT_TRUE(haptics.TakePendingPulses().empty());
}

TEST_F(HapticsTest, NothingPlaysWhileDisabledOrUnsupported) {
    haptics.SetEnabled(false);
    EXPECT_FALSE(haptics.Play(HapticType::Success));
    // Switched back on so that the next refusal can only come from missing support.
    haptics.SetEnabled(true);
    haptics.SetSupportsHaptics(false);
    EXPECT_FALSE(haptics.PlayTransient(0.5f, 0.5f));
    // Unlike a muted sound, a refused pulse leaves no record at all.
    EXPECT_TRUE(haptics.Played().Empty());
    EXPECT_TRUE(haptics.TakePendingPulses().empty());
}

}  // namespace
