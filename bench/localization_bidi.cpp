#include <benchmark/benchmark.h>
#include <fribidi/fribidi.h>

#include <string>
#include <vector>

#include "core/TextUtilityUnicode.h"
#include "localization/BidiProcessor.h"

namespace {

// A 140-character label of Arabic with Latin words and numbers, as a translated panel shows.
std::string Label() {
    std::string text =
        "\u0627\u062d\u0635\u0644 \u0639\u0644\u0649 500 \u0639\u0645\u0644\u0629 \u0630\u0647\u0628\u064a\u0629 "
        "\u0639\u0646\u062f \u062a\u0631\u0642\u064a\u0629 Salon Pro \u0627\u0644\u064a\u0648\u0645 "
        "\u0648\u0634\u0627\u0647\u062f \u0627\u0644\u0625\u0639\u0644\u0627\u0646 (VIP) \u0644\u0645\u0636\u0627"
        "\u0639\u0641\u0629 \u0627\u0644\u0633\u0631\u0639\u0629 x2 \u0641\u064a \u0627\u0644\u0635\u0627\u0644"
        "\u0648\u0646 \u0627\u0644\u062c\u062f\u064a\u062f \u0644\u0645\u062f\u0629 30 \u062f\u0642\u064a\u0642"
        "\u0629 \u0641\u0642\u0637 \u0645\u0639 \u0627\u0644\u0645\u0635\u0641\u0641 Anna!";
    std::u32string points = Vestra::TextUtilityUnicode::DecodeUtf8(text);
    points.resize(140, U' ');
    return Vestra::TextUtilityUnicode::EncodeUtf8(points);
}

}  // namespace

// The service's reordering of one label: UTF-8 in and out, lines, mark, shaping, fillers.
static void BM_ApplyBiDi140MixedLabel(benchmark::State& state) {
    const std::string label = Label();
    Vestra::Localization::BidiProcessor bidi;
    for (auto _ : state) benchmark::DoNotOptimize(bidi.Apply(label));
    state.counters["characters"] = 140;
}
BENCHMARK(BM_ApplyBiDi140MixedLabel)->Unit(benchmark::kNanosecond);

// FriBidi's own one-call conversion of the same text with Arabic shaping, its buffers made once.
static void BM_RawFribidiLog2Vis140MixedLabel(benchmark::State& state) {
    const std::u32string text = Vestra::TextUtilityUnicode::DecodeUtf8(Label());
    const auto len = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiChar> visual(text.size() + 1);
    for (auto _ : state) {
        FriBidiParType direction = FRIBIDI_PAR_ON;
        benchmark::DoNotOptimize(fribidi_log2vis(reinterpret_cast<const FriBidiChar*>(text.data()), len, &direction,
                                                 visual.data(), nullptr, nullptr, nullptr));
    }
}
BENCHMARK(BM_RawFribidiLog2Vis140MixedLabel)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
