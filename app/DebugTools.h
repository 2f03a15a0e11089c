#pragma once
#include "engine/core/System.h"

namespace Salon {

// Development aids of the headless runner, never active in a player's run: coins granted once
// the managers exist, every tile and zone opened once the salon's map is built, and the
// developers' shortcut keys switched on.
struct DebugOptions {
    bool development = false;
    int grantCoins = 0;
    bool unlockAll = false;
    bool allUpgrades = false;  // every upgradable raised to its maximum level
    bool Any() const { return development || grantCoins > 0 || unlockAll || allUpgrades; }
};

class DebugTools : public Engine::System {
public:
    explicit DebugTools(DebugOptions options) : m_Options(options) {}

    void OnBeginFrame(Engine::Runtime& runtime) override;
    void OnSceneLoaded(Engine::Runtime&) override {
        m_MapPending = m_Options.unlockAll;
        m_UpgradesPending = m_Options.allUpgrades;
    }

    // Adds coins at the next frame once the currency manager exists (scripted test runs).
    void GrantCoins(int coins) { m_CoinsToGrant += coins; }

    int TilesOpened() const { return m_TilesOpened; }
    int UpgradeLevelsRaised() const { return m_LevelsRaised; }

private:
    // Opens what can be opened until nothing more becomes available; returns how many.
    int OpenEverything(Engine::Runtime& runtime);
    // Raises every upgradable to its configured maximum; returns how many levels that took.
    static int RaiseEveryUpgrade();

    DebugOptions m_Options;
    bool m_CoinsGranted = false;
    bool m_ShortcutsOn = false;
    bool m_MapPending = false;
    bool m_UpgradesPending = false;
    int m_CoinsToGrant = 0;
    int m_TilesOpened = 0;
    int m_LevelsRaised = 0;
};

}  // namespace Salon
