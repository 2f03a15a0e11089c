#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Tarvo::Tech {

// The praise word of the success screen, picked each time it is shown.
class Appreciation : public Engine::Component {
public:
    static constexpr const char* kEarlyLevelPraise = "AMAZING!";
    // Levels up to this one always get the same praise.
    static constexpr int kLastEarlyLevel = 2;

    Engine::Ref<Engine::Text> m_TextMesh;  // the text on this object when unset
    std::vector<std::string> m_Appreciations{"AWESOME!", "YOU ROCK!", "INCREDIBLE!", "WOW!",
                                             "ON A ROLL!", "SWEET!", "CLEANED!", "AMAZING!"};

    void Awake() override;
    void OnEnable() override;

    // The word for this level: a random one after the early levels.
    std::string PickWord(int levelNumber);
};

}  // namespace Tarvo::Tech
