#pragma once
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quillon::HyperCasual {

// Thin binding to the install-attribution SDK's native methods, through the running runtime's
// platform bridge; the SDK answers by messages to the receiver object named at initialisation.
// Calls without a runtime or bridge are dropped with a warning. Main thread only.
class AppsFlyerBinding {
public:
    static constexpr const char* NATIVE_CLASS = "com.quillon.sdk.attribution.Attribution";
    // Conversion texts are a few hundred bytes; anything this large is not one.
    static constexpr size_t MAX_CONVERSION_TEXT = 64 * 1024;

    static void InitSDK(const std::string& devKey, const std::string& appId, const std::string& receiverObject);
    // Whether the SDK may share what it is given; it shares nothing until told it may.
    static void SetConsent(bool consent);
    static void SetCustomerUserId(const std::string& id);
    static void StartSDK();
    static void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                      const std::map<std::string, std::string>& parameters);
    static void UpdateServerUninstallToken(const std::string& token);
    // The SDK's own id of this installation; "" when the SDK cannot be reached.
    static std::string GetAppsFlyerId();
    static void SetAdditionalData(const std::map<std::string, std::string>& data);

    // The SDK's conversion text as a map of its fields. Throws std::invalid_argument, with a
    // message saying what is wrong, for text over MAX_CONVERSION_TEXT bytes, not UTF-8, not
    // JSON, or not a JSON object.
    static std::map<std::string, nlohmann::json> ConversionDataToMap(const std::string& text);

private:
    static std::optional<std::string> Call(const char* method, std::vector<std::string> args = {});
};

}  // namespace Quillon::HyperCasual
