#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "foundation/SingletonMB.h"

namespace Tarvo::Tech {

class StylistController;

// Hires the stylists from their upgrade levels and hands waiting chairs to them, nearest first.
class StylistsManager : public SingletonMB<StylistsManager> {
public:
    Engine::Template m_StylistONEPrefab;
    Engine::Template m_StylistTWOPrefab;
    Engine::Ref<Engine::GameObject> m_SpawnPointStylistOne;
    Engine::Ref<Engine::GameObject> m_SpawnPointStylistTwo;

    // Re-runs the hire check on the current levels.
    void ActivateStylistForFirstTime();

    StylistController* StylistONE() const;
    StylistController* StylistTWO() const;
};

}  // namespace Tarvo::Tech
