/*
 * Shows a praise word whenever the object is enabled, passing the current level number to PickWord
 * and the returned key to LocalizedLabel.
 */
#include "screens/Appreciation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "screens/LevelNumber.h"
#include "localization/LocalizedLabel.h"

namespace Tarvo::Tech {

void Appreciation::Awake() {
    if (!m_TextMesh) m_TextMesh = Engine::RefTo(GetGameObject().GetComponent<Engine::Text>());
}

void Appreciation::OnEnable() {
    if (Engine::Text* text = m_TextMesh.Get())
        Vestra::Localization::LocalizedLabel::Show(*text, PickWord(CurrentLevelNumber(GetRuntime())));
}

std::string Appreciation::PickWord(int levelNumber) {
    // Levels 1 and 2 get the fixed key and level 3 is the first random one. An empty list also
    // takes the fixed key, so the pick below has something to choose from.
    if (levelNumber <= kLastEarlyLevel || m_Appreciations.empty()) return kEarlyLevelPraise;
    const int index = GetRuntime().GetRandom().Range(0, static_cast<int>(m_Appreciations.size()));
    return m_Appreciations[static_cast<size_t>(index)];
}

}  // namespace Tarvo::Tech
