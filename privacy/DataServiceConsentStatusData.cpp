/*
 * Keeps consent statuses as integer properties in the data service's default local container.
 * Reads, writes and saves go through Validated, which looks the service up again on every call, so
 * no pointer to it is held between calls. Waiting for the container is done by event subscriptions
 * kept in a shared Waits object, which the event closures refer to only weakly.
 */
#include "privacy/DataServiceConsentStatusData.h"

#include <stdexcept>
#include <vector>

#include "core/Core.h"
#include "core/IDataService.h"
#include "logging/Log.h"
#include "privacy/ConsentStatusDataUtility.h"

namespace Vestra::Privacy {

// The container-loaded subscriptions still waiting; each one drops itself once heard.
struct DataServiceConsentStatusData::Waits {
    std::vector<std::shared_ptr<::Engine::Subscription>> pending;

    // The argument must not be a reference to an element of pending, because erasing would change
    // the value being compared. The caller passes a temporary pointer, which also keeps the
    // subscription alive until the erase is over.
    void Drop(const std::shared_ptr<::Engine::Subscription>& subscription) {
        std::erase(pending, subscription);
    }
};

// Fails at construction when the service is absent, so a wrong configuration shows up at start.
// The service may still be missing later, hence the checks in Validated.
DataServiceConsentStatusData::DataServiceConsentStatusData() : m_Waits(std::make_shared<Waits>()) {
    if (!Core::GetService<Data::IDataService>())
        throw std::runtime_error(
            "DataServiceConsentStatusData requires Data module that is not installed. Either install Data module or "
            "change '$consentStatusDataTypeName' in '$ConsentConfigNode'.");
}

DataServiceConsentStatusData::~DataServiceConsentStatusData() = default;

Data::IDataService* DataServiceConsentStatusData::Validated() {
    Data::IDataService* data = Core::GetService<Data::IDataService>();
    if (!data) {
        Log::ErrorFormat("{0} not found. Make sure Data module is installed when using '{1}'.", "IDataService",
                         "DataServiceConsentStatusData");
        return nullptr;
    }
    // An empty key would leave no container to address, so it is treated like a missing service.
    if (data->DefaultLocalContainerKey().empty()) {
        Log::ErrorFormat("{0} requires '{1}' to be set. Setting/Getting status of consents will not work.",
                         "DataServiceConsentStatusData", "DefaultLocalContainerKey");
        return nullptr;
    }
    return data;
}

void DataServiceConsentStatusData::WaitForInitialization(std::function<void()> done) {
    Data::IDataService* data = Core::GetService<Data::IDataService>();
    // Without a container to wait for, reads and writes report why they do nothing.
    if (!data || data->DefaultLocalContainerKey().empty() ||
        data->IsContainerInitialized(data->DefaultLocalContainerKey())) {
        // Runs done before this method returns, so the caller must be ready for an immediate
        // callback.
        done();
        return;
    }
    // The subscription is allocated first and filled afterwards, so that its own closure can refer
    // to it.
    auto subscription = std::make_shared<::Engine::Subscription>();
    // Weak references avoid a cycle: the subscription is tied to the closure, and a strong pointer
    // back would keep both alive.
    std::weak_ptr<Waits> waits = m_Waits;
    std::weak_ptr<::Engine::Subscription> self = subscription;
    // A copy, so the wait stays bound to the container it began with even if the default key
    // changes.
    const std::string key = data->DefaultLocalContainerKey();
    *subscription = data->ContainerInitializationSucceeded.Subscribe(
        [waits, self, key, done = std::move(done)](const std::string& initialized) {
            // The event reports every container; others leave this wait pending.
            if (initialized != key) return;
            auto handler = done;  // dropping the subscription below frees this closure
            if (auto w = waits.lock(); w && self.lock()) w->Drop(self.lock());
            handler();
        });
    m_Waits->pending.push_back(std::move(subscription));
}

ConsentStatus DataServiceConsentStatusData::GetConsentStatus(ConsentType type) {
    Data::IDataService* data = Validated();
    if (!data) return ConsentStatus::Unknown;
    // Unknown is the default, so a type that was never stored reads as Unknown.
    auto property = data->GetProperty<int64_t>(data->DefaultLocalContainerKey(),
                                               ConsentStatusDataUtility::GetConsentStatusKey(type),
                                               static_cast<int64_t>(ConsentStatus::Unknown));
    return ConsentStatusFromNumber(property.Value());
}

// Changes the property only; SaveConsentStatuses asks the service to save the container.
void DataServiceConsentStatusData::SetConsentStatus(ConsentType type, ConsentStatus status) {
    Data::IDataService* data = Validated();
    if (!data) return;
    data->GetProperty<int64_t>(data->DefaultLocalContainerKey(), ConsentStatusDataUtility::GetConsentStatusKey(type),
                               static_cast<int64_t>(ConsentStatus::Unknown))
        .SetValue(static_cast<int64_t>(status));
}

void DataServiceConsentStatusData::SaveConsentStatuses(std::function<void(bool success)> done) {
    Data::IDataService* data = Validated();
    if (!data) {
        if (done) done(false);
        return;
    }
    data->Save(data->DefaultLocalContainerKey(), [done = std::move(done)](const std::string&, bool success) {
        if (done) done(success);
    });
}

}  // namespace Vestra::Privacy
