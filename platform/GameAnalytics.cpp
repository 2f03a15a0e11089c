/*
 * Checks the names of progression and design events, packs each valid one as JSON and hands it to
 * the AnalyticsStore through Send. Invalid names are logged and dropped before any JSON is built.
 * Initialize only sets a flag and logs; events sent earlier are still recorded.
 */
#include "platform/GameAnalytics.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "platform/AnalyticsStore.h"

namespace Platform {

namespace {

// One part of an event id as the service accepts it: 1 to 64 letters, digits, spaces or -_.()!?
bool IsValidPart(std::string_view part) {
    if (part.empty() || part.size() > 64) return false;
    for (char c : part) {
        // The ranges are plain ASCII, so the bytes of a multi-byte UTF-8 letter fail.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  std::string_view(" -_.()!?").find(c) != std::string_view::npos;
        if (!ok) return false;
    }
    return true;
}

// A design event id has up to five parts separated by ':'.
bool IsValidDesignId(std::string_view id) {
    int parts = 0;
    // For "a:b" the first pass checks "a" and moves start to 2; the second finds no colon, checks
    // "b" and accepts. After a trailing colon, as in "a:", start equals the length, substr gives
    // an empty part and the id is refused.
    for (size_t start = 0;;) {
        size_t colon = id.find(':', start);
        if (!IsValidPart(id.substr(start, colon == std::string_view::npos ? colon : colon - start))) return false;
        if (++parts > 5) return false;
        if (colon == std::string_view::npos) return true;
        start = colon + 1;
    }
}

}  // namespace

void GameAnalytics::Initialize() {
    if (m_Initialized) return;
    m_Initialized = true;
    Engine::Log::Info("GameAnalytics: initialized");
}

void GameAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& progression01) {
    if (!IsValidPart(progression01)) {
        Engine::Log::Warning("GameAnalytics: progression event '{}' has an invalid name; dropped", progression01);
        return;
    }
    Send("progression", nlohmann::json{{"status", kProgressionStatusNames.ToName(status)}, {"progression01", progression01}}.dump());
}

void GameAnalytics::NewDesignEvent(const std::string& eventId, std::optional<float> value) {
    if (!IsValidDesignId(eventId)) {
        Engine::Log::Warning("GameAnalytics: design event '{}' has an invalid id; dropped", eventId);
        return;
    }
    nlohmann::json parameters{{"eventId", eventId}};
    if (value) parameters["value"] = *value;
    Send("design", parameters.dump());
}

void GameAnalytics::Send(const char* name, const std::string& parametersJson) {
    // Only a debug note: the event still goes on to the store.
    if (!m_Initialized) Engine::Log::Debug("GameAnalytics: {} event before Initialize", name);
    AnalyticsStore* store = m_Runtime.GetSystem<AnalyticsStore>();
    if (!store) {
        Engine::Log::Debug("GameAnalytics: no analytics store; {} event {} dropped", name, parametersJson);
        return;
    }
    store->Record(SERVICE, name, parametersJson);
}

}  // namespace Platform
