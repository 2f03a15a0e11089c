/*
 * Turns the plug-in's static calls into stored events and delayed answers, and uploads stored
 * events in batches. Bridge calls land in a Core shared by the registered lambdas and the system:
 * events and properties go straight to the AnalyticsStore, while the id and token requests queue
 * an answer that goes to the receiver object by message. OnUpdate drives the rest from the main
 * thread, first delivering due answers, then either settling a finished upload or starting a new
 * one. The worker thread only performs the POST and leaves its result in members that the main
 * thread reads after m_UploadDone is set.
 */
#include "platform/NativeFirebaseAnalytics.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "engine/services/PlatformBridge.h"
#include "engine/storage/AtomicFile.h"
#include "platform/AnalyticsStore.h"

namespace Platform {

namespace {

// Either an HTTP status with an empty error, or status 0 with the reason why no response came.
struct PostResult {
    long status = 0;
    std::string error;
};

// libcurl takes a return value other than the full byte count as a write error and ends the
// transfer, so the whole size is reported as consumed. Without a callback the response body would
// go to standard output.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// Blocks until the transfer ends or times out, so it runs on the upload thread. It reports an HTTP
// error such as 500 as a status, not as an error text, and leaves the judgement to FinishUpload.
PostResult PostJson(const std::string& url, const std::string& body, double timeoutSeconds) {
    PostResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot start a transfer";
        return result;
    }
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    // 2.5 seconds becomes 2500. To libcurl, 0 for the whole transfer means no limit at all.
    const long timeoutMs = static_cast<long>(timeoutSeconds * 1000);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps this pointer and does not copy the text, so body has to stay alive and
    // unchanged until the transfer is over.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    // With the length given, libcurl does not look for a terminating zero to find the end of the
    // body.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker thread: no SIGALRM for time-outs
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    else
        result.error = curl_easy_strerror(code);
    // The list belongs to the caller, and the handle refers to it during the transfer, so it is
    // freed only after the transfer has ended.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

// Takes the low eight bits of one random number for each byte and writes them as two digits, so 16
// bytes give 32 characters. The value 10 becomes "0a"; the padding keeps the length fixed, which
// IsInstanceId relies on.
std::string RandomHex(Engine::Random& random, int bytes) {
    std::string text;
    char part[3];
    for (int i = 0; i < bytes; ++i) {
        std::snprintf(part, sizeof part, "%02x", static_cast<unsigned>(random.NextU64() & 0xff));
        text += part;
    }
    return text;
}

// Accepts exactly what RandomHex writes: the full length, digits and lower-case a to f. Upper-case
// digits are refused. The unsigned char parameter matters because the character tests are
// undefined for negative values.
bool IsInstanceId(const std::string& text) {
    return text.size() == NativeFirebaseAnalytics::INSTANCE_ID_LENGTH &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) && !std::isupper(c); });
}

}  // namespace

// The part that the bridge's lambdas share with the system. They hold it by shared_ptr, so it can
// outlive the system; alive then tells Record and Respond to return before they touch the runtime.
struct NativeFirebaseAnalytics::Core {
    // A message waiting for its time. The value is already computed when the answer is queued, not
    // when it is sent.
    struct Answer {
        double due;  // the engine's real time
        const char* message;
        std::string value;
    };

    Engine::Runtime& runtime;
    std::atomic<bool> alive{true};
    // Starts as true, so events are recorded until a setConsent call says otherwise.
    std::atomic<bool> consent{true};
    AnalyticsUploadSettings timing;  // only the answers' delays are read here
    std::vector<Answer> pending;     // by due time, then order of request

    Core(Engine::Runtime& rt, AnalyticsUploadSettings settings) : runtime(rt), timing(std::move(settings)) {}

    // The common way into the store for events and properties. Consent is checked at the time of
    // the call: a dropped event is not kept for later, and events already stored are not affected
    // when consent goes away.
    void Record(const std::string& name, const std::string& parametersJson) {
        if (!alive) return;
        if (!consent) {
            Engine::Log::Debug("{}: no analytics consent; '{}' dropped", CLASS_NAME, name);
            return;
        }
        auto* store = runtime.GetSystem<AnalyticsStore>();
        if (!store) {
            Engine::Log::Debug("{}: no analytics store; '{}' dropped", CLASS_NAME, name);
            return;
        }
        store->Record(SERVICE, name, parametersJson);
    }

    std::string LogEvent(const Engine::PlatformArgs& args) {
        if (args.empty() || args[0].empty()) {
            Engine::Log::Warning("{}.logEvent: an event needs a name; dropped", CLASS_NAME);
            return {};
        }
        // An event without a bundle is stored with an empty JSON object as its parameters.
        Record(args[0], args.size() > 1 ? args[1] : "{}");
        return {};
    }

    std::string SetUserProperty(const Engine::PlatformArgs& args) {
        if (args.empty() || args[0].empty()) {
            Engine::Log::Warning("{}.setUserProperty: a property needs a name; dropped", CLASS_NAME);
            return {};
        }
        // A missing value is recorded as an empty string, so the event has both fields in either
        // case.
        Record("user_property", nlohmann::json{{"name", args[0]}, {"value", args.size() > 1 ? args[1] : ""}}.dump());
        return {};
    }

    // Only the exact text "true" grants consent. A missing argument, "True" or "1" withdraws it.
    std::string SetConsent(const Engine::PlatformArgs& args) {
        consent = !args.empty() && args[0] == "true";
        return {};
    }

    // One id per installation, kept in the data directory; written atomically, so a crash leaves
    // the old id or the new one, and a damaged file gets a new id instead of a broken one.
    std::string AppInstanceId() {
        const auto& dir = runtime.Config().dataDirectory;
        const Engine::AtomicFile file((dir.empty() ? std::filesystem::current_path() : dir) / INSTANCE_ID_FILE);
        std::string error;
        if (!file.RemoveTemporaries(error)) Engine::Log::Warning("{}: {}", CLASS_NAME, error);
        Engine::ReadResult read = file.Read();
        // Drops the line end that is written below. With no newline in the file, find gives npos
        // and the whole text is taken.
        std::string id = read.bytes.substr(0, read.bytes.find('\n'));
        if (read.status == Engine::ReadStatus::Ok && IsInstanceId(id)) return id;
        // Only a failed read or unsuitable content is worth a warning. Any other status passes
        // silently to making a new id, as on a first run.
        if (read.status == Engine::ReadStatus::Failed)
            Engine::Log::Warning("{}: {}; a new app instance id is made", CLASS_NAME, read.error);
        else if (read.status == Engine::ReadStatus::Ok)
            Engine::Log::Warning("{}: {} holds no app instance id; a new one is made", CLASS_NAME, file.Path().string());
        id = RandomHex(runtime.GetRandom(), INSTANCE_ID_LENGTH / 2);
        // A failed write does not fail the request: the caller still gets this id, but a later
        // call will not find it in the file and makes another.
        if (!file.Write(id + "\n", false, error))
            Engine::Log::Warning("{}: the app instance id is not kept: {}", CLASS_NAME, error);
        return id;
    }

    // Answers now, after `delay` seconds of real time, or never; the request is a trace line.
    void Respond(const char* method, const char* message, double delay, bool never,
                const std::function<std::string()>& value) {
        if (!alive) return;
        Engine::EventJournal::Note("firebase_request", [&] {
            // The never setting wins over a delay, and a delay of 0 counts as "now".
            nlohmann::json fields{{"method", method}, {"answer", never ? "never" : delay > 0 ? "later" : "now"}};
            if (!never && delay > 0) fields["delaySeconds"] = delay;
            return fields;
        });
        // The value function has not run at this point, so a request that is never answered
        // creates no id file and draws no token.
        if (never) return;
        const double now = runtime.GetClock().RealtimeSinceStartup();
        const double due = now + delay;
        // Finds the first answer due strictly later, so equal times keep their order of request.
        // With answers due at 5 and 8, a request at 3 with a delay of 5 goes behind the one at 8.
        auto later = std::find_if(pending.begin(), pending.end(), [due](const Answer& a) { return a.due > due; });
        pending.insert(later, Answer{due, message, value()});
        // With no delay the new answer is due at this very time and leaves during the call, after
        // older answers that are also due.
        DeliverDue(now);
    }

    // Relies on pending being sorted by due time: it can stop at the first answer that is not due
    // yet.
    void DeliverDue(double now) {
        while (!pending.empty() && pending.front().due <= now) {
            // The answer leaves the list before it is sent, so a request made while the message is
            // handled can change pending without disturbing this loop.
            Answer answer = std::move(pending.front());
            pending.erase(pending.begin());
            // The trace names only the message; the id or token itself is left out.
            Engine::EventJournal::Note("firebase_answer", [&] { return nlohmann::json{{"message", answer.message}}; });
            runtime.SendMessageToObject(RECEIVER, answer.message, std::move(answer.value));
        }
    }

    std::string GetAppInstanceId() {
        Respond("getAppInstanceId", "AppInstanceIdReceived", timing.instanceIdDelaySeconds, timing.instanceIdNever,
               [this] { return AppInstanceId(); });
        return {};
    }

    std::string GetInstallationToken() {
        // 32 random bytes make a token of 64 digits. Unlike the instance id it is not stored, so
        // each answered request gets a new one.
        Respond("getFirebaseInstallationAuthToken", "FirebaseInstallationAuthTokenReceived", timing.tokenDelaySeconds,
               timing.tokenNever, [this] { return RandomHex(runtime.GetRandom(), 32); });
        return {};
    }
};

// Core is built from a copy of the settings before they are moved into m_Settings; this holds
// because m_Core is declared first. The bridge has to be in the runtime already, as registration
// happens only here.
NativeFirebaseAnalytics::NativeFirebaseAnalytics(Engine::Runtime& runtime, AnalyticsUploadSettings settings)
    : m_Core(std::make_shared<Core>(runtime, settings)), m_Settings(std::move(settings)) {
    auto* bridge = runtime.GetSystem<Engine::PlatformBridge>();
    if (!bridge) {
        Engine::Log::Warning("{}: no platform bridge to register with", CLASS_NAME);
        return;
    }
    // The lambdas capture this shared pointer and not the system, so calls made through the bridge
    // after the system is destroyed still reach a live Core.
    auto core = m_Core;
    bridge->RegisterStatic(CLASS_NAME, "logEvent", [core](const Engine::PlatformArgs& a) { return core->LogEvent(a); });
    bridge->RegisterStatic(CLASS_NAME, "setUserProperty",
                           [core](const Engine::PlatformArgs& a) { return core->SetUserProperty(a); });
    bridge->RegisterStatic(CLASS_NAME, "setConsent", [core](const Engine::PlatformArgs& a) { return core->SetConsent(a); });
    bridge->RegisterStatic(CLASS_NAME, "getAppInstanceId",
                           [core](const Engine::PlatformArgs&) { return core->GetAppInstanceId(); });
    bridge->RegisterStatic(CLASS_NAME, "getFirebaseInstallationAuthToken",
                           [core](const Engine::PlatformArgs&) { return core->GetInstallationToken(); });
}

// The worker writes to members of this object, so it must be joined before they go. The destructor
// can therefore wait for as long as the running transfer takes.
NativeFirebaseAnalytics::~NativeFirebaseAnalytics() {
    m_Core->alive = false;
    if (m_Upload.joinable()) m_Upload.join();
}

bool NativeFirebaseAnalytics::HasConsent() const { return m_Core->consent; }

// Both copies have to change together: Core reads the answer delays, the system reads the upload
// values. A transfer already running keeps the address and time-out it was started with.
void NativeFirebaseAnalytics::SetSettings(AnalyticsUploadSettings settings) {
    m_Core->timing = settings;
    m_Settings = std::move(settings);
}

void NativeFirebaseAnalytics::OnUpdate(Engine::Runtime& runtime) {
    m_Core->DeliverDue(runtime.GetClock().RealtimeSinceStartup());
    // A joinable thread marks an upload in flight, so there is one at a time. m_UploadDone is
    // tested first so that the join in FinishUpload does not hold up the frame for the length of a
    // transfer.
    if (m_Upload.joinable()) {
        if (m_UploadDone) FinishUpload();
        return;
    }
    if (m_Settings.collectorAddress.empty()) return;
    const double now = runtime.GetClock().RealtimeSinceStartup();
    // With no earlier attempt the upload is tried at once. Otherwise an attempt at 100 with an
    // interval of 30 allows the next at 130.
    if (m_LastAttempt && now - *m_LastAttempt < m_Settings.intervalSeconds) return;
    // Set before the store is asked, so an attempt that finds nothing to send also waits for the
    // interval.
    m_LastAttempt = now;
    StartUpload();
}

// Builds one batch and hands it to a new thread. The store is read here on the main thread, and
// the worker gets only finished text.
void NativeFirebaseAnalytics::StartUpload() {
    auto* store = m_Core->runtime.GetSystem<AnalyticsStore>();
    if (!store) return;
    std::vector<AnalyticsEvent> events = store->QueryNotUploaded(SERVICE, m_Settings.batchSize);
    if (events.empty()) return;
    nlohmann::json batch = nlohmann::json::array();
    m_Sending.clear();
    for (const AnalyticsEvent& e : events) {
        batch.push_back({{"id", e.id},
                         {"name", e.name},
                         {"parameters", e.parameters},
                         {"utc_time", e.utcTime},
                         {"session_id", e.sessionId}});
        // Remembers which events are in this batch, so that FinishUpload marks just these and not
        // events recorded meanwhile.
        m_Sending.push_back(e.id);
    }
    std::string body = nlohmann::json{{"events", std::move(batch)}}.dump();
    // Has to be cleared before the thread starts; afterwards it could wipe out the worker's own
    // signal.
    m_UploadDone = false;
    // The address, body and time-out are captured by value, so SetSettings on the main thread
    // cannot change them under the worker.
    m_Upload = std::thread([this, url = m_Settings.collectorAddress, body = std::move(body),
                            timeout = m_Settings.timeoutSeconds] {
        PostResult result = PostJson(url, body, timeout);
        m_UploadError = std::move(result.error);
        m_UploadStatus = result.status;
        // Set last: the atomic store publishes the error text, which is a plain string, to the
        // main thread.
        m_UploadDone = true;
    });
}

// Called once the worker has signalled its end. The join also makes m_Upload unjoinable, which
// lets a later frame start the next batch.
void NativeFirebaseAnalytics::FinishUpload() {
    m_Upload.join();
    const long status = m_UploadStatus;
    // Only a 2xx status marks events as uploaded. After another status or a transport failure they
    // stay unsent in the store, and m_LastAttempt stays set, so the next try waits for the
    // interval. With 250 events and batches of 100, two full batches are followed at once by one
    // of 50, after which the interval applies again.
    if (status >= 200 && status < 300) {
        auto* store = m_Core->runtime.GetSystem<AnalyticsStore>();
        if (store && store->MarkUploaded(m_Sending))
            Engine::Log::Debug("{}: uploaded {} events to {}", CLASS_NAME, m_Sending.size(), m_Settings.collectorAddress);
        // A full batch suggests more are waiting: go on at the next frame.
        if (m_Sending.size() >= m_Settings.batchSize) m_LastAttempt.reset();
    } else {
        Engine::Log::Warning("{}: upload of {} events to {} failed ({}); kept for later", CLASS_NAME, m_Sending.size(),
                             m_Settings.collectorAddress,
                             status ? "HTTP status " + std::to_string(status) : m_UploadError);
    }
    m_Sending.clear();
}

}  // namespace Platform
