#pragma once
// A runtime on temporary folders with the framework, the data service and the localization
// service, started on a "localization" node, translation files and the nbidi options of the
// test's choice. Restart() starts again on the same folders, as a new launch would.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/Core.h"
#include "core/CultureInfo.h"
#include "core/DataService.h"
#include "core/SystemLocaleProvider.h"
#include "engine/core/Runtime.h"
#include "engine/ui/FixedFontMetrics.h"
#include "engine/ui/UISystem.h"
#include "fixtures/LogCapture.h"
#include "fixtures/TempDir.h"
#include "fixtures/TestEngine.h"
#include "localization/LocalizationService.h"

namespace LocalizationTest {

using Vestra::Localization::ILanguage;
using Vestra::Localization::LocalizationService;

inline nlohmann::json Lang(const char* name, const char* culture = "", bool rightToLeft = false, bool supported = true) {
    return {{"name", name}, {"translatedName", name}, {"cultureInfoName", culture}, {"rightToLeft", rightToLeft},
            {"isSupported", supported}};
}

// English, Spanish and Arabic, each with a few texts.
inline nlohmann::json Node() {
    return {{"defaultLanguage", "English"},
            {"languages", {Lang("English", "en-US"), Lang("Spanish", "es-ES"), Lang("Arabic", "ar-SA", true)}},
            {"languageTranslationsCollection",
             {{"english", {{"hello", "Hello"}, {"level", "LEVEL {0}"}, {"coins", "{0} coins"}}},
              {"spanish", {{"hello", "Hola"}, {"level", "NIVEL {0}"}}},
              {"arabic", {{"hello", "مرحبا"}}}}}};
}

struct WorldOptions {
    std::optional<nlohmann::json> node = Node();  // none: the store has no "localization" node
    std::map<std::string, std::string> translationFiles = {};  // file name -> bytes, in the content
    std::optional<std::string> nbidi = R"({"shaping": true, "mirroring": true, "unicodeVersion": "10.0.0"})";
    bool dataService = true;
    std::string deviceLocale = "en-US";
    std::optional<nlohmann::json> shippedNode = std::nullopt;  // the content's Core/config.json node
};

class LocalizationWorld {
public:
    explicit LocalizationWorld(WorldOptions options = {}) : m_Options(std::move(options)) { Start(); }
    ~LocalizationWorld() { m_Runtime.reset(); }

    void Restart() {
        m_Runtime.reset();
        Start();
    }
    void Restart(WorldOptions options) {
        m_Options = std::move(options);
        Restart();
    }

    Engine::Runtime& Runtime() { return *m_Runtime; }
    LocalizationService& Service() {
        auto* service = Vestra::Core::GetService<LocalizationService>();
        if (!service) throw std::logic_error("the localization service did not start");
        return *service;
    }
    Vestra::Data::IDataService* Data() { return Vestra::Core::GetService<Vestra::Data::IDataService>(); }
    std::string ActiveName() {
        const ILanguage* active = Service().ActiveLanguage();
        return active ? active->Name() : "(none)";
    }
    // The headless metrics every font check measures through.
    Engine::FixedFontMetrics& Metrics() { return *m_Metrics; }
    const std::filesystem::path& DataPath() const { return m_Data.Path(); }
    const Fixtures::LogCapture& Logs() const { return m_Logs; }

private:
    void Start() {
        m_Runtime = Fixtures::BuildRuntime(
            Engine::RuntimeConfig{.dataDirectory = m_Data.Path(), .contentDirectory = m_Content.Path()});
        m_Metrics = std::make_shared<Engine::FixedFontMetrics>();
        m_Runtime->GetSystem<Engine::UISystem>()->SetFontMetrics(m_Metrics);
        Vestra::Metadata::SystemLocaleProvider::Set(Vestra::CultureInfo(m_Options.deviceLocale), "");

        std::filesystem::remove_all(m_Content.Path() / "Localization");
        if (m_Options.nbidi) m_Content.Write("Localization/nbidi.json", *m_Options.nbidi);
        std::filesystem::remove_all(m_Content.Path() / "Core");
        if (m_Options.shippedNode) m_Content.Write("Core/config.json", nlohmann::json{{"localization", *m_Options.shippedNode}}.dump());
        for (const auto& [file, bytes] : m_Options.translationFiles)
            m_Content.Write("Localization/Translations/" + file, bytes);
        // The store as an earlier launch left it: written on the first start only.
        if (!std::filesystem::exists(m_Data.Path() / "Core/config.json"))
            m_Data.Write("Core/config.json",
                         m_Options.node ? nlohmann::json{{"localization", *m_Options.node}}.dump() : std::string("{}"));

        m_Core = &m_Runtime->AddSystem<Vestra::Core>(*m_Runtime);
        if (m_Options.dataService) m_Core->Install<Vestra::Data::DataService>();
        m_Core->Install<LocalizationService>();
        m_Core->Initialize();
    }

    Fixtures::LogCapture m_Logs;  // every start's lines
    WorldOptions m_Options;
    Fixtures::TempDir m_Data{"localization-data"};
    Fixtures::TempDir m_Content{"localization-content"};
    std::unique_ptr<Engine::Runtime> m_Runtime;
    std::shared_ptr<Engine::FixedFontMetrics> m_Metrics;
    Vestra::Core* m_Core = nullptr;
};

}  // namespace LocalizationTest
