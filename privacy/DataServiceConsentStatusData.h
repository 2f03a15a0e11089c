#pragma once
#include <functional>
#include <memory>
#include <string>

#include "privacy/IConsentStatusData.h"

namespace Vestra::Data {
class IDataService;
}

namespace Vestra::Privacy {

// Statuses kept in the data service's default local container, under "consent_status_<type>".
// Made only when the data service is installed (the constructor throws otherwise).
class DataServiceConsentStatusData : public IConsentStatusData {
public:
    DataServiceConsentStatusData();
    ~DataServiceConsentStatusData() override;
    DataServiceConsentStatusData(const DataServiceConsentStatusData&) = delete;
    DataServiceConsentStatusData& operator=(const DataServiceConsentStatusData&) = delete;

    // Completes when the default local container is loaded.
    void WaitForInitialization(std::function<void()> done) override;
    ConsentStatus GetConsentStatus(ConsentType type) override;
    void SetConsentStatus(ConsentType type, ConsentStatus status) override;
    // Saves the container; completes with the data service's outcome.
    void SaveConsentStatuses(std::function<void(bool success)> done) override;

    struct Waits;

private:
    // The data service when it is there and names its default container; logs why not otherwise.
    static Data::IDataService* Validated();

    std::shared_ptr<Waits> m_Waits;
};

}  // namespace Vestra::Privacy
