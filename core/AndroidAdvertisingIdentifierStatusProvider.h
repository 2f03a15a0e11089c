#pragma once
#include <string>

#include "core/AdvertisingIdentifierStatusProvider.h"
#include "engine/core/Event.h"

namespace Vestra::Advertisements {

// The provider on Android: the platform's "com.vestra.advertisements.NativeAdvertisements"
// singleton is handed a listener (a native proxy object) and asked to determine the advertising
// info; its answer becomes a supported status with the identifier and error it carries.
class AndroidAdvertisingIdentifierStatusProvider : public AdvertisingIdentifierStatusProvider {
public:
    static constexpr const char* CLASS_NAME = "com.vestra.advertisements.NativeAdvertisements";
    static constexpr const char* LISTENER_OBJECT = "VestraAdvertisementsListener";

protected:
    void RequestAdvertisingIdentifierStatus() override;

private:
    void OnStatusReceived(const std::string& argument);

    ::Engine::Subscription m_Listening;
};

}  // namespace Vestra::Advertisements
