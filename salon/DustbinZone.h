#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "idle_arcade/IZoneItem.h"

namespace Tarvo::Tech {

class PlayerStackManager;

// The bin: standing in its zone throws the player's stack away, top first.
class DustbinZone : public IdleArcade::IZoneItem {
public:
    Engine::Ref<Engine::GameObject> m_InsideLocation;
    Engine::Ref<Engine::GameObject> m_ModelTransform;
    Engine::Ref<PlayerStackManager> m_PlayerStackManager;  // the player's stack when unset

    void Start() override;
    void BeginZoneInteraction() override;
    void EndZoneInteraction() override;

private:
    PlayerStackManager* Stack();
};

}  // namespace Tarvo::Tech
