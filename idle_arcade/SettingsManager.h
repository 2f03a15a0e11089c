#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/DBManager.h"
#include "foundation/ITarvoManager.h"

namespace Tarvo::Tech {

// The saved game settings: the vibration and sound switches, one record in DBManager.
class SettingsManager : public Engine::Component, public ITarvoManager {
public:
    static constexpr const char* GAME_SETTING_PAYLOAD_KEY = "GAME_SETTING_PAYLOAD_KEY";

    struct Payload {
        bool PlayHaptic = true;
        bool PlaySound = true;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Payload, PlayHaptic, PlaySound)
    };
    static Payload DefaultPayload() { return Payload{}; }

    Engine::Ref<Engine::GameObject> m_Popup;

    // Takes the store from TarvoSDK and reads the record (both switches on when absent).
    void Init() override;

    bool CanPlayHaptik() const { return m_Payload.PlayHaptic; }
    void SetCanPlayHaptik(bool value);
    bool CanPlaySound() const { return m_Payload.PlaySound; }
    void SetCanPlaySound(bool value);

    void ShowPopup();
    void HidePopup();

    const Payload& GetPayload() const { return m_Payload; }

private:
    void Store();

    Payload m_Payload = DefaultPayload();
    Engine::Ref<DBManager> m_DBManager;
};

}  // namespace Tarvo::Tech
