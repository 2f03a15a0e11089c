#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "platform/AddressOpener.h"
#include "platform/AdvertViewer.h"
#include "platform/NativeAttribution.h"
#include "platform/ConsentPromptSettings.h"
#include "platform/NativeAdvertisements.h"
#include "platform/NativeFirebaseAnalytics.h"
#include "platform/NativeFirebaseRemoteConfig.h"
#include "platform/NetworkReachability.h"
#include "platform/PushMessaging.h"
#include "platform/SimulatedAdNetwork.h"
#include "platform/WindowManager.h"

namespace Platform {

// The desktop stand-ins' settings, one section per stand-in, as in content/config/platform.json:
//   {"remoteConfig": {"address": "", "timeoutSeconds": 10},
//    "analytics": {"collectorAddress": "", "batchSize": 100, "intervalSeconds": 30, "timeoutSeconds": 10,
//                  "instanceIdDelaySeconds": 0, "instanceIdNever": false, "tokenDelaySeconds": 0, "tokenNever": false},
//    "network": {"reachable": true | false | "auto"},
//    "adNetwork": {"fillRate": 0.9, ..., "units": {"<unit id>": {"fillRate": 0.3, ...}}},
//    "attribution": {"conversion": "organic", "mediaSource": "...", "campaign": "...", "delaySeconds": 2, "error": "..."},
//    "messaging": {"token": "now", "delaySeconds": 5},
//    "opener": {"storeAddress": "https://apps.example/store/apps/details?id={id}"},
//    "consent": {"answer": "granted" | "denied" | "ask"},
//    "display": {"widthPixels": 2340, "heightPixels": 1080, "dpi": 440},
//    "advertisingId": {"limitAdTracking": false, "delaySeconds": 0, "error": "", "never": false, "workerThread": false},
//    "viewer": {"mode": "watch", "closeDelaySeconds": 0, "clickRate": 0}}
// Layers are read in order: the shipped file, the data folder's "platform.json", then a run's own
// overrides (a scenario's "settings"); each key a layer holds replaces the one before. A value of
// the wrong kind or out of range takes the key's default, with a warning naming the layer and the
// key; an unknown section or key is reported and ignored. A new stand-in adds its section here.
struct PlatformSettings {
    static constexpr const char* CONTENT_FILE = "config/platform.json";
    static constexpr const char* DATA_FILE = "platform.json";

    RemoteConfigSettings remoteConfig;
    AnalyticsUploadSettings analytics;
    NetworkSettings network;
    AdNetworkSettings adNetwork;
    AttributionSettings attribution;
    MessagingSettings messaging;
    OpenerSettings opener;
    ConsentPromptSettings consent;
    AdvertisingIdSettings advertisingId;
    DisplaySettings display;
    ViewerSettings viewer;

    // Reads one layer over these settings; `source` names it in warnings.
    void Apply(const nlohmann::json& layer, const std::string& source);
    // Reads a file as one layer. A missing file is left out (with a warning unless `optional`).
    void ApplyFile(const std::filesystem::path& file, bool optional);

    // The shipped file, the data folder's file and `overrides` (null: none), in that order.
    static PlatformSettings Load(const std::filesystem::path& contentDirectory,
                                 const std::filesystem::path& dataDirectory,
                                 const nlohmann::json& overrides = nullptr);
};

}  // namespace Platform
