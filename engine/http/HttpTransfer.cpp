/*
 * Performs one HTTP GET with libcurl on the calling thread and turns the outcome into an
 * HttpResponse. Transfer::Run() configures an easy handle and drives it through a multi handle,
 * whose wait another thread can interrupt through the shared HttpTaskState. Meanwhile libcurl
 * calls OnHeader() and OnBody(), which collect headers and send the body to memory or to a
 * temporary file. Afterwards the file is closed, the error chosen, and the file renamed into place
 * or removed, in that order.
 */
#include "engine/http/HttpTransfer.h"

#include "engine/base/FileSync.h"
#include "engine/http/HttpTaskState.h"

#include <unistd.h>

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace Engine {

namespace {

namespace fs = std::filesystem;

// Pairs the process-wide setup with its cleanup, which runs only if the setup succeeded.
struct CurlGlobal {
    CurlGlobal() : code(curl_global_init(CURL_GLOBAL_DEFAULT)) {}
    ~CurlGlobal() {
        if (code == CURLE_OK) curl_global_cleanup();
    }
    CURLcode code;
};

// Drops the result of fclose, so CloseFile() closes by hand where a failure has to be reported.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
struct EasyCleanup {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiCleanup {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct SlistFree {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// The result is a view into the argument's characters and lives no longer than they do. Header
// lines arrive with their line ending: " text/html\r\n" becomes "text/html".
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// 2.5 becomes 2500; zero and negative values become 0.
long Millis(double seconds) {
    return seconds > 0 ? std::lround(seconds * 1000.0) : 0;
}

bool IsDownloadPart(const fs::path& file) {
    // "<destination>.<hex tag>.part", as TempPathFor names them.
    const std::string name = file.filename().string();
    if (!name.ends_with(".part")) return false;
    // For "map.zip.3fa9.part" the stem is "map.zip.3fa9" and the tag "3fa9", so it matches.
    // "notes.part" has no tag and ".3fa9.part" no destination name, so both are refused. Uppercase
    // hex is refused too, as {:x} writes lowercase.
    const std::string stem = name.substr(0, name.size() - 5);
    const size_t dot = stem.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == stem.size()) return false;
    return stem.find_first_not_of("0123456789abcdef", dot + 1) == std::string::npos;
}

// Unique among live transfers so a cancelled download still cleaning up cannot collide with
// a new one to the same destination.
fs::path TempPathFor(const fs::path& destination, const void* owner) {
    auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    auto tag = reinterpret_cast<uintptr_t>(owner) ^ static_cast<uintptr_t>(tick);
    fs::path temp = destination;
    // Appending to the full path keeps the part in the destination's folder, so the final rename
    // stays within one folder.
    temp += fmt::format(".{:x}.part", tag);
    return temp;
}

// Good for one Run(), which moves the response out. libcurl holds its address as callback data, so
// the object must stay in place while the transfer runs.
class Transfer {
public:
    Transfer(const HttpRequest& request, HttpTaskState& state,
             const HttpProgressCallback& onProgress)
        : m_Request(request), m_State(state), m_OnProgress(onProgress) {
        // Set up front so that a request that ends before any connection still reports a URL.
        m_Response.finalUrl = request.url;
    }

    HttpResponse Run() {
        if (m_State.IsCancelled()) return Abort(HttpError::Cancelled, "cancelled before start");
        if (!EnsureCurlInitialized())
            return Abort(HttpError::Other, "libcurl failed to initialise");
        m_Easy.reset(curl_easy_init());
        // Local to Run(), so it is destroyed before the member m_Easy, by then already detached
        // from it.
        std::unique_ptr<CURLM, MultiCleanup> multi(curl_multi_init());
        if (!m_Easy || !multi) return Abort(HttpError::Other, "libcurl handle allocation failed");
        if (!Configure()) return Abort(HttpError::Other, "libcurl rejected the request options");

        CURLcode code = CURLE_OK;
        bool finished = false;
        curl_multi_add_handle(multi.get(), m_Easy.get());
        CURLM* rawMulti = multi.get();
        // The waker captures a raw handle. curl_multi_wakeup may be called from another thread,
        // and a wakeup sent just before the poll makes that poll return at once, so a Cancel()
        // between the loop's check and the poll is not lost.
        m_State.SetWaker([rawMulti] { curl_multi_wakeup(rawMulti); });
        while (!m_State.IsCancelled()) {
            int running = 0;
            if (curl_multi_perform(rawMulti, &running) != CURLM_OK) {
                code = CURLE_FAILED_INIT;
                finished = true;
                break;
            }
            // The multi handle carries a single transfer, so zero running means this one has
            // ended. Its result comes only from the message queue; a missing message counts as a
            // failure.
            if (running == 0) {
                int queued = 0;
                CURLMsg* msg = curl_multi_info_read(rawMulti, &queued);
                code = msg && msg->msg == CURLMSG_DONE ? msg->data.result : CURLE_FAILED_INIT;
                finished = true;
                break;
            }
            // curl shortens this to its own next timer; Cancel wakes it early.
            curl_multi_poll(rawMulti, nullptr, 0, 1000, nullptr);
        }
        // Must come before the multi handle is destroyed at the end of Run(), or a late Cancel()
        // would wake a dead handle.
        m_State.SetWaker(nullptr);
        curl_multi_remove_handle(rawMulti, m_Easy.get());

        // Must precede FinishDownload(), which needs statusCode to tell a 2xx answer from the
        // rest.
        CollectInfo();
        // Only a file about to be moved into place needs to reach the disk first.
        CloseFile(finished && code == CURLE_OK);
        // Leaving the loop through the flag leaves finished false. A cancel seen in OnBody()
        // instead makes libcurl fail with a write error, which is reported as cancelled as well. A
        // cancel that arrives after a successful end changes nothing here.
        bool cancelled = !finished || (code != CURLE_OK && m_State.IsCancelled());
        if (cancelled) {
            Fail(HttpError::Cancelled, "cancelled");
        } else if (code != CURLE_OK) {
            Fail(Classify(code), Detail(code));
        } else if (!m_FileError.empty()) {
            // Reached when libcurl succeeded but CloseFile() could not sync or close the file.
            Fail(HttpError::FileError, m_FileError);
        }
        // Comes after the errors are recorded, because only a response without one may be moved
        // into place.
        FinishDownload();
        return std::move(m_Response);
    }

private:
    bool Downloading() const { return !m_Request.downloadPath.empty(); }

    // Returns false if a header cannot be added or an option is refused. libcurl does not copy the
    // header list, so m_Headers has to keep it alive for the whole transfer.
    bool Configure() {
        CURL* e = m_Easy.get();
        for (const auto& [name, value] : m_Request.headers) {
            curl_slist* next = curl_slist_append(m_Headers.get(), (name + ": " + value).c_str());
            if (!next) return false;
            // For a non-empty list the append returns the same head pointer, so reset() without
            // this release would free the list just extended. On failure the old list is still
            // owned and gets freed normally.
            m_Headers.release();
            m_Headers.reset(next);
        }
        // An empty buffer is how Detail() knows that libcurl left no message of its own.
        m_ErrorBuffer[0] = '\0';
        bool ok = true;
        // Remembers a failure while the remaining options are still applied; a later success
        // cannot turn ok back to true.
        auto set = [&ok](CURLcode c) { ok = ok && c == CURLE_OK; };
        set(curl_easy_setopt(e, CURLOPT_URL, m_Request.url.c_str()));
        set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
        set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
        set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
        set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, m_Request.followRedirects ? 1L : 0L));
        set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(m_Request.maxRedirects)));
        set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(m_Request.timeoutSeconds)));
        set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                             Millis(m_Request.connectTimeoutSeconds)));
        // The option takes whole seconds and 0 would switch it off, so a limit of 0.2 is raised to
        // 1; 2.4 rounds to 2.
        if (m_Request.stallSeconds > 0) {
            set(curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L));
            set(curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, std::lround(m_Request.stallSeconds))));
        }
        set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, m_Headers.get()));
        set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, m_ErrorBuffer));
        set(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader));
        set(curl_easy_setopt(e, CURLOPT_HEADERDATA, this));
        set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody));
        set(curl_easy_setopt(e, CURLOPT_WRITEDATA, this));
        return ok;
    }

    // Called by libcurl once per header line. Returning anything but the full size would abort the
    // transfer.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto& self = *static_cast<Transfer*>(user);
        std::string_view line = Trim(std::string_view(data, size * count));
        if (line.starts_with("HTTP/")) {
            // A new status line: what came before belonged to a redirect or an interim reply.
            self.m_Response.headers.clear();
            self.m_Response.body.clear();
            // Makes StartBody() run again, so the next response is judged by its own status and
            // length.
            self.m_BodyStarted = false;
            self.m_Received = 0;
            self.m_Expected = -1;
            self.m_State.SetProgress(0, -1);
            return size * count;
        }
        auto colon = line.find(':');
        // Splits at the first colon, so "X-Range: 1:2" keeps the value "1:2". The blank line that
        // ends the headers has no colon and is skipped.
        if (colon != std::string_view::npos) {
            self.m_Response.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                                 std::string(Trim(line.substr(colon + 1))));
        }
        return size * count;
    }

    // A result other than the byte count stops libcurl with CURLE_WRITE_ERROR. That code does not
    // say why, so the cause is left in m_TooLarge, m_FileError or the cancel flag before returning
    // 0.
    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto& self = *static_cast<Transfer*>(user);
        size_t bytes = size * count;
        if (self.m_State.IsCancelled()) return 0;  // stop now, not at the next poll
        if (!self.m_BodyStarted && !self.StartBody()) return 0;
        if (self.m_File) {
            if (std::fwrite(data, 1, bytes, self.m_File.get()) != bytes) {
                self.m_FileError = fmt::format("writing {} failed: {}", self.m_TempPath.string(),
                                               std::strerror(errno));
                return 0;
            }
        } else {
            // Checked on each chunk because the length may be unannounced. With a cap of 100 and
            // 90 bytes held, 10 more fit and 11 are refused.
            if (self.m_Response.body.size() + bytes > self.m_Request.maxBodyBytes) return self.RefuseBody();
            self.m_Response.body.append(data, bytes);
        }
        self.m_Received += int64_t(bytes);
        self.m_State.SetProgress(self.m_Received, self.m_Expected);
        // Runs inside libcurl's callback, so a slow onProgress holds up the transfer itself.
        if (self.m_OnProgress) self.m_OnProgress(self.m_State.Progress());
        return bytes;
    }

    // First body bytes of a response: learn its size and decide where the bytes go.
    bool StartBody() {
        m_BodyStarted = true;
        curl_off_t length = -1;
        curl_easy_getinfo(m_Easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // -1 stands for an unknown size, as when the server sent no Content-Length.
        m_Expected = length >= 0 ? int64_t(length) : -1;
        long status = 0;
        curl_easy_getinfo(m_Easy.get(), CURLINFO_RESPONSE_CODE, &status);
        // Tested before the memory cap, which therefore does not limit a 2xx download. The body of
        // a 404 goes to memory and is capped.
        if (Downloading() && status >= 200 && status < 300) return OpenFile();
        // RefuseBody() returns 0, so this yields false and OnBody() stops before a byte is stored.
        if (m_Expected > 0 && uint64_t(m_Expected) > m_Request.maxBodyBytes) return RefuseBody() != 0;
        return true;
    }

    // Ends the transfer (a 0 from the body callback) with the memory freed.
    size_t RefuseBody() {
        m_TooLarge = true;
        // Swapping with an empty string releases the allocation, whereas clear() may keep the
        // capacity.
        std::string().swap(m_Response.body);
        return 0;
    }

    bool OpenFile() {
        if (m_File) return true;
        const fs::path& destination = m_Request.downloadPath;
        std::error_code ec;
        // An error here is not reported on its own: if the folder is missing, fopen fails next and
        // gives the message.
        if (destination.has_parent_path()) fs::create_directories(destination.parent_path(), ec);
        m_TempPath = TempPathFor(destination, this);
        m_File.reset(std::fopen(m_TempPath.c_str(), "wb"));
        if (!m_File) {
            m_FileError =
                fmt::format("cannot create {}: {}", m_TempPath.string(), std::strerror(errno));
            // No file was created, so FinishDownload() must find nothing to remove.
            m_TempPath.clear();
            return false;
        }
        return true;
    }

    // Does nothing without an open file. The first file error is kept, so a failed close does not
    // hide the failed write behind it.
    void CloseFile(bool sync) {
        if (!m_File) return;
        // fflush hands the stdio buffer to the system and fsync sends it to disk; in the other
        // order the buffered tail would miss the sync.
        if (sync && (std::fflush(m_File.get()) != 0 || ::fsync(::fileno(m_File.get())) != 0) && m_FileError.empty())
            m_FileError = fmt::format("syncing {} failed: {}", m_TempPath.string(), std::strerror(errno));
        // Buffered data may fail to be written only now, so the result counts. release() keeps
        // FileCloser from closing the file twice.
        if (std::fclose(m_File.release()) != 0 && m_FileError.empty()) {
            m_FileError =
                fmt::format("closing {} failed: {}", m_TempPath.string(), std::strerror(errno));
        }
    }

    // Moves a complete 2xx download into place; anything else leaves the destination as it was.
    void FinishDownload() {
        if (!Downloading()) return;
        std::error_code ec;
        if (m_Response.Succeeded()) {
            // An empty body never reached OnBody, so the file does not exist yet.
            if (m_TempPath.empty() && OpenFile()) CloseFile(true);
            if (!m_FileError.empty()) {
                Fail(HttpError::FileError, m_FileError);
            } else {
                // Replaces an existing destination in one step, so a reader sees either the old
                // file or the complete new one.
                fs::rename(m_TempPath, m_Request.downloadPath, ec);
                if (ec) {
                    Fail(HttpError::FileError,
                         fmt::format("cannot move {} to {}: {}", m_TempPath.string(),
                                     m_Request.downloadPath.string(), ec.message()));
                } else {
                    m_TempPath.clear();
                    // The new name is recorded in the folder, not in the file, so syncing the file
                    // alone does not make the rename durable.
                    if (!FileSync::FolderOf(m_Request.downloadPath))
                        Fail(HttpError::FileError, fmt::format("cannot sync the folder of {}: {}",
                                                               m_Request.downloadPath.string(), std::strerror(errno)));
                }
            }
        }
        // Removes the part left by a failed or cancelled transfer or a failed rename; m_TempPath
        // is empty if none was created or it has been moved.
        if (!m_TempPath.empty()) fs::remove(m_TempPath, ec);
    }

    // The URL string belongs to the easy handle, so it is copied. Without an answer the status
    // stays 0.
    void CollectInfo() {
        long status = 0;
        if (curl_easy_getinfo(m_Easy.get(), CURLINFO_RESPONSE_CODE, &status) == CURLE_OK)
            m_Response.statusCode = status;
        char* url = nullptr;
        if (curl_easy_getinfo(m_Easy.get(), CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url)
            m_Response.finalUrl = url;
    }

    HttpError Classify(CURLcode code) const {
        switch (code) {
            case CURLE_OPERATION_TIMEDOUT:
                return HttpError::Timeout;
            case CURLE_PARTIAL_FILE:
                return HttpError::Truncated;
            case CURLE_TOO_MANY_REDIRECTS:
                return HttpError::TooManyRedirects;
            case CURLE_URL_MALFORMAT:
            case CURLE_UNSUPPORTED_PROTOCOL:
                return HttpError::InvalidUrl;
            case CURLE_COULDNT_RESOLVE_PROXY:
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_CONNECT:
            case CURLE_SEND_ERROR:
            case CURLE_RECV_ERROR:
            case CURLE_GOT_NOTHING:
            case CURLE_SSL_CONNECT_ERROR:
            case CURLE_PEER_FAILED_VERIFICATION:
                return HttpError::Connection;
            // Our own body callback caused this by returning 0, so the flags it left decide the
            // error.
            case CURLE_WRITE_ERROR:
                if (m_TooLarge) return HttpError::TooLarge;
                return m_FileError.empty() ? HttpError::Other : HttpError::FileError;
            default:
                return HttpError::Other;
        }
    }

    std::string Detail(CURLcode code) const {
        if (code == CURLE_WRITE_ERROR && m_TooLarge)
            return fmt::format("the answer is larger than the {} bytes kept in memory", m_Request.maxBodyBytes);
        if (code == CURLE_WRITE_ERROR && !m_FileError.empty()) return m_FileError;
        // libcurl's buffer usually holds the specific cause; the generic text for the code is the
        // fallback.
        return m_ErrorBuffer[0] ? std::string(m_ErrorBuffer) : curl_easy_strerror(code);
    }

    // The first failure wins; later ones are consequences of it.
    void Fail(HttpError error, const std::string& detail) {
        if (m_Response.error != HttpError::None) return;
        m_Response.error = error;
        m_Response.errorMessage = fmt::format("GET {}: {}", m_Request.url, detail);
    }

    // For exits before the transfer starts, when there is no file, waker or attached handle to
    // undo.
    HttpResponse Abort(HttpError error, const std::string& detail) {
        Fail(error, detail);
        return std::move(m_Response);
    }

    // The three references are not copies: request, state and callback must outlive Run().
    const HttpRequest& m_Request;
    HttpTaskState& m_State;
    const HttpProgressCallback& m_OnProgress;
    HttpResponse m_Response;
    std::unique_ptr<CURL, EasyCleanup> m_Easy;
    std::unique_ptr<curl_slist, SlistFree> m_Headers;
    std::unique_ptr<std::FILE, FileCloser> m_File;
    // Non-empty while a temporary file may exist on disk.
    fs::path m_TempPath;
    std::string m_FileError;
    bool m_BodyStarted = false;
    bool m_TooLarge = false;
    int64_t m_Received = 0;
    int64_t m_Expected = -1;
    char m_ErrorBuffer[CURL_ERROR_SIZE];
};

}  // namespace

size_t RemoveStaleDownloadParts(const fs::path& folder) {
    size_t removed = 0;
    std::error_code ec;
    auto options = fs::directory_options::skip_permission_denied;
    // An iteration error, such as a missing folder, ends the walk and the count so far is
    // returned.
    for (fs::recursive_directory_iterator it(folder, options, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so a file that cannot be examined or removed does not stop the walk.
        std::error_code ignored;
        if (it->is_regular_file(ignored) && IsDownloadPart(it->path()) && fs::remove(it->path(), ignored)) ++removed;
    }
    return removed;
}

bool EnsureCurlInitialized() {
    // A function-local static is initialised once even if several threads arrive together. A
    // failure is remembered too: later calls return false without trying again.
    static const CurlGlobal global;
    return global.code == CURLE_OK;
}

HttpResponse PerformHttpTransfer(const HttpRequest& request, HttpTaskState& state,
                                 const HttpProgressCallback& onProgress) {
    return Transfer(request, state, onProgress).Run();
}

}  // namespace Engine
