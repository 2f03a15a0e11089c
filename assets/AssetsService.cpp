/*
 * Resolves configured resource names to files and delivers them from the application package, the
 * local cache or the asset server. Choose turns a name into a resource and variant, from which the
 * cache path, the address and the key of a running download are derived. MakeDownload builds the
 * downloads and keeps them in m_Active until they answer; m_Downloads and m_Waiting index the
 * configured ones by variant key. Texture loads pass through LoadFile to Finish, which reports the
 * result. Initialize must run first, since it reads the configuration the lookups use.
 */
#include "assets/AssetsService.h"

#include <algorithm>
#include <stdexcept>

#include "core/Config.h"
#include "core/Core.h"
#include "core/FileUtility.h"
#include "engine/core/Runtime.h"
#include "engine/services/Resources.h"
#include "logging/Log.h"

namespace Vestra::Assets {

namespace {

constexpr const char* kAlreadyDownloading =
    "Another request is already downloading the resource variant. Check if any request is downloading the variant "
    "before starting the download. ";

// An identifier names one folder: no separators or dots that could climb out of the cache.
bool SafeSegment(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

// The cache sits under the persistent data root, so its relative paths can also be read through
// Files() with PersistentDataPath, as the texture loads do.
AssetsService::AssetsService(Core& core)
    : m_Core(core), m_Cache(core.Files().Root(IO::TargetDirectory::PersistentDataPath)) {}

void AssetsService::Initialize() {
    m_Node = m_Core.GetConfig().GetDeserializedPropertyTree<AssetsConfigNode>();
    m_DefaultVariants.clear();
    // Runs after the node is read: the configured variants decide which files stay, so cleaning
    // with an empty node would leave nothing to keep.
    Clean();
}

void AssetsService::Deinitialize() {
    m_DefaultVariants.clear();
    // The map is moved out first because a callback that runs during Cancel erases its entry from
    // m_Active, which would otherwise disturb the loop below. With m_Downloads and m_Waiting
    // already empty, Forget then finds nothing to remove.
    std::map<const void*, AssetFileDownloadRequest> running = std::move(m_Active);
    m_Active.clear();
    m_Downloads.clear();
    m_Waiting.clear();
    for (auto& [id, request] : running) request.Cancel();
    // Chosen values point into this node, so none may be kept across this reset or a new
    // Initialize.
    m_Node = {};
}

double AssetsService::Now() const { return m_Core.GetRuntime().GetClock().UtcNowSeconds(); }

void AssetsService::Clean() {
    // 1. Configured files: whatever is not the cache path of a configured variant goes.
    std::set<std::string> keep;
    for (const AssetsResource& resource : m_Node.resources) {
        auto add = [&](const AssetsResourceVariant& variant) {
            try {
                keep.insert(CachePath({&resource, &variant}));
            } catch (const std::invalid_argument&) {
            }
        };
        // Mirrors Choose, which falls back to the default variant only when the list is empty.
        // With variants present, the default one adds no path to keep.
        if (resource.variants.empty()) add(resource.defaultVariant);
        for (const AssetsResourceVariant& variant : resource.variants) add(variant);
    }
    // Records hold their last use in seconds, so the retention is converted from days: the default
    // of 7 becomes 604800.
    const double retention = double(std::chrono::duration_cast<std::chrono::seconds>(m_Node.Retention()).count());
    m_Cache.Clean(keep, Now(), retention);
}

void AssetsService::AddDefaultVariant(const std::string& variant) {
    if (std::find(m_DefaultVariants.begin(), m_DefaultVariants.end(), variant) == m_DefaultVariants.end())
        m_DefaultVariants.push_back(variant);
}

// Finds the resource, then the variant: by name when one is given, otherwise from the defaults. A
// miss throws invalid_argument, so a query such as IsResourceUpToDate throws for an unknown name
// rather than return false. The result holds pointers into m_Node and stays valid only while
// m_Node is unchanged.
AssetsService::Chosen AssetsService::Choose(const std::string& identifier, const std::string* name) const {
    auto resource = std::find_if(m_Node.resources.begin(), m_Node.resources.end(),
                                 [&](const AssetsResource& r) { return r.identifier == identifier; });
    if (resource == m_Node.resources.end())
        throw std::invalid_argument("Could not find resource named \"" + identifier + "\" in Assets config.");
    if (name) {
        for (const AssetsResourceVariant& variant : resource->variants)
            if (variant.identifier == *name) return {&*resource, &variant};
        if (resource->variants.empty() && resource->defaultVariant.identifier == *name)
            return {&*resource, &resource->defaultVariant};
        throw std::invalid_argument("Variant with identifier \"" + *name + "\" does not exist in \"" + identifier +
                                    "\" resource.");
    }
    if (resource->variants.empty()) return {&*resource, &resource->defaultVariant};
    // The order in the configuration decides, not the order of AddDefaultVariant: with variants hd
    // and sd listed and defaults added as sd, hd, the result is hd.
    for (const AssetsResourceVariant& variant : resource->variants)
        if (std::find(m_DefaultVariants.begin(), m_DefaultVariants.end(), variant.identifier) != m_DefaultVariants.end())
            return {&*resource, &variant};
    throw std::invalid_argument("Resource with identifier \"" + identifier +
                                "\" contains at least one variant. None from default variants were found. Use "
                                "GetVariant with variantName instead.");
}

// The separator keeps pairs apart that plain joining would merge: "ab" with "c" and "a" with "bc"
// give different keys.
std::string AssetsService::VariantKey(const Chosen& chosen) const {
    return chosen.resource->identifier + '\n' + chosen.variant->identifier;
}

// Gives the path without extension, which the stored record supplies later. Resource "ui" with
// variant "hd" becomes ui/hd under the bundles folder, and an empty variant identifier leaves just
// ui. The version is not part of the path.
std::string AssetsService::CachePath(const Chosen& chosen) const {
    const std::string& id = chosen.resource->identifier;
    const std::string& variant = chosen.variant->identifier;
    if (!SafeSegment(id) || (!variant.empty() && !SafeSegment(variant)))
        throw std::invalid_argument("Resource \"" + id + "\" has an identifier that cannot name a cache folder.");
    return std::string(AssetCache::BundlesFolder) + "/" + id + (variant.empty() ? "" : "/" + variant);
}

// Derives the place from the server path instead of the identifiers: "/a/b.png?v=2" becomes
// a/b.png under the bundles folder. An empty result means there is no usable old location.
std::string AssetsService::OldCachePath(const Chosen& chosen) const {
    std::string relative = chosen.variant->serverRelativePath;
    relative.erase(0, relative.find_first_not_of('/'));
    relative = relative.substr(0, relative.find_first_of("?#"));
    const std::string path = std::string(AssetCache::BundlesFolder) + "/" + relative;
    return !relative.empty() && AssetCache::IsSafePath(path) ? path : std::string();
}

// A variant's own server wins over the node's. One slash joins the two parts: server "S//" and
// path "/a.png?v=2" give "S/a.png?v=2". The query stays, unlike in OldCachePath.
std::string AssetsService::DownloadUrl(const Chosen& chosen) const {
    std::string server = chosen.variant->customServerConfig.url.empty() ? m_Node.serverConfig.url
                                                                         : chosen.variant->customServerConfig.url;
    if (server.empty()) throw std::invalid_argument("Server url cannot be empty.");
    while (!server.empty() && server.back() == '/') server.pop_back();
    std::string relative = chosen.variant->serverRelativePath;
    relative.erase(0, relative.find_first_not_of('/'));
    return server + "/" + relative;
}

std::string AssetsService::VariantText(const Chosen& chosen) const {
    return chosen.resource->variants.empty() || chosen.variant->identifier.empty()
               ? std::string()
               : " variant \"" + chosen.variant->identifier + "\"";
}

// The file lookup comes last, so it happens only when the configuration already allows the copy.
// An equal version suffices: requiring 2 accepts 2 and 3, not 1.
bool AssetsService::StreamingCopyQualifies(const AssetsResourceVariant& variant) const {
    return !variant.streamingAssetsPath.empty() && variant.versionInStreamingAssets >= variant.requiredVersion &&
           m_Core.Files().Exists(variant.streamingAssetsPath, IO::TargetDirectory::StreamingAssets);
}

// A higher version than required still counts as current: for a required 2, a stored 1 fails, 2
// passes quietly and 3 passes with a warning.
bool AssetsService::CacheUpToDate(const std::string& path, uint32_t required) const {
    std::optional<AssetMetadata> meta = m_Cache.Cached(path);
    if (!meta || meta->fileVersion < required) return false;
    if (meta->fileVersion > required)
        Log::WarningFormat("Cached resource '{0}' version is higher than required. It can cause unexpected error in "
                           "future updates.",
                           path);
    return true;
}

bool AssetsService::UpToDate(const Chosen& chosen) const {
    return StreamingCopyQualifies(*chosen.variant) || CacheUpToDate(CachePath(chosen), chosen.variant->requiredVersion);
}

// True means the file was moved to the new path. A stale copy is left where it is, since it would
// have to be downloaded again anyway.
bool AssetsService::MoveFromOldLocation(const Chosen& chosen) {
    const std::string old = OldCachePath(chosen);
    const std::string path = CachePath(chosen);
    if (old.empty() || old == path || !CacheUpToDate(old, chosen.variant->requiredVersion)) return false;
    Log::InfoFormat("Moving resource \"{0}\"{1} to the new path...", chosen.resource->identifier, VariantText(chosen));
    return m_Cache.Move(old, path);
}

std::optional<AssetFileDownloadRequest> AssetsService::Running(const Chosen& chosen) const {
    auto it = m_Downloads.find(VariantKey(chosen));
    if (it == m_Downloads.end()) return std::nullopt;
    return it->second;
}

bool AssetsService::Downloading(const Chosen& chosen) const { return Running(chosen).has_value(); }

bool AssetsService::IsDownloadingResource(const std::string& resource) const {
    return Downloading(Choose(resource, nullptr));
}
bool AssetsService::IsDownloadingResource(const std::string& resource, const std::string& variant) const {
    return Downloading(Choose(resource, &variant));
}
std::optional<AssetFileDownloadRequest> AssetsService::GetCurrentDownloadRequest(const std::string& resource) const {
    return Running(Choose(resource, nullptr));
}
std::optional<AssetFileDownloadRequest> AssetsService::GetCurrentDownloadRequest(const std::string& resource,
                                                                                 const std::string& variant) const {
    return Running(Choose(resource, &variant));
}

void AssetsService::CancelDownload(const std::string& resource) { Cancel(Choose(resource, nullptr), resource, nullptr); }
void AssetsService::CancelDownload(const std::string& resource, const std::string& variant) {
    Cancel(Choose(resource, &variant), resource, &variant);
}

// Takes the handle and the waiting request out of the maps before stopping the download; the local
// copies keep both alive after their entries are erased.
void AssetsService::Cancel(const Chosen& chosen, const std::string& resource, const std::string* variant) {
    const std::string key = VariantKey(chosen);
    auto it = m_Downloads.find(key);
    if (it == m_Downloads.end()) {
        if (variant)
            Log::WarningFormat("There is no asset download request being active for the resource: {0} with variant {1}.",
                               resource, *variant);
        else
            Log::WarningFormat("There is no asset download request being active for the resource: {0}.", resource);
        return;
    }
    AssetFileDownloadRequest download = it->second;
    m_Downloads.erase(it);
    TextureRequestPtr waiting;
    if (auto w = m_Waiting.find(key); w != m_Waiting.end()) {
        waiting = w->second;
        m_Waiting.erase(w);
    }
    // Both entries are gone by now, so a failure callback running inside this call finds nothing
    // in Forget, and the variant no longer counts as downloading.
    download.Cancel();
    if (!waiting) return;
    // The state is checked after Cancel because a callback may already have finished the request
    // and set it back to Idle; finishing it here too would call onFinished twice.
    if (waiting->State != AssetRequestState::Downloading) {
        Log::Warning("Cannot cancel request which is currently not downloading file.");
        return;
    }
    waiting->StatusCode = AssetsRequestStatusCode::ClientClosedRequest;
    waiting->Error = "Client closed the request.";
    Finish(waiting, false);
}

bool AssetsService::IsResourceUpToDate(const std::string& resource) const { return UpToDate(Choose(resource, nullptr)); }
bool AssetsService::IsResourceUpToDate(const std::string& resource, const std::string& variant) const {
    return UpToDate(Choose(resource, &variant));
}

// Touches only the cache. A qualifying package copy stays, so IsResourceUpToDate can still be true
// afterwards, and a running download is not stopped.
void AssetsService::DeleteCachedResource(const std::string& resource) { m_Cache.Remove(CachePath(Choose(resource, nullptr))); }
void AssetsService::DeleteCachedResource(const std::string& resource, const std::string& variant) {
    m_Cache.Remove(CachePath(Choose(resource, &variant)));
}

// Compares no version and ignores the package copy: an outdated cached file still yields its path,
// while a resource found only in the package yields nullopt.
std::optional<std::string> AssetsService::GetCachedResourcePath(const std::string& resource) const {
    const std::string path = CachePath(Choose(resource, nullptr));
    std::optional<AssetMetadata> meta = m_Cache.Cached(path);
    if (!meta) return std::nullopt;
    return (m_Cache.Root() / (path + meta->fileExtension)).string();
}
std::optional<std::string> AssetsService::GetCachedResourcePath(const std::string& resource,
                                                                const std::string& variant) const {
    const std::string path = CachePath(Choose(resource, &variant));
    std::optional<AssetMetadata> meta = m_Cache.Cached(path);
    if (!meta) return std::nullopt;
    return (m_Cache.Root() / (path + meta->fileExtension)).string();
}

void AssetsService::Forget(const std::string& key, const AssetFileDownloadRequest& download) {
    // The Id comparison protects a successor: if download A is cancelled and B starts under the
    // same key, a late answer from A must leave B's entries in place.
    if (auto it = m_Downloads.find(key); it != m_Downloads.end() && it->second.Id() == download.Id()) {
        m_Downloads.erase(it);
        m_Waiting.erase(key);
    }
}

// Builds configured and temporary downloads alike. The copy in m_Active keeps the request held
// until its answer, as a request without a holder hears nothing. The request is returned
// unstarted, so the caller can register it before calling Start.
AssetFileDownloadRequest AssetsService::MakeDownload(std::string url, std::string path, uint32_t version,
                                                     AssetFileDownloadCallbacks callbacks) {
    // The handle passed to the callbacks is a copy: the one kept here may go first.
    auto done = [this](std::function<void(const AssetFileDownloadRequest&)> inner) {
        return [this, inner = std::move(inner)](const AssetFileDownloadRequest& r) {
            AssetFileDownloadRequest keep = r;
            m_Active.erase(r.Id());
            if (inner) inner(keep);
        };
    };
    callbacks.onSuccess = done(std::move(callbacks.onSuccess));
    callbacks.onFailure = done(std::move(callbacks.onFailure));
    AssetFileDownloadRequest request(m_Core.Downloader(), m_Cache,
                                    {.url = std::move(url),
                                     .relativeSavePath = std::move(path),
                                     .requiredVersion = version,
                                     .timeoutMilliseconds = m_Node.timeout,
                                     .maxFileBytes = m_Node.maxFileBytes,
                                     .now = Now()},
                                    std::move(callbacks));
    m_Active[request.Id()] = request;
    return request;
}

void AssetsService::DownloadResource(const std::string& resource, ProgressCallback progress,
                                     DownloadCallback succeeded, DownloadCallback failed) {
    Download(Choose(resource, nullptr), std::move(progress), std::move(succeeded), std::move(failed));
}
void AssetsService::DownloadResource(const std::string& resource, const std::string& variant, ProgressCallback progress,
                                     DownloadCallback succeeded, DownloadCallback failed) {
    Download(Choose(resource, &variant), std::move(progress), std::move(succeeded), std::move(failed));
}

void AssetsService::Download(const Chosen& chosen, ProgressCallback progress, DownloadCallback succeeded,
                             DownloadCallback failed) {
    // Both are computed up front, so an unusable identifier or an empty server address throws even
    // when the file is already present, and before any callback has run.
    const std::string path = CachePath(chosen);
    const std::string url = DownloadUrl(chosen);
    if (UpToDate(chosen) || MoveFromOldLocation(chosen)) {
        if (progress) progress(1.f);
        // The callback receives the address of a local object, so it must copy the handle to keep
        // it. It also runs before DownloadResource returns.
        AssetFileDownloadRequest done = AssetFileDownloadRequest::Finished(url, path, true, AssetsRequestStatusCode::Success);
        if (succeeded) succeeded(&done);
        return;
    }
    // A second caller is refused rather than attached to the running download; its progress still
    // jumps to 1 before failed is called.
    if (Downloading(chosen)) {
        if (progress) progress(1.f);
        AssetFileDownloadRequest done = AssetFileDownloadRequest::Finished(
            url, path, false, AssetsRequestStatusCode::AlreadyDownloading, kAlreadyDownloading);
        if (failed) failed(&done);
        return;
    }
    const std::string key = VariantKey(chosen);
    Log::InfoFormat("Downloading resource \"{0}\"{1} from remote server...", chosen.resource->identifier,
                    VariantText(chosen));
    AssetFileDownloadRequest request = MakeDownload(
        url, path, chosen.variant->requiredVersion,
        {.onProgress = std::move(progress),
         .onSuccess =
             [this, key, succeeded](const AssetFileDownloadRequest& r) {
                 Forget(key, r);
                 if (succeeded) succeeded(&r);
             },
         .onFailure =
             [this, key, failed](const AssetFileDownloadRequest& r) {
                 // Forgetting first lets failed start a retry at once; with the entry still
                 // present the retry would be refused as AlreadyDownloading.
                 Forget(key, r);
                 if (failed) failed(&r);
             }});
    // Must be set before Start: if the answer came during that call, Forget would run too early
    // and an entry written afterwards would remain, blocking later downloads.
    m_Downloads[key] = request;
    request.Start();
}

void AssetsService::DownloadTemporaryResource(const std::string& url, uint32_t version, ProgressCallback progress,
                                              DownloadCallback succeeded, DownloadCallback failed) {
    // There is no request to hand over in this case, so failed gets nullptr and has to allow for
    // it.
    if (url.empty()) {
        Log::ErrorFormat("Invalid url `{0}`.", url);
        if (progress) progress(1.f);
        if (failed) failed(nullptr);
        return;
    }
    const std::string path = AssetCache::TemporaryPath(url);
    if (IsTemporaryResourceUpToDate(url, version)) {
        std::optional<AssetMetadata> meta = m_Cache.Cached(path);
        // Renews the last use, so the retention period counts from this request instead of from
        // the download.
        Touch(path, *meta);
        if (progress) progress(1.f);
        AssetFileDownloadRequest done = AssetFileDownloadRequest::Finished(url, path + meta->fileExtension, true,
                                                                           AssetsRequestStatusCode::Success);
        if (succeeded) succeeded(&done);
        return;
    }
    Log::InfoFormat("Downloading resource \"{0}\" from remote server...", url);
    // Not entered in m_Downloads: two calls for the same address can each start a download, and
    // CancelDownload does not reach them. After this method returns, m_Active holds the service's
    // only handle.
    AssetFileDownloadRequest request =
        MakeDownload(url, path, version,
                     {.onProgress = std::move(progress),
                      .onSuccess = [succeeded](const AssetFileDownloadRequest& r) { if (succeeded) succeeded(&r); },
                      .onFailure = [failed](const AssetFileDownloadRequest& r) { if (failed) failed(&r); }});
    request.Start();
}

bool AssetsService::IsTemporaryResourceUpToDate(const std::string& url, uint32_t version) const {
    std::optional<AssetMetadata> meta = m_Cache.Cached(AssetCache::TemporaryPath(url));
    // Another address with the same name and hash is a different file.
    if (!meta || meta->url != url || meta->fileVersion < version) return false;
    if (meta->fileVersion > version)
        Log::WarningFormat("Cached resource for URL '{0}' version is higher than required. It can cause unexpected "
                           "error in future updates.",
                           url);
    return true;
}

void AssetsService::DeleteTemporaryResource(const std::string& url) { m_Cache.Remove(AssetCache::TemporaryPath(url)); }

// Requires the record to name the same address but compares no version, so it can return a file
// that IsTemporaryResourceUpToDate refuses as too old.
std::optional<std::string> AssetsService::GetCachedTemporaryResourcePath(const std::string& url) const {
    const std::string path = AssetCache::TemporaryPath(url);
    std::optional<AssetMetadata> meta = m_Cache.ReadMeta(path);
    if (!meta || meta->url != url) return std::nullopt;
    return (m_Cache.Root() / (path + meta->fileExtension)).string();
}

void AssetsService::Touch(const std::string& path, AssetMetadata meta) const {
    meta.lastUsed = Now();
    m_Cache.WriteMeta(path, meta);
}

// An empty variant name means none was given, so Choose falls back to the defaults instead of
// looking for a variant with an empty identifier.
TextureRequestPtr AssetsService::LoadTexture(const std::string& resource, const std::string& variant,
                                             TextureFinished finished, ProgressCallback progress) {
    return LoadConfigured(resource, variant.empty() ? nullptr : &variant, std::move(finished), std::move(progress));
}

// Tries the package, then the cache, then the server. An unknown name throws before a request
// exists. When no download is needed, finished runs before this method returns, so the callback
// must not count on the caller having the returned pointer.
TextureRequestPtr AssetsService::LoadConfigured(const std::string& resource, const std::string* variant,
                                                TextureFinished finished, ProgressCallback progress) {
    const Chosen chosen = Choose(resource, variant);
    auto request = std::make_shared<TextureAssetRequest>();
    request->onProgress = std::move(progress);
    if (finished) request->onFinished = [finished](AssetRequest& r) { finished(static_cast<TextureAssetRequest&>(r)); };
    const std::string name = chosen.resource->identifier;
    const std::string suffix = VariantText(chosen);
    const AssetsResourceVariant& v = *chosen.variant;
    if (StreamingCopyQualifies(v)) {
        if (v.versionInStreamingAssets > v.requiredVersion)
            Log::WarningFormat("Resource \"{0}\"{1} version in streaming assets is higher than required. It can cause "
                               "unexpected error in future updates.",
                               name, suffix);
        Log::InfoFormat("Loading resource \"{0}\"{1} from streaming assets...", name, suffix);
        LoadFile(request, v.streamingAssetsPath, IO::TargetDirectory::StreamingAssets);
        return request;
    }
    const std::string path = CachePath(chosen);
    // The dereference of Cached below relies on one of these two having confirmed a file at path.
    if (MoveFromOldLocation(chosen) || CacheUpToDate(path, v.requiredVersion)) {
        Log::InfoFormat("Loading resource \"{0}\"{1} from local cache...", name, suffix);
        LoadFile(request, path + m_Cache.Cached(path)->fileExtension, IO::TargetDirectory::PersistentDataPath);
        return request;
    }
    if (Downloading(chosen)) {
        request->StatusCode = AssetsRequestStatusCode::AlreadyDownloading;
        request->Error = kAlreadyDownloading;
        Finish(request, false);
        return request;
    }
    Log::InfoFormat("Downloading resource \"{0}\"{1} from remote server...", name, suffix);
    const std::string key = VariantKey(chosen);
    request->State = AssetRequestState::Downloading;
    // request stores the download handle, so callbacks owning the request would close a circle of
    // shared pointers that keeps both alive.
    std::weak_ptr<TextureAssetRequest> weak = request;
    AssetFileDownloadRequest download = MakeDownload(
        DownloadUrl(chosen), path, v.requiredVersion,
        {.onProgress = [weak](float p) { if (auto r = weak.lock()) r->SetProgress(p); },
         .onSuccess =
             [this, key, weak](const AssetFileDownloadRequest& d) {
                 Forget(key, d);
                 TextureRequestPtr request = weak.lock();
                 if (request) LoadFile(request, d.DownloadedFileLocation(), IO::TargetDirectory::PersistentDataPath);
             },
         .onFailure =
             [this, key, weak](const AssetFileDownloadRequest& d) {
                 Forget(key, d);
                 TextureRequestPtr request = weak.lock();
                 // Cancel may have finished the request already, and finishing again would report
                 // twice.
                 if (!request || request->IsDone) return;
                 request->Error = d.Error();
                 request->StatusCode = d.StatusCode();
                 request->State = AssetRequestState::Idle;
                 Finish(request, false);
             }});
    request->FileDownloadRequest = download;
    m_Downloads[key] = download;
    m_Waiting[key] = request;
    download.Start();
    return request;
}

TextureRequestPtr AssetsService::LoadTemporaryTexture(const std::string& url, uint32_t version,
                                                      TextureFinished finished, ProgressCallback progress) {
    auto request = std::make_shared<TextureAssetRequest>();
    request->onProgress = std::move(progress);
    if (finished) request->onFinished = [finished](AssetRequest& r) { finished(static_cast<TextureAssetRequest&>(r)); };
    const std::string path = AssetCache::TemporaryPath(url);
    if (IsTemporaryResourceUpToDate(url, version)) {
        AssetMetadata meta = *m_Cache.Cached(path);
        Log::InfoFormat("Will load resource '{0}' from local cache under path '{1}'.", url, path + meta.fileExtension);
        Touch(path, meta);
        LoadFile(request, path + meta.fileExtension, IO::TargetDirectory::PersistentDataPath);
        return request;
    }
    Log::InfoFormat("Will download resource '{0}' from remote server.", url);
    request->State = AssetRequestState::Downloading;
    std::weak_ptr<TextureAssetRequest> weak = request;
    // Here the result callbacks own the request, so it lives until the answer even if the caller
    // drops the returned pointer. No circle arises, because this request does not store the
    // download handle.
    DownloadTemporaryResource(
        url, version, [weak](float p) { if (auto r = weak.lock()) r->SetProgress(p); },
        [this, request](const AssetFileDownloadRequest* d) {
            LoadFile(request, d->DownloadedFileLocation(), IO::TargetDirectory::PersistentDataPath);
        },
        [this, request](const AssetFileDownloadRequest* d) {
            request->Error = d ? d->Error() : std::string();
            request->StatusCode = d ? d->StatusCode() : AssetsRequestStatusCode::BadWebRequest;
            request->State = AssetRequestState::Idle;
            Finish(request, false);
        });
    return request;
}

// Reads and decodes within the call, so the view only has to live that long and callers can pass a
// temporary string.
void AssetsService::LoadFile(const TextureRequestPtr& request, std::string_view path, IO::TargetDirectory target) {
    if (request->IsDone) return;
    request->State = AssetRequestState::Loading;
    std::optional<std::vector<uint8_t>> bytes = m_Core.Files().ReadBytes(path, target);
    if (bytes) request->Texture = ::Engine::Resources::DecodePicture(*bytes, path);
    // An unreadable file and undecodable bytes both arrive here as an empty Texture, so they share
    // one status.
    if (!request->Texture) {
        request->StatusCode = AssetsRequestStatusCode::ResourceLoadFailed;
        request->Error = "Requested texture cannot be loaded. Make sure it is encoded as jpg or png.";
        Finish(request, false);
        return;
    }
    Log::InfoFormat("Loaded Texture from path {0}.", path);
    request->StatusCode = AssetsRequestStatusCode::Success;
    Finish(request, true);
}

void AssetsService::Finish(const TextureRequestPtr& request, bool success) {
    if (success) {
        Log::Info("Asset request has been completed.");
    } else if (request->Error.empty()) {
        // A failure without text ends as UnknownError whatever status was set before, so a
        // specific status is kept only together with an error text.
        request->StatusCode = AssetsRequestStatusCode::UnknownError;
        request->Error = "Unknown texture request error.";
        Log::Info("Asset request finished with an unknown error.");
    } else {
        Log::InfoFormat("Asset request finished with an error: \"{0}\".", request->Error);
    }
    request->IsSuccessful = success;
    // Progress reaches 1 on failure too, and onProgress runs while IsDone is still false.
    request->SetProgress(1.f);
    request->IsDone = true;
    request->State = AssetRequestState::Idle;
    // Comes last, so the callback reads final values.
    if (request->onFinished) request->onFinished(*request);
}

// Bundles go through the same cache and checks as other resources; an empty variant selects the
// overload that applies the defaults.
bool AssetsService::IsBundleUpToDate(const std::string& resource, const std::string& variant) const {
    return variant.empty() ? IsResourceUpToDate(resource) : IsResourceUpToDate(resource, variant);
}
void AssetsService::DeleteCachedBundle(const std::string& resource, const std::string& variant) {
    variant.empty() ? DeleteCachedResource(resource) : DeleteCachedResource(resource, variant);
}
void AssetsService::DownloadBundle(const std::string& resource, const std::string& variant, ProgressCallback progress,
                                   DownloadCallback succeeded, DownloadCallback failed) {
    if (variant.empty())
        DownloadResource(resource, std::move(progress), std::move(succeeded), std::move(failed));
    else
        DownloadResource(resource, variant, std::move(progress), std::move(succeeded), std::move(failed));
}

}  // namespace Vestra::Assets
