#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Tarvo::Tech {

// The praise word of the success screen, picked each time it is shown; words are keys.
class Appreciation : public Engine::Component {
public:
    static constexpr const char* kEarlyLevelPraise = "appreciation_amazing";
    // Levels up to this one always get the same praise.
    static constexpr int kLastEarlyLevel = 2;

    Engine::Ref<Engine::Text> m_TextMesh;  // the text on this object when unset
    std::vector<std::string> m_Appreciations{"appreciation_awesome",  "appreciation_you_rock", "appreciation_incredible",
                                             "appreciation_wow",      "appreciation_on_a_roll", "appreciation_sweet",
                                             "appreciation_cleaned",  "appreciation_amazing"};

    void Awake() override;
    void OnEnable() override;

    // The key of the word for this level: a random one after the early levels.
    std::string PickWord(int levelNumber);
};

}  // namespace Tarvo::Tech
