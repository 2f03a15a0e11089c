#pragma once
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/services/AudioSource.h"
#include "foundation/SingletonInstance.h"
#include "salon/Sounds.h"

namespace Tarvo::Tech {

// The game's sounds by name, played through the audio player on the manager's object and
// only while the game manager's sound switch is on.
class SoundManager : public SingletonInstance<SoundManager> {
public:
    struct Config {
        Sounds sound = Sounds::BlowingSound;
        std::string clip;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Config, sound, clip)
    };

    bool m_DisableSound = false;
    std::vector<Config> audioConfiguration;

    Engine::AudioSource* AudioPlayer() const { return m_AudioPlayer.Get(); }
    void SetAudioPlayer(Engine::AudioSource* player) { m_AudioPlayer = Engine::RefTo(player); }

    // Plays the clip of `sound` once and sets the player's loop flag to `loop`.
    void PlayAudio(Sounds _AudioName, bool _Loop);

    const std::map<Sounds, std::string>& ConfiguredSounds() const { return m_Sounds; }

protected:
    void OnSingletonAwake() override;

private:
    std::map<Sounds, std::string> m_Sounds;
    Engine::Ref<Engine::AudioSource> m_AudioPlayer;
};

}  // namespace Tarvo::Tech
