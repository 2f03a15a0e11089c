#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Quillon::HyperCasual {

// The answer of a consent request: empty error on success.
struct ConsentAnswer {
    std::string error;
};

// What the SDK facade asks of the consent service through the service registry: a request
// for a mask of consent types, answered once (possibly later, on the main thread).
class IConsentPrompt {
public:
    virtual ~IConsentPrompt() = default;
    virtual void AskForConsentAsync(int32_t consentTypes, std::function<void(const ConsentAnswer&)> done) = 0;
    // 0 unknown, 1 granted, 2 denied, for one single type.
    virtual int32_t GetConsentStatus(int32_t consentType) = 0;
};

}  // namespace Quillon::HyperCasual
