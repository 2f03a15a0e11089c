#include "core/AdvertisingIdentifierStatusProvider.h"

namespace Vestra::Advertisements {

void AdvertisingIdentifierStatusProvider::GetAdvertisingIdentifierStatusAsync(Callback done) {
    m_Waiting.push_back(std::move(done));
    if (isGettingAdvertisingIdentifierStatus) return;
    isGettingAdvertisingIdentifierStatus = true;
    RequestAdvertisingIdentifierStatus();
}

void AdvertisingIdentifierStatusProvider::Complete(const Status& status) {
    if (!isGettingAdvertisingIdentifierStatus) return;  // an answer nobody asked for
    // Cleared before the callbacks, so one of them may start the next request.
    isGettingAdvertisingIdentifierStatus = false;
    std::vector<Callback> waiting;
    waiting.swap(m_Waiting);
    for (Callback& done : waiting)
        if (done) done(status);
}

}  // namespace Vestra::Advertisements
