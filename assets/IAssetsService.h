/*
 * Lets game code fetch, check, delete and load remote files without knowing the service behind it.
 * Configured resources are addressed by name, with or without a variant, and the caller gives no
 * version; temporary ones are addressed by URL, and the caller supplies the version to load or
 * check. Downloads report through callbacks, while the load calls also return a shared request
 * that the caller has to hold until the picture arrives.
 */
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/AssetFileDownloadRequest.h"
#include "assets/AssetMetadata.h"
#include "assets/AssetsResourceVariant.h"
#include "assets/TextureAssetRequest.h"

namespace Vestra::Assets {

using TextureRequestPtr = std::shared_ptr<TextureAssetRequest>;
using TextureFinished = std::function<void(TextureAssetRequest&)>;
using ProgressCallback = std::function<void(float)>;
using DownloadCallback = std::function<void(const AssetFileDownloadRequest*)>;

// Remote files in a versioned cache, and the pictures loaded from them. Main thread only. A
// texture request the caller no longer holds is dropped when its download answers.
class IAssetsService {
public:
    virtual ~IAssetsService() = default;

    virtual void AddDefaultVariant(const std::string& variant) = 0;
    virtual const std::vector<std::string>& GetDefaultVariants() const = 0;
    virtual bool IsDownloadingResource(const std::string& resource) const = 0;
    virtual bool IsDownloadingResource(const std::string& resource, const std::string& variant) const = 0;
    virtual std::optional<AssetFileDownloadRequest> GetCurrentDownloadRequest(const std::string& resource) const = 0;
    virtual std::optional<AssetFileDownloadRequest> GetCurrentDownloadRequest(const std::string& resource,
                                                                              const std::string& variant) const = 0;
    virtual void CancelDownload(const std::string& resource) = 0;
    virtual void CancelDownload(const std::string& resource, const std::string& variant) = 0;
    virtual bool IsResourceUpToDate(const std::string& resource) const = 0;
    virtual bool IsResourceUpToDate(const std::string& resource, const std::string& variant) const = 0;
    virtual void DeleteCachedResource(const std::string& resource) = 0;
    virtual void DeleteCachedResource(const std::string& resource, const std::string& variant) = 0;
    // A callback left out is an empty std::function, and calling one throws
    // std::bad_function_call, so an implementation must test it first. The outcome callbacks take
    // a pointer, so their code has to allow for null.
    virtual void DownloadResource(const std::string& resource, ProgressCallback progress = {},
                                  DownloadCallback succeeded = {}, DownloadCallback failed = {}) = 0;
    virtual void DownloadResource(const std::string& resource, const std::string& variant,
                                  ProgressCallback progress = {}, DownloadCallback succeeded = {},
                                  DownloadCallback failed = {}) = 0;
    // No defaults here, unlike DownloadResource: the caller passes all three callbacks, with {}
    // for one it does not need.
    virtual void DownloadTemporaryResource(const std::string& url, uint32_t version, ProgressCallback progress,
                                           DownloadCallback succeeded, DownloadCallback failed) = 0;
    virtual bool IsTemporaryResourceUpToDate(const std::string& url, uint32_t version) const = 0;
    virtual void DeleteTemporaryResource(const std::string& url) = 0;
    virtual std::optional<std::string> GetCachedResourcePath(const std::string& resource) const = 0;
    virtual std::optional<std::string> GetCachedResourcePath(const std::string& resource,
                                                             const std::string& variant) const = 0;
    // Takes no version, so a path returned here does not tell whether the file is the one wanted;
    // ask IsTemporaryResourceUpToDate with the version for that.
    virtual std::optional<std::string> GetCachedTemporaryResourcePath(const std::string& url) const = 0;
    // An omitted variant and an empty one are the same here, as both arrive as an empty string.
    // The finished callback receives the request itself, whose Texture is an optional to be tested
    // before use.
    virtual TextureRequestPtr LoadTexture(const std::string& resource, const std::string& variant = {},
                                          TextureFinished finished = {}, ProgressCallback progress = {}) = 0;
    virtual TextureRequestPtr LoadTemporaryTexture(const std::string& url, uint32_t version,
                                                   TextureFinished finished = {}, ProgressCallback progress = {}) = 0;
};

}  // namespace Vestra::Assets
