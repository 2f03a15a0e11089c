/*
 * Measures how long a localized label takes to rebuild its text in English and in Arabic. A
 * fixture writes a small configuration with both translations to scratch folders, builds a runtime
 * on them, starts the services and puts one label on a canvas. The benchmark then marks that label
 * dirty and reads its text in each iteration, and finally counts the lines to confirm that the
 * text was wrapped. The files must exist before the services start, so the order of the set-up
 * matters.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/Core.h"
#include "core/DataService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/setup/RuntimeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FixedFontMetrics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "localization/LocalizationService.h"
#include "localization/LocalizedLabel.h"

namespace {

namespace fs = std::filesystem;

// A tip of about fifty characters, which needs three lines in its box.
constexpr const char* kEnglish = "Serve every customer quickly to earn more coins today";
constexpr const char* kArabic = "قدّم الخدمة لكل زبون بسرعة لتكسب المزيد من العملات";

fs::path MakeTemp(const char* tag) {
    std::string pattern = (fs::temp_directory_path() / (std::string(tag) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The real localization service on English and Arabic, with the label in a 300 by 120 box at
// size 28 on the headless metrics.
class LabelBench {
public:
    explicit LabelBench(const char* language) : m_Data(MakeTemp("label-bench-data")), m_Content(MakeTemp("label-bench-content")) {
        // In nlohmann::json a braced list whose elements are all pairs starting with a string
        // becomes an object, and other lists become arrays. So the whole node is an object, while
        // languages, a list of two objects, is an array.
        const nlohmann::json node = {
            {"forceDefaultLanguage", true},
            {"defaultLanguage", language},
            {"languages",
             {{{"name", "English"}, {"translatedName", "English"}, {"cultureInfoName", "en-US"}, {"rightToLeft", false}},
              {{"name", "Arabic"}, {"translatedName", "العربية"}, {"cultureInfoName", "ar-SA"}, {"rightToLeft", true}}}},
            {"languageTranslationsCollection", {{"english", {{"tip", kEnglish}}}, {"arabic", {{"tip", kArabic}}}}}};
        Write(m_Data / "Core/config.json", nlohmann::json{{"localization", node}}.dump());
        Write(m_Content / "Localization/nbidi.json", R"({"shaping": true, "mirroring": true})");

        Engine::RuntimeSettings settings;
        settings.physics = settings.navigation = settings.platformBridge = false;
        std::string error;
        m_Runtime = Engine::RuntimeBuilder::Build({.dataDirectory = m_Data, .contentDirectory = m_Content}, settings, error);
        m_Runtime->GetSystem<Engine::UISystem>()->SetFontMetrics(std::make_shared<Engine::FixedFontMetrics>());
        auto& core = m_Runtime->AddSystem<Vestra::Core>(*m_Runtime);
        core.Install<Vestra::Data::DataService>();
        core.Install<Vestra::Localization::LocalizationService>();
        core.Initialize();
        // The services may need several frames to start, so the runtime is stepped until the core
        // is ready. The limit of 100 steps keeps a start that never completes from hanging the
        // run.
        for (int i = 0; i < 100 && !core.Initialized(); ++i) m_Runtime->Step();

        // Only a text on a canvas is fitted to its rect.
        Engine::GameObject& canvas = m_Runtime->CreateGameObject("Canvas");
        Engine::RectTransform::Require(canvas);
        canvas.AddComponent<Engine::Canvas>().m_ScaleMode = Engine::CanvasScaleMode::ConstantPixelSize;
        Engine::GameObject& object = m_Runtime->CreateGameObject("Tip", &canvas);
        Engine::RectTransform::Require(object).m_SizeDelta = {300, 120};
        m_Text = &object.AddComponent<Engine::Text>();
        m_Text->m_FontSize = 28;
        m_Label = &Vestra::Localization::LocalizedLabel::Show(*m_Text, "tip");
    }
    ~LabelBench() {
        // The runtime goes first, so that nothing in it still uses the folders while they are
        // deleted; left to member destruction, it would outlive them.
        m_Runtime.reset();
        std::error_code ec;
        fs::remove_all(m_Data, ec);
        fs::remove_all(m_Content, ec);
    }

    Vestra::Localization::LocalizedLabel& Label() { return *m_Label; }
    const Engine::Text& Text() const { return *m_Text; }

private:
    fs::path m_Data, m_Content;
    std::unique_ptr<Engine::Runtime> m_Runtime;
    // Borrowed: the runtime's objects own both components, so these pointers and the references
    // from Label and Text die with m_Runtime.
    Engine::Text* m_Text = nullptr;
    Vestra::Localization::LocalizedLabel* m_Label = nullptr;
};

// One whole label update: lookup, casing, font check, words measured, the wrapping search,
// reordering for display.
void BM_LabelUpdate(benchmark::State& state, const char* language) {
    LabelBench bench(language);
    for (auto _ : state) {
        // Without this the loop would read the same finished text again and measure no update.
        bench.Label().MarkDirty();
        benchmark::DoNotOptimize(bench.Text().m_Text.data());
    }
    // Starts at one because breaks stand between lines: a text with two newline characters counts
    // 1 + 2 = 3 lines.
    size_t lines = 1;
    for (char c : bench.Text().m_Text) lines += c == '\n';
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["scale"] = bench.Text().m_FontScale;
    // A text on one line would not represent the cost of wrapping, so its result is marked as an
    // error.
    if (lines < 2) state.SkipWithError("the tip was not wrapped");
}

}  // namespace

// The first English only names the benchmark; the quoted one is the argument that becomes
// defaultLanguage in the configuration.
BENCHMARK_CAPTURE(BM_LabelUpdate, English, "English")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LabelUpdate, Arabic, "Arabic")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
