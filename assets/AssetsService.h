/*
 * Keeps remote files in a versioned cache on disk and loads pictures from them, for configured
 * resources and for ones known only by URL. A public call names a resource and perhaps a variant;
 * Choose turns the names into a Chosen, and many private helpers work from that pair for keys,
 * paths, URLs and version checks. A running download is recorded in m_Downloads under its
 * variant's key and in m_Active under a pointer, and texture requests that depend on one wait in
 * m_Waiting. No lock guards these maps, so the thread rule below is what keeps them consistent.
 */
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/AssetCache.h"
#include "assets/AssetsConfigNode.h"
#include "assets/IAssetsService.h"
#include "core/CoreService.h"

namespace Vestra {
class Core;
}

namespace Vestra::Assets {

// Configured resources ("AssetBundles") and temporary ones ("Temp") in the persistent data
// directory, downloaded through the framework's downloader, whose answers come on the main
// thread; every operation runs there.
class AssetsService : public CoreService, public IAssetsService {
public:
    using ServiceIdentifyingType = IAssetsService;

    // Core is kept as a reference in m_Core, so it must outlive the service.
    explicit AssetsService(Core& core);

    void Initialize() override;
    void Deinitialize() override;

    void AddDefaultVariant(const std::string& variant) override;
    // Hands out the live list, not a copy. Adding a variant may reallocate the vector, so don't
    // hold iterators or element references over a call to AddDefaultVariant.
    const std::vector<std::string>& GetDefaultVariants() const override { return m_DefaultVariants; }
    bool IsDownloadingResource(const std::string& resource) const override;
    bool IsDownloadingResource(const std::string& resource, const std::string& variant) const override;
    std::optional<AssetFileDownloadRequest> GetCurrentDownloadRequest(const std::string& resource) const override;
    std::optional<AssetFileDownloadRequest> GetCurrentDownloadRequest(const std::string& resource,
                                                                      const std::string& variant) const override;
    void CancelDownload(const std::string& resource) override;
    void CancelDownload(const std::string& resource, const std::string& variant) override;
    bool IsResourceUpToDate(const std::string& resource) const override;
    bool IsResourceUpToDate(const std::string& resource, const std::string& variant) const override;
    void DeleteCachedResource(const std::string& resource) override;
    void DeleteCachedResource(const std::string& resource, const std::string& variant) override;
    // Default arguments come from the static type at the call, so these must match the ones in
    // IAssetsService, or the same call would act differently through the interface and through
    // this class.
    void DownloadResource(const std::string& resource, ProgressCallback progress = {}, DownloadCallback succeeded = {},
                          DownloadCallback failed = {}) override;
    void DownloadResource(const std::string& resource, const std::string& variant, ProgressCallback progress = {},
                          DownloadCallback succeeded = {}, DownloadCallback failed = {}) override;
    void DownloadTemporaryResource(const std::string& url, uint32_t version, ProgressCallback progress,
                                   DownloadCallback succeeded, DownloadCallback failed) override;
    bool IsTemporaryResourceUpToDate(const std::string& url, uint32_t version) const override;
    void DeleteTemporaryResource(const std::string& url) override;
    std::optional<std::string> GetCachedResourcePath(const std::string& resource) const override;
    std::optional<std::string> GetCachedResourcePath(const std::string& resource,
                                                     const std::string& variant) const override;
    std::optional<std::string> GetCachedTemporaryResourcePath(const std::string& url) const override;
    TextureRequestPtr LoadTexture(const std::string& resource, const std::string& variant = {},
                                  TextureFinished finished = {}, ProgressCallback progress = {}) override;
    TextureRequestPtr LoadTemporaryTexture(const std::string& url, uint32_t version, TextureFinished finished = {},
                                           ProgressCallback progress = {}) override;

    // The bundle forms of the resource operations.
    bool IsBundleUpToDate(const std::string& resource, const std::string& variant = {}) const;
    void DeleteCachedBundle(const std::string& resource, const std::string& variant = {});
    // The bundle forms are not part of IAssetsService, so only code holding the concrete service
    // can call them. An omitted variant arrives as an empty string, not through a separate
    // overload.
    void DownloadBundle(const std::string& resource, const std::string& variant = {}, ProgressCallback progress = {},
                        DownloadCallback succeeded = {}, DownloadCallback failed = {});

    const AssetsConfigNode& Node() const { return m_Node; }
    // Const here limits the C++ object, not the files: a const AssetCache still offers WriteMeta,
    // so a holder of this reference can change what is on disk.
    const AssetCache& Cache() const { return m_Cache; }

private:
    // Borrowed pointers with no default value: a Chosen declared without an initializer holds
    // garbage, and one that outlives the configuration objects it points to dangles. Build it for
    // one operation and don't store it.
    struct Chosen {
        const AssetsResource* resource;
        const AssetsResourceVariant* variant;
    };

    // The variant comes as a pointer so that null can be told apart from an empty name.
    Chosen Choose(const std::string& resource, const std::string* variant) const;
    std::string VariantKey(const Chosen& chosen) const;
    std::string CachePath(const Chosen& chosen) const;
    std::string OldCachePath(const Chosen& chosen) const;
    std::string DownloadUrl(const Chosen& chosen) const;
    std::string VariantText(const Chosen& chosen) const;
    bool StreamingCopyQualifies(const AssetsResourceVariant& variant) const;
    bool CacheUpToDate(const std::string& path, uint32_t required) const;
    bool UpToDate(const Chosen& chosen) const;
    bool MoveFromOldLocation(const Chosen& chosen);
    std::optional<AssetFileDownloadRequest> Running(const Chosen& chosen) const;
    bool Downloading(const Chosen& chosen) const;
    void Cancel(const Chosen& chosen, const std::string& resource, const std::string* variant);
    void Download(const Chosen& chosen, ProgressCallback progress, DownloadCallback succeeded, DownloadCallback failed);
    TextureRequestPtr LoadConfigured(const std::string& resource, const std::string* variant, TextureFinished finished,
                                     ProgressCallback progress);
    // The path is only a view, so a load that goes on after this call returns needs its own copy
    // of the text.
    void LoadFile(const TextureRequestPtr& request, std::string_view path, IO::TargetDirectory target);
    void Finish(const TextureRequestPtr& request, bool success);
    // The metadata is passed by value, so a change made to it here does not reach the caller's
    // copy.
    void Touch(const std::string& path, AssetMetadata meta) const;
    // Forgets the variant's download only when it is still this one (a cancelled download answers late).
    void Forget(const std::string& key, const AssetFileDownloadRequest& download);
    AssetFileDownloadRequest MakeDownload(std::string url, std::string path, uint32_t version,
                                          AssetFileDownloadCallbacks callbacks);
    void Clean();
    double Now() const;

    Core& m_Core;
    // Members are destroyed in reverse order, so the maps of downloads and waiting requests go
    // before the cache and this node.
    AssetsConfigNode m_Node;
    AssetCache m_Cache;
    std::vector<std::string> m_DefaultVariants;
    // The running download of each configured variant, by VariantKey.
    std::map<std::string, AssetFileDownloadRequest> m_Downloads;
    // Every download not yet answered; dropping them at stop silences their late answers.
    std::map<const void*, AssetFileDownloadRequest> m_Active;
    // Texture requests waiting on those downloads, so a cancel can end them.
    std::map<std::string, TextureRequestPtr> m_Waiting;
};

}  // namespace Vestra::Assets
