/*
 * Checks how the configuration store picks its file, turns JSON into typed nodes and saves
 * changes. The fixture has two temporary folders: content holds the seed, data holds the store's
 * own file, and building a Config over them with Open() stands for one run of the program. Tests
 * put text into either folder, open the store and compare the typed nodes with the defaults
 * declared in the structs below. Where input is bad, a LogCapture created before Open() records
 * what was reported while loading and reading. The last two tests leave the fixture and try the
 * store through the framework and with the real seed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Config.h"
#include "core/ConfigNode.h"
#include "core/PropertyReader.h"
#include "tests/core/ServiceTestWorld.h"

namespace {

using Vestra::Config;
using Vestra::PropertyTree;

// The defaults here and in the next two structs are part of the tests: they are the values
// expected when JSON lacks a field or holds an unusable one.
struct ServerConfig {
    std::string url = "none";
    int port = 80;
    VESTRA_PROPERTY_FIELDS(ServerConfig, url, port)
};

struct Resource {
    std::string identifier;
    // Unsigned, so that a negative number in JSON can be tested as a value that does not fit.
    uint32_t requiredVersion = 1;
    VESTRA_PROPERTY_FIELDS(Resource, identifier, requiredVersion)
};

struct AssetsNode : Vestra::ConfigNode {
    // The node's place in the store when the caller passes no key of its own.
    static constexpr const char* Key = "CoreAssets";
    int32_t timeout = 60000;
    int32_t temporaryResourcesRetention = 7;
    bool enabled = true;
    float scale = 1.5f;
    ServerConfig serverConfig;
    std::vector<Resource> resources;
    // Not empty by default, so a lost default can be told from a list that was never filled.
    std::vector<std::string> tags{"default"};
    VESTRA_PROPERTY_FIELDS(AssetsNode, timeout, temporaryResourcesRetention, enabled, scale, serverConfig, resources,
                           tags)
};

class ConfigurationTest : public testing::Test {
protected:
    // Each call builds a new Config from disk, so nothing carries over in memory between two
    // calls.
    Config Open() { return Config(data.Path(), content.Path() / Config::FILE_NAME); }
    // Seed() writes the file a first run starts from; Stored() writes the one a later run would
    // find.
    void Seed(const std::string& json) { content.Write(Config::FILE_NAME, json); }
    void Stored(const std::string& json) { data.Write(Config::FILE_NAME, json); }

    TempFolder data;
    TempFolder content;
};

TEST_F(ConfigurationTest, TheFirstRunCopiesTheSeedAndLaterRunsReadTheirOwnFile) {
    Seed(R"({"CoreAssets": {"timeout": 5000}})");
    EXPECT_EQ(Open().GetDeserializedPropertyTree<AssetsNode>().timeout, 5000);
    EXPECT_EQ(data.Read(Config::FILE_NAME), content.Read(Config::FILE_NAME));

    // The seed still says 5000, so reading 7000 shows that the stored file wins once it exists.
    Stored(R"({"CoreAssets": {"timeout": 7000}})");
    EXPECT_EQ(Open().GetDeserializedPropertyTree<AssetsNode>().timeout, 7000);
}

TEST_F(ConfigurationTest, AbsentFieldsAndKeysKeepTheirDeclaredDefaults) {
    // The three resources cover a missing version, a full entry and an empty object, which still
    // yields an element made of defaults.
    Stored(R"({"CoreAssets": {
        "temporaryResourcesRetention": 3,
        "serverConfig": {"url": "https://assets.test"},
        "resources": [{"identifier": "skins"}, {"identifier": "maps", "requiredVersion": 4}, {}]
    }})");
    Config config = Open();
    AssetsNode node = config.GetDeserializedPropertyTree<AssetsNode>();
    EXPECT_EQ(node.timeout, 60000);
    EXPECT_EQ(node.temporaryResourcesRetention, 3);
    EXPECT_EQ(node.serverConfig.url, "https://assets.test");
    EXPECT_EQ(node.serverConfig.port, 80);
    ASSERT_EQ(node.resources.size(), 3u);
    EXPECT_EQ(node.resources[0].requiredVersion, 1u);
    EXPECT_EQ(node.resources[1].requiredVersion, 4u);
    EXPECT_EQ(node.resources[2].identifier, "");
    EXPECT_EQ(node.tags, std::vector<std::string>{"default"});

    EXPECT_FALSE(config.ContainsPropertyTreeKey("consent"));
    // An explicit key replaces the node's own. Nothing is stored under this one, so the result is
    // a default node although "CoreAssets" has content.
    AssetsNode absent = config.GetDeserializedPropertyTree<AssetsNode>("consent");
    EXPECT_EQ(absent.timeout, 60000);
    EXPECT_TRUE(absent.resources.empty());
}

TEST_F(ConfigurationTest, AFieldOfTheWrongKindKeepsItsDefaultAndIsReportedByFileAndPath) {
    // Conversion is strict but not blind: the integer 2 is accepted for a float, while 2.5 is
    // refused for an integer, 99999999999 exceeds a 32-bit int, and -1 is refused rather than
    // wrapped to 4294967295.
    Stored(R"({"CoreAssets": {
        "timeout": "soon", "enabled": "TRUE", "scale": 2, "temporaryResourcesRetention": 2.5,
        "serverConfig": {"url": "https://a.test", "port": 99999999999},
        "resources": [{"identifier": 7, "requiredVersion": -1}], "tags": "x"
    }})");
    LogCapture log;
    AssetsNode node = Open().GetDeserializedPropertyTree<AssetsNode>();
    EXPECT_EQ(node.timeout, 60000);
    // True is also the default, so it is the warning checked below that shows the string "TRUE"
    // was refused.
    EXPECT_TRUE(node.enabled);
    EXPECT_FLOAT_EQ(node.scale, 2.f);
    EXPECT_EQ(node.temporaryResourcesRetention, 7);
    // One bad field does not spoil its neighbours: the url is read although the port beside it is
    // refused.
    EXPECT_EQ(node.serverConfig.url, "https://a.test");
    EXPECT_EQ(node.serverConfig.port, 80);
    // The element stays in the list even though both its fields fell back to defaults.
    ASSERT_EQ(node.resources.size(), 1u);
    EXPECT_EQ(node.resources[0].identifier, "");
    EXPECT_EQ(node.resources[0].requiredVersion, 1u);
    EXPECT_EQ(node.tags, std::vector<std::string>{"default"});
    const std::string file = (data.Path() / Config::FILE_NAME).string();
    // List elements appear in the reported path by index, counted from zero.
    for (const char* path : {"CoreAssets/timeout", "CoreAssets/enabled", "CoreAssets/temporaryResourcesRetention",
                             "CoreAssets/serverConfig/port", "CoreAssets/resources/0/identifier",
                             "CoreAssets/resources/0/requiredVersion", "CoreAssets/tags"})
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, {path, file})) << path;
}

TEST_F(ConfigurationTest, MalformedJsonIsReportedWithTheFileNameAndEveryNodeTakesItsDefaults) {
    struct Case {
        const char* name;
        std::string text;
        const char* detail;  // what the error says besides the file
    };
    // "[1, 2]" is valid JSON with the wrong root, 1e999 is too large for a double, and the last
    // text opens 50000 brackets against a limit of 256 levels.
    const Case cases[] = {
        {"truncated", R"({"CoreAssets": {"timeout": 5)", "parse error"},
        {"not an object", "[1, 2]", "must hold a JSON object"},
        {"empty", "", "parse error"},
        {"binary", "\x01\xff\xfe", "parse error"},
        {"number out of range", R"({"CoreAssets": {"scale": 1e999}})", "'1e999' at field \"CoreAssets.scale\""},
        {"nested too deep", R"({"CoreAssets": {"tags": )" + std::string(50000, '[') + std::string(50000, ']') + "}}",
         "nested deeper than 256 levels at field \"CoreAssets.tags"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stored(c.text);
        // A fresh capture per case keeps an earlier case's error from satisfying this one.
        LogCapture log;
        Config config = Open();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, {(data.Path() / Config::FILE_NAME).string(), c.detail}));
        // Nothing parsed before the error is kept: the truncated text already held a timeout of 5,
        // yet the node reports 60000.
        EXPECT_FALSE(config.ContainsPropertyTreeKey("CoreAssets"));
        EXPECT_EQ(config.GetDeserializedPropertyTree<AssetsNode>().timeout, 60000);
        EXPECT_EQ(data.Read(Config::FILE_NAME), c.text);  // left for inspection, not overwritten
    }
}

TEST_F(ConfigurationTest, AMalformedSeedIsReportedByItsNameAndNotCopied) {
    Seed("{oops");
    LogCapture log;
    Config config = Open();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, {(content.Path() / Config::FILE_NAME).string()}));
    // With no stored file left behind, the next run turns to the seed again, so a repaired seed
    // takes effect.
    EXPECT_FALSE(data.Exists(Config::FILE_NAME));
}

TEST_F(ConfigurationTest, WithNeitherFileNorSeedEveryNodeTakesItsDefaults) {
    LogCapture log;
    Config config = Open();
    EXPECT_TRUE(config.Root().Empty());
    // Having no configuration at all is reported as a warning, and the store remains usable.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, {"seed"}));
}

TEST_F(ConfigurationTest, PathsInsideTreesAreSeparatedBySlashes) {
    PropertyTree tree;
    tree.AddProperty("CoreAssets/serverConfig/url", "https://a.test");
    tree.AddProperty("CoreAssets/timeout", 10);
    EXPECT_TRUE(tree.ContainsPropertyTreeKey("CoreAssets"));
    EXPECT_TRUE(tree.ContainsPropertyTreeKey("CoreAssets/serverConfig"));
    EXPECT_FALSE(tree.ContainsPropertyTreeKey("CoreAssets/timeout"));  // a value, not a tree
    EXPECT_TRUE(tree.ContainsPropertyKey("CoreAssets/timeout"));
    EXPECT_EQ(tree.GetProperty("CoreAssets/serverConfig/url"), nlohmann::json("https://a.test"));
    // GetProperty() yields values alone; a path that ends at a tree, or that runs on through a
    // value, gives an empty result instead of throwing.
    EXPECT_FALSE(tree.GetProperty("CoreAssets/serverConfig").has_value());
    EXPECT_FALSE(tree.GetProperty("CoreAssets/timeout/deeper").has_value());

    auto server = tree.GetPropertyTree("CoreAssets/serverConfig");
    ASSERT_TRUE(server.has_value());
    // Paths in the returned tree start at that tree, so the "CoreAssets/serverConfig" prefix is
    // gone.
    EXPECT_EQ(server->GetProperty("url"), nlohmann::json("https://a.test"));

    tree.AddProperty("CoreAssets/timeout/inner", 1);  // a value in the way becomes a tree
    EXPECT_TRUE(tree.ContainsPropertyTreeKey("CoreAssets/timeout"));
    PropertyTree replacement;
    replacement.AddProperty("url", "https://b.test");
    tree.AddPropertyTree("CoreAssets/serverConfig", replacement);
    EXPECT_EQ(tree.GetProperty("CoreAssets/serverConfig/url"), nlohmann::json("https://b.test"));
    EXPECT_TRUE(tree.Remove("CoreAssets/serverConfig"));
    EXPECT_FALSE(tree.ContainsPropertyTreeKey("CoreAssets/serverConfig"));
    // Removing a path that is already gone returns false.
    EXPECT_FALSE(tree.Remove("CoreAssets/serverConfig"));
}

// Only the slash separates levels, so a key with a dot is one name, and a path can still go on
// below it.
TEST_F(ConfigurationTest, NodesKeyedWithDotsAreNotSplit) {
    Stored(R"({"core.default_pp_screen": {"pauseEngineWhenDisplayingPopup": false}})");
    Config config = Open();
    EXPECT_TRUE(config.ContainsPropertyTreeKey("core.default_pp_screen"));
    EXPECT_EQ(config.GetProperty("core.default_pp_screen/pauseEngineWhenDisplayingPopup"), nlohmann::json(false));
}

TEST_F(ConfigurationTest, ASavedTreeReadsBackAfterARestart) {
    {
        // The scope ends the first store before the second opens, so the values below can only
        // come from the saved file.
        Config config = Open();
        AssetsNode node;
        node.timeout = 1234;
        node.resources = {Resource{"skins", 3}};
        config.AddDeserializedPropertyTree(AssetsNode::Key, node);
        config.AddProperty("localization/defaultLanguage", "German");
        ASSERT_TRUE(config.Save());
    }
    Config reread = Open();
    AssetsNode node = reread.GetDeserializedPropertyTree<AssetsNode>();
    EXPECT_EQ(node.timeout, 1234);
    ASSERT_EQ(node.resources.size(), 1u);
    EXPECT_EQ(node.resources[0].requiredVersion, 3u);
    EXPECT_EQ(reread.GetProperty("localization/defaultLanguage"), nlohmann::json("German"));
}

TEST_F(ConfigurationTest, TheFrameworkReadsTheStoreFromTheDataDirectory) {
    CoreWorld world;
    world.Content().Write(Config::FILE_NAME, R"({"CoreAssets": {"timeout": 42}})");
    // The seed must be in place before the framework opens its store, hence the restart after
    // writing it.
    world.Restart();
    EXPECT_EQ(world.Core().GetConfig().GetDeserializedPropertyTree<AssetsNode>().timeout, 42);
    EXPECT_TRUE(world.Data().Exists(Config::FILE_NAME));
}

TEST(ShippedConfiguration, TheSeedIsValidAndHoldsTheModulesNodes) {
    // An empty data folder makes the store fall back on the real seed in the source tree.
    TempFolder data;
    LogCapture log;
    Config config(data.Path(), std::filesystem::path(SALON_SOURCE_DIR) / "content" / Config::FILE_NAME);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    // Each of these must be a JSON object; a plain value under the key would fail the check too.
    for (const char* key : {"consent", "core.default_pp_screen", "CrossPromo", "CoreAssets", "localization",
                            "core_applicationMetadata", "ads"})
        EXPECT_TRUE(config.ContainsPropertyTreeKey(key)) << key;
}

}  // namespace
