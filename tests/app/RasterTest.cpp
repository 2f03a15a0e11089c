/*
 * Checks which pixels a filled triangle covers, using alpha blending as a counter. A Picture owns
 * a pixel buffer with a Raster attached to it; the tests draw half-transparent white over black,
 * and Layers turns the blended colour back into a paint count. One test demands a single layer
 * across a whole mesh, the other compares the covered area of single triangles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/desktop/Raster.h"

namespace {

using Engine::Vector2;
using Salon::Desktop::Raster;

constexpr uint32_t kBlack = 0xFF000000u;

struct Picture {
    int width, height;
    std::vector<uint32_t> pixels;
    Raster raster;
    // Rows lie pitchPixels apart, and Attach takes that pitch in bytes, hence the 4. The marker
    // value survives in the padding beyond the width unless something writes there. The vector
    // must keep its size once attached, as the raster draws into its memory.
    Picture(int w, int h, int pitchPixels) : width(w), height(h), pixels(static_cast<size_t>(pitchPixels) * h, 0xDEADBEEFu) {
        raster.Attach(pixels.data(), w, h, pitchPixels * 4);
        raster.FillRows(0, h, kBlack);
    }
    // Size divided by height gives back the row pitch, 101 rather than 97 for the padded picture.
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * (pixels.size() / height) + x]; }
};

// Half-transparent white over black: a pixel covered once reads 0x80, twice 0xC0, never 0.
int Layers(uint32_t argb) {
    // One channel is enough, since white over black keeps red, green and blue equal. The limit
    // 0xA0 lies between one layer (0x80) and two (0xC0); more layers also read as 2.
    const uint32_t g = (argb >> 8) & 0xFF;
    return g == 0 ? 0 : g < 0xA0 ? 1 : 2;
}

TEST(RasterTest, FacesSharingEdgesCoverEveryPixelExactlyOnce) {
    // A grid of quads with jittered corners, each split in two, reaching past the picture's
    // edges: the shared edges fall at every angle and through pixel centres.
    Picture picture(97, 61, 101);
    constexpr int kCells = 9;
    // Depends on i and j alone, so neighbouring cells get identical shared corners. The grid spans
    // about -10 to 111 across and -8 to 73 down, past the picture on all sides even with the
    // jitter.
    auto corner = [](int i, int j) {
        const float jitterX = static_cast<float>((i * 7 + j * 13) % 5) * 0.37f - 0.6f;
        const float jitterY = static_cast<float>((i * 11 + j * 3) % 7) * 0.29f - 0.8f;
        return Vector2{-10.f + static_cast<float>(i) * 13.5f + jitterX, -8.f + static_cast<float>(j) * 9.f + jitterY};
    };
    const uint32_t halfWhite = Raster::Pack(255, 255, 255, 128);
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
            const Vector2 a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1), d = corner(i, j + 1);
            const bool flip = (i + j) % 2 == 0;  // both diagonals
            picture.raster.Triangle(a, b, flip ? c : d, halfWhite);
            picture.raster.Triangle(flip ? a : b, c, d, halfWhite);
        }
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) ASSERT_EQ(Layers(picture.At(x, y)), 1) << "pixel " << x << "," << y;
    // Nothing is written past a row's end into the padding.
    for (int y = 0; y < picture.height; ++y) EXPECT_EQ(picture.pixels[static_cast<size_t>(y) * 101 + 99], 0xDEADBEEFu);
}

TEST(RasterTest, PixelCentresDecideCoverageAndDegenerateFacesDrawNothing) {
    struct Case {
        const char* name;
        Vector2 a, b, c;
        int covered;
    };
    // The first case holds centres of pixels 1 to 4 with x >= y: 4 + 3 + 2 + 1 = 10, diagonal
    // included. The sliver spans x 2.6 to 2.9 and so misses the centres at 2.5 and 3.5.
    const Case cases[] = {
        {"a 4x4 square's lower half", {1, 1}, {5, 1}, {5, 5}, 10},   // the diagonal's centres go to one side only
        {"a sliver between centres", {2.6f, 0}, {2.9f, 0}, {2.9f, 8}, 0},
        {"a line", {0, 0}, {4, 4}, {8, 8}, 0},
        {"a point", {3, 3}, {3, 3}, {3, 3}, 0},
        {"far outside", {-500, -500}, {-400, -500}, {-400, -400}, 0},
        {"NaN corner", {0, 0}, {std::nanf(""), 4}, {8, 8}, 0},
        {"huge, clipped to the picture", {-1e6f, -1e6f}, {1e6f, -1e6f}, {0, 1e6f}, 16 * 16},
    };
    for (const Case& c : cases) {
        Picture picture(16, 16, 16);
        picture.raster.Triangle(c.a, c.b, c.c, Raster::Pack(255, 255, 255, 128));
        int covered = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int layers = Layers(picture.At(x, y));
                // With no pixel painted twice, the sum of layers is the number of covered pixels.
                ASSERT_LE(layers, 1) << c.name;
                covered += layers;
            }
        EXPECT_EQ(covered, c.covered) << c.name;
    }
}

}  // namespace
