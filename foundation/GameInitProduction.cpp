/*
 * Drives the loading screen: Start initialises the A/B test manager and empties the bar, then
 * Update moves the fill toward its limit at a steady rate and holds it there.
 */
#include "foundation/GameInitProduction.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "foundation/ABTestManager.h"

namespace Tarvo::Tech {

void GameInitProduction::Start() {
    ABTestManager::Instance()->Initialize();
    if (m_LoadingBar) m_LoadingBar->SetFillAmount(0);
}

void GameInitProduction::Update() {
    if (!m_LoadingBar) return;
    const float fill = m_LoadingBar->FillAmount();
    const float step = FILL_SPEED * GetRuntime().GetClock().DeltaTime();
    const float target = m_MaxBarLengthBeforeSceneLoad;
    // The clamp prevents overshoot in either direction: from 0.78 with a step of 0.075 and a
    // target of 0.8, the fill stops at 0.8, not 0.855.
    m_LoadingBar->SetFillAmount(fill < target ? std::min(fill + step, target) : std::max(fill - step, target));
}

}  // namespace Tarvo::Tech
