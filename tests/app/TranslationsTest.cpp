#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "idle_arcade/TabPanelItemUI.h"
#include "idle_arcade/TabPanelUI.h"
#include "idle_arcade/UnlockUI.h"
#include "idle_arcade/UpgradeItemUI.h"
#include "localization/LocalizedLabel.h"
#include "salon/CheatMenuLayout.h"
#include "salon/LanguageToggle.h"
#include "screens/Appreciation.h"

namespace {

using Translations = std::map<std::string, std::string>;

const std::filesystem::path kContent = std::filesystem::path(SALON_SOURCE_DIR) / "content";
const std::filesystem::path kTranslations = kContent / "Localization/Translations";

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// Every key of the file's top object, in order, twice if it is there twice (a parsed object keeps
// only the last, so a merge that doubled a key would silently choose one of the two texts).
std::vector<std::string> TopKeys(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> keys;
    nlohmann::json::parser_callback_t collect = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& value) {
        if (event == nlohmann::json::parse_event_t::key && depth == 1) keys.push_back(value.get<std::string>());
        return true;
    };
    const nlohmann::json parsed = nlohmann::json::parse(in, collect, false);
    EXPECT_TRUE(parsed.is_object()) << file;
    return keys;
}

Translations Read(const std::string& language) {
    const nlohmann::json j = ReadJson(kTranslations / (language + ".json"));
    std::set<std::string> seen;
    for (const std::string& key : TopKeys(kTranslations / (language + ".json")))
        EXPECT_TRUE(seen.insert(key).second) << language << ": " << key << " is there twice";
    Translations out;
    if (!j.is_object()) {
        ADD_FAILURE() << language << ".json is not a JSON object";
        return out;
    }
    for (const auto& [key, value] : j.items()) {
        EXPECT_TRUE(value.is_string()) << language << ": " << key << " is not a text";
        if (value.is_string()) out[key] = value.get<std::string>();
    }
    return out;
}

// The placeholders of a text ("{0}", "{1}"...) in order, or "unbalanced" for a brace out of place.
std::multiset<std::string> Placeholders(std::string_view text) {
    std::multiset<std::string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '}') return {"unbalanced"};
        if (text[i] != '{') continue;
        const size_t close = text.find('}', i);
        if (close == std::string_view::npos) return {"unbalanced"};
        out.insert(std::string(text.substr(i, close - i + 1)));
        i = close;
    }
    return out;
}

bool HasArabicLetter(std::string_view text) {
    // U+0600..U+06FF are the UTF-8 lead bytes D8..DB.
    for (unsigned char c : text)
        if (c >= 0xD8 && c <= 0xDB) return true;
    return false;
}

bool HasLatinLetter(std::string_view text) {
    for (char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

// Every key a content file names, with the file it is in, and every Text without a label.
struct ContentKeys {
    std::map<std::string, std::string> keys;
    std::vector<std::string> unlabelledTexts;
};

void Collect(const nlohmann::json& j, const std::string& file, ContentKeys& out) {
    // Fields whose texts are keys: label keys, tutorial hints, upgrade panel titles, praise words.
    static const std::set<std::string> kKeyFields = {"m_Key",   "m_HintText",  "m_SecondBuildingHint", "Title",
                                                     "ItemTitle", "SubTitle", "m_FirstOptionKey",    "m_Appreciations"};
    if (j.is_array()) {
        for (const auto& v : j) Collect(v, file, out);
        return;
    }
    if (!j.is_object()) return;
    if (auto components = j.find("components"); components != j.end() && components->is_array()) {
        bool text = false, label = false;
        for (const auto& c : *components) {
            text = text || c.value("type", "") == "Text";
            label = label || c.value("type", "") == "LocalizedLabel";
        }
        if (text && !label) out.unlabelledTexts.push_back(file + ": " + j.value("name", "?"));
    }
    const bool literal = j.value("m_UseNonLocalizedText", false);
    for (const auto& [field, value] : j.items()) {
        if (kKeyFields.contains(field) && !literal) {
            if (value.is_string() && !value.get<std::string>().empty()) out.keys[value.get<std::string>()] = file;
            if (value.is_array())
                for (const auto& v : value)
                    if (v.is_string()) out.keys[v.get<std::string>()] = file;
        }
        Collect(value, file, out);
    }
}

const char* const kLanguages[] = {"english", "arabic", "spanish", "turkish"};

}  // namespace

// Every language has every English key, with exactly English's placeholders, no empty text and
// no key English lacks; Arabic is written in Arabic script wherever English has words.
TEST(Translations, EveryLanguageHasEveryKeyWithEnglishsPlaceholders) {
    const Translations english = Read("english");
    ASSERT_GT(english.size(), 50u);
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const Translations translated = Read(language);
        for (const auto& [key, text] : english) {
            auto it = translated.find(key);
            if (it == translated.end()) {
                ADD_FAILURE() << key << " is missing";
                continue;
            }
            EXPECT_FALSE(it->second.empty()) << key;
            EXPECT_EQ(Placeholders(it->second), Placeholders(text)) << key << ": \"" << it->second << "\"";
            if (std::string_view(language) == "arabic" && HasLatinLetter(text) && text != "X" && key != "ad_close_hint") {
                EXPECT_TRUE(HasArabicLetter(it->second)) << key << " is not in Arabic: \"" << it->second << "\"";
            }
        }
        for (const auto& [key, text] : translated) EXPECT_TRUE(english.contains(key)) << key << " is not an English key";
    }
}

// The texts the privacy popup and the advert overlays show are there too.
TEST(Translations, ThePopupAndAdvertKeysAreThere) {
    const Translations english = Read("english");
    for (const char* key : {"pp_popup_title", "pp_popup_contents_both", "pp_privacy_policy_button_label",
                            "pp_tos_button_label", "pp_ack_button_label", "pp_cancel_label", "ad_install", "ad_open",
                            "ad_label", "ad_reward_in", "ad_reward_earned", "ad_close_hint"})
        EXPECT_TRUE(english.contains(key)) << key;
    EXPECT_EQ(english.at("pp_popup_title"), "Important Notice");
    EXPECT_EQ(english.at("ad_reward_in"), "Reward in {0} s");
}

// Every Text of a scene or template has a label, and every key a scene, a template or the game
// code names is an English key (a missing one would show the key itself).
TEST(Translations, EveryKeyTheContentAndTheCodeNameIsAnEnglishKey) {
    const Translations english = Read("english");
    ContentKeys content;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : std::filesystem::directory_iterator(kContent / folder))
            if (entry.path().extension() == ".json" && entry.path().filename() != "build.json")
                Collect(ReadJson(entry.path()), std::string(folder) + "/" + entry.path().filename().string(), content);
    EXPECT_TRUE(content.unlabelledTexts.empty()) << "a Text without a LocalizedLabel: " << content.unlabelledTexts.front();
    EXPECT_GT(content.keys.size(), 40u);
    for (const auto& [key, file] : content.keys) EXPECT_TRUE(english.contains(key)) << key << " (" << file << ")";

    using namespace Tarvo::Tech;
    std::vector<std::string> code = {IdleArcade::UnlockUI::kFreeKey,       IdleArcade::TabPanelItemUI::kBuyKey,
                                     IdleArcade::TabPanelItemUI::kTooFewCoinsKey, IdleArcade::TabPanelItemUI::kCapKey,
                                     IdleArcade::TabPanelItemUI::kMaxKey,   IdleArcade::TabPanelItemUI::kLevelKey,
                                     IdleArcade::UpgradeItemUI::kLevelKey,  IdleArcade::UpgradeItemUI::kMaxKey,
                                     IdleArcade::TabPanelUI::kLevelKey,     Appreciation::kEarlyLevelPraise,
                                     LanguageToggle::kNoLanguageKey,        "number_thousands",
                                     "number_thousands_decimal",            "number_millions",
                                     "number_millions_decimal"};

    // What the built game and its cheat menu show.
    Engine::RuntimeConfig config;
    config.seed = 5;
    config.dataDirectory = std::filesystem::temp_directory_path() / "salon-translations-keys";
    std::filesystem::remove_all(config.dataDirectory);
    config.contentDirectory = kContent;
    std::string error;
    auto rt = Salon::CreateEngine(config, error);
    ASSERT_TRUE(rt) << error;
    ASSERT_TRUE(rt->Scenes().LoadSceneNow(1, &error)) << error;
    for (const std::string& word : rt->CreateGameObject("Praise").AddComponent<Appreciation>().m_Appreciations)
        code.push_back(word);
    BuildCheatMenu(*rt, nullptr).SetActive(true);
    rt->RunFrames(3);
    size_t labels = 0;
    for (const auto* label : rt->FindObjectsOfType<Vestra::Localization::LocalizedLabel>(true))
        if (!label->m_UseNonLocalizedText && ++labels) code.push_back(label->m_Key);
    EXPECT_GT(labels, 30u);
    for (const std::string& key : code) EXPECT_TRUE(english.contains(key)) << key << " (named by the game code)";
}
