/*
 * Serves remote configuration values to the game, from an HTTP address or from the best fallback
 * at hand. Script instances made through the bridge share one Core: initialize sets the minimum
 * interval, fetch settles the values and reports by message, and getRemoteConfigs returns them as
 * JSON. A fetch is answered from this run's last good answer if that is recent enough; otherwise
 * the request completes on a worker thread, which parses and saves the result. The Core's mutex
 * therefore guards the values, settings and client shared by both threads.
 */
#include "platform/NativeFirebaseRemoteConfig.h"

#include "engine/base/JsonText.h"

#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/services/PlatformBridge.h"

namespace Platform {

namespace {

// Gives nothing if the file cannot be opened, which Load treats as a source that is not there.
// Binary mode keeps the bytes as they are on disk.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes a temporary file beside the target and then renames it over the target, so a failed write
// leaves the earlier file in place. On failure the result is false and error holds the reason.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    // A failure here is not reported by itself: the directory is then missing and opening the
    // temporary file fails below.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing before the test brings out write errors still hidden in the buffer. It also
        // catches a file that could not be opened, since the stream is then already in a failed
        // state.
        if (!out.flush()) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    // The inner block has closed the stream by now, so the rename moves a finished file. It also
    // sets ec afresh, replacing the result of creating the directories.
    std::filesystem::rename(temp, path, ec);
    if (ec) error = "cannot replace " + path.string() + ": " + ec.message();
    return !ec;
}

}  // namespace

// State shared by the system and the instances that the bridge hands out. It can live longer than
// the system, which is why ending it is a separate step, Shutdown, and not left to its destructor.
struct NativeFirebaseRemoteConfig::Core {
    Engine::Runtime& runtime;
    // Set in the constructor and not changed afterwards, so they are read without the lock. An
    // empty defaultsPath means there is no content directory.
    std::filesystem::path savedPath, defaultsPath;

    mutable std::mutex mutex;  // everything below
    RemoteConfigSettings settings;
    // Null once Shutdown has taken it; Fetch uses this as the sign to do nothing.
    std::unique_ptr<Engine::HttpClient> http = std::make_unique<Engine::HttpClient>(1);
    std::map<std::string, std::string> values;
    // Set only by a fresh answer from the address, never by a fallback, and together with
    // lastGoodAt, so if one has a value the other has too.
    std::optional<std::map<std::string, std::string>> lastGood;  // this run's last good answer
    std::optional<double> lastGoodAt;  // the engine's real time when that fetch was asked for
    int minimumFetchInterval = 0;
    // Counts settled fetches, including failed ones and those answered without a request.
    size_t completed = 0;

    Core(Engine::Runtime& rt, RemoteConfigSettings s) : runtime(rt), settings(std::move(s)) {
        const auto& config = rt.Config();
        savedPath = (config.dataDirectory.empty() ? std::filesystem::current_path() : config.dataDirectory) / SAVED_FILE;
        if (!config.contentDirectory.empty()) defaultsPath = config.contentDirectory / DEFAULTS_FILE;
    }

    // Takes the client out under the lock but destroys it outside. Destroying it waits for running
    // callbacks, and these lock the same mutex in Answer, so holding it here would block both
    // threads for good.
    void Shutdown() {
        std::unique_ptr<Engine::HttpClient> client;
        {
            std::lock_guard lock(mutex);
            client = std::move(http);
        }
        client.reset();  // cancels and joins: no callback runs after this
    }

    void Send(const char* method) { runtime.SendMessageToObject(OBJECT_NAME, method); }

    // Sets how many seconds a good answer may be reused, and reports success even for a bad
    // argument.
    std::string Initialize(const Engine::PlatformArgs& args) {
        int interval = 0;
        if (!args.empty()) {
            try {
                // Throws for text without a leading number and for one too large for an int;
                // interval then stays 0, which turns reuse off. Text such as "60s" is read as 60.
                interval = std::stoi(args[0]);
            } catch (const std::exception&) {
                Engine::Log::Warning("{}: minimum fetch interval '{}' is not a number; 0 used", CLASS_NAME, args[0]);
            }
        }
        {
            std::lock_guard lock(mutex);
            minimumFetchInterval = interval;
        }
        Send("OnInitializeSucceeded");
        return {};
    }

    // Returns at once with an empty string; the outcome comes as a message. It ends in one of
    // three ways: reuse of a recent answer, a fallback when no address is set, or a request that a
    // worker settles later.
    std::string Fetch() {
        // A unique_lock, because the lock has to be released early: Answer takes the same mutex,
        // which must not be locked twice by one thread.
        std::unique_lock lock(mutex);
        if (!http) return {};
        // Read on the main thread: the answer arrives on a worker, which must not read the clock.
        const double now = runtime.GetClock().RealtimeSinceStartup();
        // With an interval of 3600 and a good answer asked for at 10, a fetch at 100 is 90 seconds
        // later and reuses it. With an interval of 0 the test fails and a request is made.
        if (lastGoodAt && now - *lastGoodAt < minimumFetchInterval) {
            values = *lastGood;
            ++completed;
            lock.unlock();
            Send("OnFetchSucceeded");
            return {};
        }
        if (settings.address.empty()) {
            lock.unlock();
            Answer(std::nullopt, "no remote configuration address is set", true);
            return {};
        }
        // The request gets its own copy of the address and time-out, so later settings do not
        // affect it. The lock is still held through Send, so Shutdown cannot take the client away
        // in between.
        Engine::HttpRequest request{.url = settings.address, .timeoutSeconds = settings.timeoutSeconds};
        request.connectTimeoutSeconds = settings.timeoutSeconds;
        // The client is joined before this Core goes, so the callback may use it.
        http->Send(std::move(request), {.onComplete = [this, now](const Engine::HttpResponse& response) {
                       // Three kinds of failure lead to the same fallback: no response at all, a
                       // status that is not a success, and a body that is not a JSON object.
                       if (!response.Ok()) return Answer(std::nullopt, response.errorMessage);
                       if (!response.Succeeded())
                           return Answer(std::nullopt, "HTTP status " + std::to_string(response.statusCode));
                       auto parsed = ParseParameters(response.body);
                       if (!parsed) return Answer(std::nullopt, "the answer is not a JSON object of parameters");
                       // Passes on the time of the request, so the interval runs from when the
                       // fetch was asked for and not from when the answer came.
                       Answer(std::move(parsed), {}, false, now);
                   }});
        return {};
    }

    // Settles one fetch: fresh values, or the reason there are none. Offline by the settings is no
    // fault worth a warning: the desktop game runs so by default.
    void Answer(std::optional<std::map<std::string, std::string>> fresh, const std::string& failure,
                bool offline = false, double askedAt = 0) {
        if (fresh) {
            std::string error;
            // Saved before the lock is taken, so that other threads do not wait for the disk. If
            // saving fails, the new values still apply for this run.
            if (!WriteFileAtomically(savedPath, nlohmann::json(*fresh).dump(), error))
                Engine::Log::Warning("{}: the answer could not be saved: {}", CLASS_NAME, error);
            std::lock_guard lock(mutex);
            // Copied first, because the next line moves the map out of fresh.
            values = *fresh;
            lastGood = std::move(fresh);
            lastGoodAt = askedAt;
            ++completed;
        } else {
            // Sources are tried from newest to oldest: this run's last good answer, the file saved
            // by an earlier good answer, then the defaults shipped with the content. The first
            // that can be read is used whole; sources are not merged.
            std::optional<std::map<std::string, std::string>> fallback;
            const char* source = "this run's last answer";
            {
                // The lock covers only this copy and is released before the files are read.
                std::lock_guard lock(mutex);
                fallback = lastGood;
            }
            if (!fallback) {
                fallback = Load(savedPath);
                source = "the saved answer";
            }
            if (!fallback) {
                fallback = Load(defaultsPath);
                source = "the content defaults";
            }
            std::lock_guard lock(mutex);
            ++completed;
            // With no source left, the values stay as they were and the game is told of the
            // failure.
            if (!fallback) {
                Engine::Log::Warning("{}: fetch failed ({}) and there is nothing to fall back on", CLASS_NAME, failure);
                Send("OnFetchFailed");
                return;
            }
            if (offline)
                Engine::Log::Info("{}: {}; using {}", CLASS_NAME, failure, source);
            else
                Engine::Log::Warning("{}: fetch failed ({}); using {}", CLASS_NAME, failure, source);
            // A fallback becomes the current values but does not touch lastGood or lastGoodAt, so
            // it does not start a reuse interval. The game still gets the success message below,
            // as it has values to work with.
            values = std::move(*fallback);
        }
        Send("OnFetchSucceeded");
    }

    // A missing file is passed over silently, while one that does not parse is logged as an error.
    // Both give nothing, so Answer moves on to its next source.
    static std::optional<std::map<std::string, std::string>> Load(const std::filesystem::path& path) {
        if (path.empty()) return std::nullopt;
        std::optional<std::string> text = ReadFile(path);
        if (!text) return std::nullopt;
        auto parsed = ParseParameters(*text);
        if (!parsed) Engine::Log::Error("{}: {} is not a JSON object of parameters; ignored", CLASS_NAME, path.string());
        return parsed;
    }

    // Gives a JSON array in key order, since the map is sorted: a value "1" under "a" becomes
    // [{"key":"a","value":"1"}]. Before a fetch has settled, the array is empty.
    std::string List() const {
        nlohmann::json list = nlohmann::json::array();
        std::lock_guard lock(mutex);
        for (const auto& [key, value] : values) list.push_back({{"key", key}, {"value", value}});
        return list.dump();
    }
};

// Registers the class with the bridge, which has to be in the runtime already. Without it the
// system still exists, but the game has no way to call it.
NativeFirebaseRemoteConfig::NativeFirebaseRemoteConfig(Engine::Runtime& runtime, RemoteConfigSettings settings)
    : m_Core(std::make_shared<Core>(runtime, std::move(settings))) {
    auto* bridge = runtime.GetSystem<Engine::PlatformBridge>();
    if (!bridge) {
        Engine::Log::Warning("{}: no platform bridge to register with", CLASS_NAME);
        return;
    }
    // A desktop has Google's services, not only Huawei's.
    bridge->RegisterStatic("com.quillon.sdk.utils.AndroidUtils", "isHmsOnly",
                           [](const Engine::PlatformArgs&) { return std::string("false"); });
    // The bridge may outlive this system: its instances hold the core, which stops answering after Shutdown.
    bridge->RegisterInstanceClass(CLASS_NAME, [core = m_Core](const Engine::PlatformArgs&) {
        // Each instance gets its own method table but the same Core, so values fetched through one
        // are listed by another.
        Engine::PlatformInstance instance;
        instance.Method("initialize", [core](const Engine::PlatformArgs& args) { return core->Initialize(args); })
            .Method("fetch", [core](const Engine::PlatformArgs&) { return core->Fetch(); })
            .Method("getRemoteConfigs", [core](const Engine::PlatformArgs&) { return core->List(); });
        return instance;
    });
}

// Has to be explicit: the bridge's copies of the pointer may keep the Core alive, and a running
// callback would then go on using the runtime.
NativeFirebaseRemoteConfig::~NativeFirebaseRemoteConfig() { m_Core->Shutdown(); }

// Takes effect at the next fetch. Values already held, and the interval given by initialize, stay
// as they are.
void NativeFirebaseRemoteConfig::SetSettings(RemoteConfigSettings settings) {
    std::lock_guard lock(m_Core->mutex);
    m_Core->settings = std::move(settings);
}

size_t NativeFirebaseRemoteConfig::CompletedFetches() const {
    std::lock_guard lock(m_Core->mutex);
    return m_Core->completed;
}

// Returns a copy made under the lock, since a worker can replace the map at the moment an answer
// arrives.
std::map<std::string, std::string> NativeFirebaseRemoteConfig::Values() const {
    std::lock_guard lock(m_Core->mutex);
    return m_Core->values;
}

// Flattens a JSON object into text values, for the HTTP answer and for both files alike. Strings
// are taken without quotes, null becomes an empty string, and other values keep their JSON form:
// {"a":5,"b":true,"c":null,"d":[1,2]} gives "5", "true", "" and "[1,2]". A saved answer holds only
// strings, so it reads back unchanged.
std::optional<std::map<std::string, std::string>> NativeFirebaseRemoteConfig::ParseParameters(const std::string& text) {
    std::string error;
    std::optional<nlohmann::json> object = Engine::JsonText::Parse(text, error);
    // Valid JSON with another top level, such as an array or a number, is refused as well.
    if (!object || !object->is_object()) return std::nullopt;
    std::map<std::string, std::string> values;
    for (auto& [key, value] : object->items())
        values[key] = value.is_string() ? value.get<std::string>() : value.is_null() ? std::string() : value.dump();
    return values;
}

}  // namespace Platform
