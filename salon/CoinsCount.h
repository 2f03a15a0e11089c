#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Tarvo::Tech {

// A label of the game manager's coin count, rounded to the nearest tenth of K or M.
class CoinsCount : public Engine::Component {
public:
    Engine::Ref<Engine::Text> m_CoinText;
    Engine::Ref<Engine::GameObject> textMesh;

    // "<50>" when there is no game manager; 1500 -> "1.5K"; 1999999 -> "2.0M".
    static std::string CoinText(const int* coins);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Show(const int* coins);
    Engine::Subscription m_CoinUpdate;
};

}  // namespace Tarvo::Tech
