/*
 * Builds a sound-to-clip map on awake, then plays clips from it through one shared audio source.
 */
#include "salon/SoundManager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "foundation/GameController.h"

namespace Tarvo::Tech {

void SoundManager::OnSingletonAwake() {
    m_Sounds.clear();
    // emplace keeps the existing entry, so the first of two duplicates wins.
    for (const Config& config : audioConfiguration)
        if (!m_Sounds.emplace(config.sound, config.clip).second)
            Engine::Log::Error("SoundManager: audioConfiguration has a second entry for {}; the first one is used",
                               kSoundNames.ToName(config.sound));
    m_AudioPlayer = Engine::RefTo(GetGameObject().GetComponent<Engine::AudioSource>());
    if (!m_AudioPlayer) m_AudioPlayer = GetGameObject().AddComponent<Engine::AudioSource>();
}

void SoundManager::PlayAudio(Sounds _AudioName, bool _Loop) {
    GameController* game = GameController::Instance();
    if (!game || !game->CanPlaySound() || m_DisableSound) return;
    auto it = m_Sounds.find(_AudioName);
    // A sound with no entry or an empty clip is skipped silently.
    if (it == m_Sounds.end() || it->second.empty() || !m_AudioPlayer) return;
    // The flag belongs to the shared player and stays until the next sound played here.
    m_AudioPlayer->m_Loop = _Loop;
    m_AudioPlayer->PlayOneShot(it->second);
}

}  // namespace Tarvo::Tech
