/*
 * Runs the asset service against a local test server and a data folder of its own, from download
 * to cached file to loaded texture. Downloads end in callbacks or in a request's IsDone, so a test
 * starts one and then steps the world until it is over. The server's hit count tells whether a
 * copy came from the cache or over the network. Old, damaged and foreign cache states are posed by
 * writing the files and their .meta records directly, and the passing of time by restarting the
 * world with a shift of hours.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/AssetCache.h"
#include "tests/assets/AssetsTestWorld.h"

namespace {

using AssetsTest::AssetServer;
using AssetsTest::AssetsWorld;
using Vestra::Assets::AssetCache;
using Vestra::Assets::AssetFileDownloadRequest;
using Vestra::Assets::AssetsRequestStatusCode;
using Vestra::Assets::TextureAssetRequest;
using Vestra::Assets::TextureRequestPtr;

// Percent-encodes a text for a query, leaving letters, digits and slashes: "image/jpeg ; q=1"
// becomes "image/jpeg%20%3B%20q%3D1".
std::string Encoded(const std::string& text) {
    std::string out;
    // Unsigned, because isalnum is undefined for negative values and a negative char would print
    // as more than two hex digits.
    for (unsigned char c : text) {
        // Room for the percent sign, two hex digits and the closing zero.
        char buf[4];
        std::snprintf(buf, sizeof buf, "%%%02X", c);
        out += std::isalnum(c) || c == '/' ? std::string(1, char(c)) : std::string(buf);
    }
    return out;
}

// How a download ended. done is kept apart from success so that waiting also ends on a failure,
// and the status starts as an error so that an unfinished download cannot pass for a good one.
struct Outcome {
    bool done = false;
    bool success = false;
    AssetsRequestStatusCode status = AssetsRequestStatusCode::UnknownError;
    std::string location;
};

// Starts a download and steps the world until one of its two callbacks has run. record makes both
// from the same code, with ok fixed to true or false, so the result also shows which of them was
// called.
Outcome DownloadTemporary(AssetsWorld& world, const std::string& url, uint32_t version) {
    Outcome out;
    auto record = [&out](bool ok) {
        return [&out, ok](const AssetFileDownloadRequest* r) {
            // Copies what it needs out of the request, so the outcome does not depend on how long
            // the request lives. A null request gives UnknownError and an empty location.
            out = {true, ok, r ? r->StatusCode() : AssetsRequestStatusCode::UnknownError,
                   r ? r->DownloadedFileLocation() : std::string()};
        };
    };
    world.Assets().DownloadTemporaryResource(url, version, {}, record(true), record(false));
    EXPECT_TRUE(world.StepUntil([&] { return out.done; })) << url;
    return out;
}

TEST(AssetsTemporaryCache, ContentTypesChooseTheStoredExtension) {
    AssetServer server;
    AssetsWorld world(R"({"timeout": 5000})");
    struct Row {
        const char* path;
        const char* type;
        const char* extension;
    };
    // Case, parameters and blanks before the semicolon make no difference to the type, and both
    // spellings of jpeg give .jpg. The last type has no extension: its file is stored under the
    // bare name, although the address ends in .bin.
    for (const Row& row : std::vector<Row>{{"/typed/clip.mp4", "video/mp4", ".mp4"},
                                           {"/typed/page", "Text/HTML; charset=utf-8", ".html"},
                                           {"/typed/a.png", "IMAGE/PNG", ".png"},
                                           {"/typed/b.gif", "image/gif", ".gif"},
                                           {"/typed/c.jpeg", "image/jpeg ; q=1", ".jpg"},
                                           {"/typed/d.jpg", "image/jpg", ".jpg"},
                                           {"/typed/e.bin", "application/octet-stream", ""}}) {
        // The query tells the test server which content type to answer with, so the path's own
        // ending can disagree with it.
        const std::string url = server.Url(row.path) + "?type=" + Encoded(row.type);
        Outcome out = DownloadTemporary(world, url, 1);
        ASSERT_TRUE(out.success) << row.path;
        // The record is named without the address's extension, the file with the type's.
        const std::string base = AssetCache::TemporaryPath(url);
        EXPECT_EQ(out.location, base + row.extension) << row.path;
        EXPECT_TRUE(world.Exists(base + ".meta")) << row.path;
        EXPECT_TRUE(world.Exists(base + row.extension)) << row.path;
        // The cached path includes the data folder, while the location reported by the download is
        // relative to it.
        EXPECT_EQ(world.Assets().GetCachedTemporaryResourcePath(url), (world.Data() / (base + row.extension)).string());
    }
}

TEST(AssetsTemporaryCache, VersionsDecideWhetherTheCopyServes) {
    AssetServer server;
    AssetsWorld world(R"({"timeout": 5000})");
    const std::string url = server.Url("/typed/v.png");
    // Puts version 2 in the cache; the checks below ask for a lower, the same and a higher one.
    ASSERT_TRUE(DownloadTemporary(world, url, 2).success);
    ASSERT_EQ(server.Hits(), 1);
    struct Row {
        uint32_t asked;
        bool upToDate;
    };
    // A copy serves when its version is at least the one asked for: the held 2 is enough for 1 and
    // 2 but not for 3.
    for (Row row : {Row{1, true}, Row{2, true}, Row{3, false}})
        EXPECT_EQ(world.Assets().IsTemporaryResourceUpToDate(url, row.asked), row.upToDate) << row.asked;
    // Begins after the first download, so the warning it finds comes from asking for the lower
    // version.
    Fixtures::LogCapture log;
    ASSERT_TRUE(DownloadTemporary(world, url, 1).success);
    // Still one hit: the newer copy was used as it is, with a warning and no request.
    EXPECT_EQ(server.Hits(), 1);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {"version is higher than required"}));
    ASSERT_TRUE(DownloadTemporary(world, url, 3).success);
    EXPECT_EQ(server.Hits(), 2);
    // The new download also renewed the record, which now carries version 3.
    EXPECT_TRUE(world.Assets().IsTemporaryResourceUpToDate(url, 3));
}

TEST(AssetsTemporaryCache, FailuresMapToStatusCodesAndLeaveNothing) {
    AssetServer server;
    // A short time-out, as /hold gives no answer until the server is released and its row has to
    // wait the time-out through.
    AssetsWorld world(R"({"timeout": 300})");
    struct Row {
        std::string path;
        AssetsRequestStatusCode status;
    };
    // Refusals keep their kind, 404 as a bad request and 500 as a server error. A time-out and a
    // body that breaks off have no status of their own and come out as UnknownError.
    for (const Row& row : std::vector<Row>{{"/status/404", AssetsRequestStatusCode::BadWebRequest},
                                           {"/status/500", AssetsRequestStatusCode::ServerError},
                                           {"/hold", AssetsRequestStatusCode::UnknownError},  // time-out
                                           {"/truncated", AssetsRequestStatusCode::UnknownError}}) {
        const std::string url = server.Url(row.path);
        Outcome out = DownloadTemporary(world, url, 1);
        EXPECT_FALSE(out.success) << row.path;
        EXPECT_EQ(out.status, row.status) << row.path;
        EXPECT_FALSE(world.Assets().GetCachedTemporaryResourcePath(url)) << row.path;
    }
    server.Release();
    // Lists the folder through a second cache object on the same data, so that leftovers of the
    // truncated body would show up too.
    EXPECT_TRUE(AssetCache(world.Data()).ListFiles(AssetCache::TemporaryFolder).empty());
}

TEST(AssetsTemporaryCache, DamagedRecordsAndCollisionsAreMisses) {
    AssetServer server;
    AssetsWorld world(R"({"timeout": 5000})");
    const std::string url = server.Url("/typed/x.png");
    const std::string base = AssetCache::TemporaryPath(url);
    ASSERT_TRUE(DownloadTemporary(world, url, 1).success);
    struct Row {
        const char* what;
        std::string meta;
        // Whether the record outlives the miss. An unusable one is removed, but a sound one that
        // names another address stays, since it may be the valid record of an address that shares
        // this name.
        bool recordKept;
    };
    // The second row's extension would lead out of the cache folder if it were joined to the name,
    // so an extension that is not known makes the whole record invalid.
    for (const Row& row : std::vector<Row>{
             {"not json", "{{", false},
             {"unknown extension", R"({"fileVersion": 1, "fileExtension": "/../../x", "url": ")" + url + "\"}", false},
             {"another address", R"({"fileVersion": 1, "fileExtension": ".png", "url": "http://elsewhere/x.png"})",
              true}}) {
        // Replaces the record alone, so the misses below come from what the record says and not
        // from a removed picture.
        world.Write(base + ".meta", row.meta);
        EXPECT_FALSE(world.Assets().IsTemporaryResourceUpToDate(url, 1)) << row.what;
        EXPECT_FALSE(world.Assets().GetCachedTemporaryResourcePath(url)) << row.what;
        EXPECT_EQ(world.Exists(base + ".meta"), row.recordKept) << row.what;
    }
}

TEST(AssetsStart, AResourceWithoutAServerCannotDownload) {
    AssetsWorld world(R"({"resources": [{"identifier": "nowhere", "defaultVariant": {"serverRelativePath": "x"}}]})");
    EXPECT_THROW(
        try { world.Assets().DownloadResource("nowhere"); } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Server url cannot be empty.");
            // EXPECT_THROW looks at the type alone, so the text is checked in here and the
            // exception thrown on for it to see.
            throw;
        },
        std::invalid_argument);
}

TEST(AssetsNames, AddressesGiveSafeBoundedNamesAndStableHashes) {
    struct Row {
        std::string url;
        std::string name;
    };
    // The name is the last part of the path without query or fragment. Percent signs are dropped,
    // not decoded, so "%2e%2e%2fetc" becomes "2e2e2fetc"; leading dots go, an empty name becomes
    // "asset" and a long one is cut at 64 characters.
    for (const Row& row : std::vector<Row>{{"http://h/a/b/clip.mp4?x=1#f", "clip.mp4"},
                                           {"http://h/a/%2e%2e%2fetc", "2e2e2fetc"},
                                           {"http://h/..hidden", "hidden"},
                                           {"http://h/", "asset"},
                                           {"http://h/" + std::string(100, 'n'), std::string(64, 'n')}})
        EXPECT_EQ(AssetCache::FileNameFromUrl(row.url), row.name) << row.url;
    EXPECT_EQ(AssetCache::UrlHash("http://h/a.png"), AssetCache::UrlHash("http://h/a.png"));
    EXPECT_GE(AssetCache::UrlHash("http://h/b.png"), 0);
    // rfind from position 0 is a test for the beginning: the name goes in without its extension,
    // followed by an underscore.
    EXPECT_EQ(AssetCache::TemporaryPath("http://h/clip.mp4").rfind("Temp/clip_", 0), 0u);
}

TEST(AssetsStart, CleaningRemovesUnknownAndExpiredFilesAndKeepsConfiguredOnes) {
    AssetServer server;
    // Has one configured resource and a short retention for temporary ones, so the two kinds of
    // file can be seen to age differently.
    const std::string node = R"({"timeout": 5000, "temporaryResourcesRetention": 2, "serverConfig": {"url": ")" +
                             server.Base() + R"("}, "resources": [{"identifier": "skin", "defaultVariant": {"serverRelativePath": "typed/s.png"}}]})";
    AssetsWorld world(node);
    Outcome kept;
    world.Assets().DownloadResource("skin", {}, [&](const AssetFileDownloadRequest*) { kept.done = kept.success = true; },
                                    [&](const AssetFileDownloadRequest*) { kept.done = true; });
    ASSERT_TRUE(world.StepUntil([&] { return kept.done; }));
    ASSERT_TRUE(kept.success);
    const std::string url = server.Url("/typed/t.png");
    ASSERT_TRUE(DownloadTemporary(world, url, 1).success);
    world.Write("AssetBundles/gone/old.png", "x");
    // A readable record does not save this file: no configured resource lays claim to it.
    world.Write("AssetBundles/gone/old.meta", R"({"fileVersion": 1, "fileExtension": ".png"})");
    world.Write("AssetBundles/stray.bin", "x");

    // One day later the temporary copy is still within its retention, so this start removes just
    // the files nobody knows.
    world.Restart(std::chrono::hours(24));
    EXPECT_TRUE(world.Assets().IsResourceUpToDate("skin"));
    EXPECT_TRUE(world.Assets().IsTemporaryResourceUpToDate(url, 1));
    // The folder goes with its last file, while the root folder stays.
    EXPECT_FALSE(world.Exists("AssetBundles/gone"));
    EXPECT_FALSE(world.Exists("AssetBundles/stray.bin"));
    EXPECT_TRUE(world.Exists("AssetBundles"));

    world.Restart(std::chrono::hours(24 * 3));  // past the retention since the last use
    EXPECT_FALSE(world.Assets().IsTemporaryResourceUpToDate(url, 1));
    // The retention does not touch configured resources: this one is as old as the temporary copy
    // that has just expired.
    EXPECT_TRUE(world.Assets().IsResourceUpToDate("skin"));
}

// Tests on a fixed set of configured resources: one with a required version, one for a broken
// picture, one whose download hangs and one that has named variants but no default. Server address
// and relative paths are given with and without a slash where they meet, so joining them has to
// cope with both.
class AssetsConfigured : public testing::Test {
protected:
    AssetsConfigured()
        : world(R"({"timeout": 5000, "serverConfig": {"url": ")" + server.Base() + R"(/"}, "resources": [
            {"identifier": "hair", "defaultVariant": {"serverRelativePath": "/typed/hair.png", "requiredVersion": 2}},
            {"identifier": "bad", "defaultVariant": {"serverRelativePath": "/typed/bad.png?type=image/png"}},
            {"identifier": "held", "defaultVariant": {"serverRelativePath": "/hold"}},
            {"identifier": "skins", "variants": [{"identifier": "hd", "serverRelativePath": "typed/hd.png"},
                                                 {"identifier": "sd", "serverRelativePath": "typed/sd.png"}]}
        ]})") {}

    // Steps until the request is over, whether it worked or not; the caller looks at IsSuccessful
    // or StatusCode. An empty variant leaves the choice to the service.
    TextureRequestPtr Load(const std::string& resource, const std::string& variant = {}) {
        TextureRequestPtr request = world.Assets().LoadTexture(resource, variant);
        EXPECT_TRUE(world.StepUntil([&] { return request->IsDone; })) << resource;
        return request;
    }

    // Must stay above world, whose configuration is built from this server's address.
    AssetServer server;
    AssetsWorld world;
};

TEST_F(AssetsConfigured, LoadsDownloadThenServeFromTheCache) {
    TextureRequestPtr first = Load("hair");
    ASSERT_TRUE(first->IsSuccessful) << first->Error;
    ASSERT_TRUE(first->Texture);
    EXPECT_EQ(first->Texture->width, 1);
    // The file is named after the resource's own file, without the "typed" folder of the server
    // path.
    EXPECT_TRUE(world.Exists("AssetBundles/hair.png"));
    EXPECT_TRUE(Load("hair")->IsSuccessful);
    // One hit for two loads: the second was served from the disk.
    EXPECT_EQ(server.Hits(), 1);
}

TEST_F(AssetsConfigured, AnOldLocationCopyMovesToTheNewPath) {
    // Lays the picture where the server path would put it, folder included, and not at
    // AssetBundles/hair.png.
    world.Write("AssetBundles/typed/hair.png", AssetsTest::kPicture);
    // Two records fit the one picture: this one takes the full file name and an empty extension,
    // the next the bare name and ".png". Both say version 2, which is what the configuration
    // requires.
    world.Write("AssetBundles/typed/hair.png.meta", R"({"fileVersion": 2, "fileExtension": ""})");
    world.Write("AssetBundles/typed/hair.meta", R"({"fileVersion": 2, "fileExtension": ".png"})");
    Fixtures::LogCapture log;
    TextureRequestPtr request = Load("hair");
    EXPECT_TRUE(request->IsSuccessful) << request->Error;
    EXPECT_TRUE(log.Has(Engine::LogLevel::Info, {"Moving resource \"hair\" to the new path..."}));
    // No hit, so the picture was moved and not fetched again.
    EXPECT_EQ(server.Hits(), 0);
}

TEST_F(AssetsConfigured, ABadPictureFailsWith200) {
    world.Write("AssetBundles/bad.png", "not a picture");
    // With this record the text counts as a held copy, so the load gets as far as decoding it and
    // fails there.
    world.Write("AssetBundles/bad.meta", R"({"fileVersion": 1, "fileExtension": ".png"})");
    TextureRequestPtr request = Load("bad");
    EXPECT_FALSE(request->IsSuccessful);
    EXPECT_EQ(request->StatusCode, AssetsRequestStatusCode::ResourceLoadFailed);
    EXPECT_EQ(request->Error, "Requested texture cannot be loaded. Make sure it is encoded as jpg or png.");
}

TEST_F(AssetsConfigured, ASecondLoadWhileDownloadingGets402AndACancel499) {
    // Not stepped to its end: /hold leaves this download open while the second load is tried.
    TextureRequestPtr first = world.Assets().LoadTexture("held");
    ASSERT_TRUE(world.Assets().IsDownloadingResource("held"));
    TextureRequestPtr second = Load("held");
    // The second load is turned away and does not wait for the first, which goes on until it is
    // cancelled.
    EXPECT_EQ(second->StatusCode, AssetsRequestStatusCode::AlreadyDownloading);
    world.Assets().CancelDownload("held");
    // The cancelled request still has to be brought to its end by stepping; it then reports the
    // cancel as its own status and text.
    ASSERT_TRUE(world.StepUntil([&] { return first->IsDone; }));
    EXPECT_EQ(first->StatusCode, AssetsRequestStatusCode::ClientClosedRequest);
    EXPECT_EQ(first->Error, "Client closed the request.");
    EXPECT_FALSE(world.Assets().IsDownloadingResource("held"));
    server.Release();
}

TEST_F(AssetsConfigured, VariantAndConfigurationErrorsCarryTheirTexts) {
    struct Row {
        // Kept as a function so that the call runs, and throws, inside the try below and not while
        // the table is built.
        std::function<void()> call;
        std::string error;
    };
    auto& assets = world.Assets();
    for (const Row& row : std::vector<Row>{
             {[&] { assets.LoadTexture("missing"); }, "Could not find resource named \"missing\" in Assets config."},
             {[&] { assets.IsResourceUpToDate("skins"); },
              "Resource with identifier \"skins\" contains at least one variant. None from default variants were found. "
              "Use GetVariant with variantName instead."},
             {[&] { assets.IsResourceUpToDate("skins", "xl"); },
              "Variant with identifier \"xl\" does not exist in \"skins\" resource."}}) {
        try {
            row.call();
            ADD_FAILURE() << "no error for " << row.error;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), row.error);
        }
    }
    // The same resource now loads without a variant being named, since "sd" has become a default
    // to look for.
    assets.AddDefaultVariant("sd");
    EXPECT_TRUE(Load("skins")->IsSuccessful);
    // A variant's file goes into a folder named after its resource.
    EXPECT_TRUE(world.Exists("AssetBundles/skins/sd.png"));
}

}  // namespace

namespace {

// Two pairs fall together: a time-out is reported as UnknownError, and a file that already exists
// as ResourceSaveFailed, like a failed save. Callers cannot tell these apart by the status.
TEST(AssetsStatus, DownloaderCodesMapAsTheRequestsReportThem) {
    using In = Vestra::IO::FileDownloadStatusCode;
    using Out = AssetsRequestStatusCode;
    struct Row {
        In in;
        Out out;
    };
    for (Row row : {Row{In::Success, Out::Success}, Row{In::UnknownError, Out::UnknownError},
                    Row{In::Timeout, Out::UnknownError}, Row{In::FileSaveFailed, Out::ResourceSaveFailed},
                    Row{In::NoSpaceOnDisk, Out::NoSpaceOnDisk}, Row{In::FileAlreadyExist, Out::ResourceSaveFailed},
                    Row{In::BadWebRequest, Out::BadWebRequest}, Row{In::WebRequestCanceled, Out::WebRequestCanceled},
                    Row{In::ServerError, Out::ServerError}})
        EXPECT_EQ(Vestra::Assets::MapDownloadStatus(row.in), row.out) << int(row.in);
}

TEST(AssetsStart, APackagedCopyServesWhenItsVersionIsEnough) {
    struct Row {
        int packaged;
        bool upToDate;
    };
    for (Row row : {Row{1, false}, Row{2, true}, Row{3, true}}) {
        // No server is configured, so a packaged copy has to serve by itself. Version 2 is
        // required: a packaged 1 is too old, 2 and 3 are enough.
        AssetsWorld world(R"({"resources": [{"identifier": "logo", "defaultVariant": {"requiredVersion": 2,
            "streamingAssetsPath": "logo.png", "versionInStreamingAssets": )" +
                          std::to_string(row.packaged) + "}}]}");
        std::filesystem::create_directories(world.Streaming());
        // The stream is a temporary, closed at the end of the statement, so the picture is
        // complete on disk before it is loaded.
        std::ofstream(world.Streaming() / "logo.png", std::ios::binary) << AssetsTest::kPicture;
        EXPECT_EQ(world.Assets().IsResourceUpToDate("logo"), row.upToDate) << row.packaged;
        // The row with the old copy ends here, as there is no server to fetch a newer one from.
        if (!row.upToDate) continue;
        TextureRequestPtr request = world.Assets().LoadTexture("logo");
        // Checked without stepping the world: a packaged copy is loaded by the time LoadTexture
        // returns.
        EXPECT_TRUE(request->IsSuccessful) << request->Error;
    }
}

}  // namespace
