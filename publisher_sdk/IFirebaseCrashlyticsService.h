/*
 * An interface for crash reports that OrvexSDK looks up by type for each forwarded call, dropping
 * the call when no service is registered.
 */
#pragma once
#include <exception>
#include <string>

namespace Quillon::HyperCasual {

// The crash-reporting service, looked up in the service registry.
class IFirebaseCrashlyticsService {
public:
    virtual ~IFirebaseCrashlyticsService() = default;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void SetCustomKey(const std::string& key, int value) = 0;
    virtual void SetCustomKey(const std::string& key, float value) = 0;
    // A bare const char* would pick this overload over std::string, so OrvexSDK converts text
    // first.
    virtual void SetCustomKey(const std::string& key, bool value) = 0;
    virtual void LogMessage(const std::string& message) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void LogException(const std::exception& exception) = 0;
    virtual void SetCrashlyticsCollectionEnabled(bool enabled) = 0;
};

}  // namespace Quillon::HyperCasual
