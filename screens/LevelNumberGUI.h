#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Tarvo::Tech {

// A label that shows the current level number when the scene starts: as the first parameter of
// the localized label on its text, or in place of the "#" marks of a text without one.
class LevelNumberGUI : public Engine::Component {
public:
    Engine::Ref<Engine::Text> m_Text;  // the text on this object when unset

    void Start() override;

    static std::string Fill(std::string text, int levelNumber);
};

}  // namespace Tarvo::Tech
