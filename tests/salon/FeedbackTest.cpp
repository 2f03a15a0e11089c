/*
 * Drives the haptic, sound, particle, camera-shake and named-event code through a SalonRun and
 * checks what arrives at the engine services, whose Played() lists record each effect. Runs made
 * inside one test share the fixture's data and content folders, so stored settings carry from one
 * run to the next while the scene is built anew. Where a component needs its configuration at
 * activation, the tests add it to an inactive holder, fill in the fields and only then switch the
 * holder on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/services/Camera.h"
#include "salon/CameraShaker.h"
#include "salon/EventDelegateManager.h"
#include "tests/salon/SalonRun.h"

namespace {

using namespace SalonTesting;

class Feedback : public ::testing::Test {
protected:
    SalonDirs dirs;
};

TEST_F(Feedback, HapticCooldownDropsRequestsWithinAQuarterSecond) {
    struct Case {
        const char* what;
        std::vector<double> requestTimes;  // game seconds after the first frame
        size_t played;
    };
    // The cooldown counts from the last haptic that played, not from the last request. In the
    // second row the request at 0.1 s is dropped; had it restarted the cooldown, the one at 0.3 s
    // would come only 0.2 s later and be dropped too, as the third row shows.
    const Case cases[] = {
        {"a second request 0.1 s later is dropped", {0.0, 0.1}, 1},
        {"a third at 0.3 s plays again", {0.0, 0.1, 0.3}, 2},
        {"still cooling at 0.2 s", {0.0, 0.2}, 1},
        {"cooled down after 0.3 s", {0.0, 0.3, 0.6}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SalonRun run(dirs.data.Path(), dirs.content.Path());
        run.Runtime().Step();
        const double start = run.Runtime().GetClock().Time();
        HapticManager& haptics = run.Manager<HapticManager>();
        for (double t : c.requestTimes) {
            // The wait is worked out from the common start and not from the previous request, so
            // time overshot by whole frames does not add up over the list.
            run.RunFor(start + t - run.Runtime().GetClock().Time());
            haptics.PlayHaptic(Engine::HapticType::LightImpact);
        }
        EXPECT_EQ(run.System<Engine::HapticsService>().Played().Size(), c.played);
    }
}

TEST_F(Feedback, VibrationSwitchStopsHapticsAtOnceWhileTransientFollowsTheStartValue) {
    SalonRun run(dirs.data.Path(), dirs.content.Path());
    run.Runtime().Step();
    auto& device = run.System<Engine::HapticsService>();
    // Switched off only after the first frame, because the two haptic calls differ in when they
    // look at the setting: PlayHaptic reads it at the call, the transient one keeps the value it
    // had at the start.
    run.Manager<SettingsManager>().SetCanPlayHaptik(false);

    run.Manager<HapticManager>().PlayHaptic(Engine::HapticType::HeavyImpact);
    EXPECT_EQ(device.Played().Size(), 0u);
    run.Manager<HapticManager>().PlayTansientHaptic(0.5f, 0.5f);  // copied "on" before the first frame
    ASSERT_EQ(device.Played().Size(), 1u);
    EXPECT_EQ(device.Played().Back().type, Engine::HapticType::Transient);

    // The switch goes back on first, so that it cannot be what silences the next two calls. The
    // count stays at the 1 left by the earlier transient haptic.
    run.Manager<SettingsManager>().SetCanPlayHaptik(true);
    device.SetSupportsHaptics(false);
    run.Manager<HapticManager>().PlayHaptic(Engine::HapticType::HeavyImpact);
    run.Manager<HapticManager>().PlayTansientHaptic(0.5f, 0.5f);
    EXPECT_EQ(device.Played().Size(), 1u) << "a device without haptics plays nothing";
}

TEST_F(Feedback, SoundPlaysOnlyWithTheGameSwitchOnAndAConfiguredClip) {
    struct Case {
        const char* what;
        bool soundSwitch;
        bool disableSound;
        Sounds sound;
        bool plays;
    };
    // The first row meets every condition and each later row breaks exactly one of them, so a
    // failure points at the check that no longer works.
    const Case cases[] = {
        {"configured and on", true, false, Sounds::Catch, true},
        {"sound switched off", false, false, Sounds::Catch, false},
        {"manager disabled", true, true, Sounds::Catch, false},
        {"no clip for the sound", true, false, Sounds::GameOver, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SalonRun run(dirs.data.Path(), dirs.content.Path());
        // The switch is stored in the data folder that all rows share. Each row therefore sets it,
        // even to on: otherwise the off written by the second row would be read back in the third
        // and hide what the disabled manager does.
        GameController::Instance()->SetCanPlaySound(c.soundSwitch);
        Engine::GameObject& holder = run.Runtime().CreateGameObject("SoundManager");
        holder.SetActive(false);
        auto& sounds = holder.AddComponent<SoundManager>();
        sounds.audioConfiguration = {{Sounds::Catch, "catch.wav"}};
        sounds.m_DisableSound = c.disableSound;
        holder.SetActive(true);
        run.Runtime().Step();

        SoundManager::Instance()->PlayAudio(c.sound, false);
        const auto& played = run.System<Engine::AudioService>().Played();
        // This has to be an ASSERT, since Back() below needs a list that is not empty.
        ASSERT_EQ(played.Size(), c.plays ? 1u : 0u);
        if (c.plays) {
            EXPECT_EQ(played.Back().clip, "catch.wav");
        }
    }
}

// The first run lives in its own block so that it is destroyed before the second one opens the
// same data folder. The second run never sets the switch, so an off there can only come from
// storage.
TEST_F(Feedback, SoundSwitchIsReadBackAfterARestart) {
    {
        SalonRun run(dirs.data.Path(), dirs.content.Path());
        GameController::Instance()->SetCanPlaySound(false);
    }
    SalonRun run(dirs.data.Path(), dirs.content.Path());
    EXPECT_FALSE(GameController::Instance()->CanPlaySound());
}

TEST_F(Feedback, ParticlesPlayAtTheOffsetOrNotAtAllWithoutATemplate) {
    dirs.content.Write("templates/Burst.json",
                       R"({"name": "Burst", "components": [{"type": "ParticleEmitter", "m_Effect": "burst", "m_Duration": 0.5},
                           {"type": "DestroyParticleAfter"}]})");
    struct Case {
        const char* what;
        Particles particle;
        bool plays;
    };
    // The Confetti entry does carry a template, yet it asks for the palette's. With no palette in
    // the scene nothing plays, which shows that the entry's own template is not used as a
    // fallback.
    const Case cases[] = {
        {"configured template, offset applied", Particles::Upgrade, true},
        {"palette asked for, no palette in the scene", Particles::Confetti, false},
        {"configured with no template", Particles::DebuffHit, false},
        {"no config at all", Particles::Hair_Dyeing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SalonRun run(dirs.data.Path(), dirs.content.Path());
        Engine::GameObject& holder = run.Runtime().CreateGameObject("ParticleManager");
        holder.SetActive(false);
        auto& particles = holder.AddComponent<ParticleManager>();
        // The braces hold the particle, its template (filled in below once the library has loaded
        // it), the offset added to the requested position, and whether the template is to come
        // from the palette.
        ParticleManager::Config upgrade{Particles::Upgrade, {}, {0, 1, 0}, false};
        std::string error;
        upgrade.prefab = run.Runtime().GetSystem<Engine::TemplateLibrary>()->Get("Burst", &error);
        ASSERT_TRUE(upgrade.prefab) << error;
        particles.particlesConfiguration = {upgrade,
                                            {Particles::Confetti, upgrade.prefab, {}, true},
                                            {Particles::DebuffHit, {}, {}, false}};
        holder.SetActive(true);

        const Engine::Vector3 p(2, 0, 3);
        Engine::Ref<Engine::GameObject> effect = ParticleManager::Instance()->PlayParticle(c.particle, p);
        const auto& played = run.System<Engine::ParticleService>().Played();
        ASSERT_EQ(static_cast<bool>(effect), c.plays);
        ASSERT_EQ(played.Size(), c.plays ? 1u : 0u);
        if (!c.plays) continue;
        // The requested point (2, 0, 3) plus the configured offset (0, 1, 0) gives (2, 1, 3). Both
        // the object and the service's record must have it, so the offset has to be applied before
        // the emitter plays.
        EXPECT_EQ(effect->GetTransform().Position(), Engine::Vector3(2, 1, 3));
        EXPECT_EQ(played.Back().position, Engine::Vector3(2, 1, 3));
        // The burst lasts 0.5 s, so 0.7 s leaves some frames for DestroyParticleAfter to remove
        // the object. The Ref then tests false, although this test still holds it.
        run.RunFor(0.7);
        EXPECT_FALSE(effect) << "the effect removes itself once it has played";
    }
}

TEST_F(Feedback, PaletteTemplateIsUsedWhenTheCurrentPaletteHasOne) {
    dirs.content.Write("templates/Confetti.json",
                       R"({"name": "Confetti", "components": [{"type": "ParticleEmitter", "m_Effect": "confetti"}]})");
    SalonRun run(dirs.data.Path(), dirs.content.Path());
    Palette palette;
    palette.particlePrefabConfigs = {{Particles::Confetti, run.Runtime().GetSystem<Engine::TemplateLibrary>()->Get("Confetti")}};
    auto& palettes = run.Runtime().CreateGameObject("Palettes").AddComponent<PaletteManager>();
    // Set before Init, so that the override is already there when the palette manager sets itself
    // up.
    palettes.overridePalette = palette;
    palettes.Init(GameConstant{}, nullptr);
    Engine::GameObject& holder = run.Runtime().CreateGameObject("ParticleManager");
    holder.SetActive(false);
    // The entry has no template of its own, so the "confetti" effect recorded below can only have
    // come from the palette.
    holder.AddComponent<ParticleManager>().particlesConfiguration = {{Particles::Confetti, {}, {}, true}};
    holder.SetActive(true);

    EXPECT_TRUE(ParticleManager::Instance()->PlayParticle(Particles::Confetti, {}));
    ASSERT_EQ(run.System<Engine::ParticleService>().Played().Size(), 1u);
    EXPECT_EQ(run.System<Engine::ParticleService>().Played().Back().effect, "confetti");
}

TEST_F(Feedback, ASecondShakeWhileOneRunsIsIgnored) {
    SalonRun run(dirs.data.Path(), dirs.content.Path());
    Engine::GameObject& camera = run.Runtime().CreateGameObject("SideCamera");
    auto& shaker = run.Runtime().CreateGameObject("Shaker").AddComponent<CameraShaker>();
    // This shake lasts 0.5 s and the second asks for 2 s. The two waits add up to 0.6 s, so the
    // shaker is idle by then only if the second request neither replaced nor lengthened the first.
    shaker.shake(camera, 0.5f, 1, 10);
    const Engine::Tween first = shaker.shakeTween;
    run.RunFor(0.2);
    shaker.shake(camera, 2, 5, 10);
    EXPECT_TRUE(shaker.shakeTween == first);
    run.RunFor(0.4);
    EXPECT_FALSE(shaker.IsShaking());
    EXPECT_EQ(camera.GetTransform().Position(), Engine::Vector3::Zero()) << "a finished shake leaves the camera home";

    Engine::GameObject& main = run.Runtime().CreateGameObject("MainCamera");
    main.SetTag("MainCamera");
    main.AddComponent<Engine::Camera>();
    shaker.shake(main, 0.5f, 1, 10);
    // One frame has to pass before the camera service has an offset to show.
    run.Runtime().Step();
    EXPECT_TRUE(shaker.IsShaking());
    EXPECT_NE(run.System<Engine::CameraService>().ShakeOffset(), Engine::Vector3::Zero())
        << "the main camera is shaken by the camera service";
    run.RunFor(0.6);
    EXPECT_FALSE(shaker.IsShaking());
}

TEST_F(Feedback, NamedEventsRunTheirEntriesInOrderOncePerTrigger) {
    SalonRun run(dirs.data.Path(), dirs.content.Path());
    std::vector<int> calls;
    Engine::GameObject& holder = run.Runtime().CreateGameObject("Events");
    holder.SetActive(false);
    auto& events = holder.AddComponent<EventDelegateManager>();
    // Two entries share a name, with another one between them. Triggering "Unlock" must give 1
    // then 2, with no 9, and "Nobody" matches no entry and adds nothing. Had the second enable
    // registered the entries again, the list would be longer than two.
    events.events = {{"Unlock", {}, "", "", [&] { calls.push_back(1); }},
                     {"Other", {}, "", "", [&] { calls.push_back(9); }},
                     {"Unlock", {}, "", "", [&] { calls.push_back(2); }}};
    holder.SetActive(true);
    holder.SetActive(false);
    holder.SetActive(true);  // a second enable must not register the entries twice
    ASSERT_EQ(EventDelegateManager::Instance(), &events);
    events.TriggerEvent("Unlock");
    events.TriggerEvent("Nobody");
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

}  // namespace
