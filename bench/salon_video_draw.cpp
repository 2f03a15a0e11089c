// The window painter's cost of a video's texture in the UI: a 1280x720 render texture shown in a
// 640x360 image over a full-screen panel, painted at 1280x720 off-screen. Arg 0: the texture is
// still; arg 1: a new frame every paint (a 60 fps clip); arg 2: every other paint (30 fps).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>

#include "app/desktop/FramePainter.h"
#include "app/desktop/FrameSnapshot.h"
#include "bench/SalonBench.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/media/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace {

std::filesystem::path g_Content;

void BM_PaintVideoTexture(benchmark::State& state) {
    const int every = static_cast<int>(state.range(0));
    Engine::Runtime rt;
    rt.AddSystem<Engine::UISystem>(rt, Engine::Vector2{1280, 720});
    auto& canvas = rt.CreateGameObject("Canvas");
    canvas.AddComponent<Engine::Canvas>().m_ReferenceResolution = {1280, 720};
    auto addImage = [&](Engine::Vector2 size) -> Engine::Image& {
        auto& g = rt.CreateGameObject("Image", &canvas);
        auto& r = Engine::RectTransform::Require(g);
        r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r.m_SizeDelta = size;
        return g.AddComponent<Engine::Image>();
    };
    addImage({1280, 720}).m_Color = Engine::Color::FromBytes(40, 40, 60);
    auto texture = std::make_shared<Engine::RenderTexture>(1280, 720);
    auto pixels = texture->WritablePixels();
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    texture->MarkWritten();
    addImage({640, 360}).m_Texture = texture;
    rt.Step();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        Salon::Desktop::FramePainter painter(renderer, surface);
        int frame = 0;
        for (auto _ : state) {
            if (every > 0 && frame % every == 0) texture->MarkWritten();
            painter.Paint(rt, Salon::Desktop::FrameSnapshot::Capture(rt), {1280, 720});
            ++frame;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_PaintVideoTexture)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return SalonBench::Main(argc, argv, g_Content); }
