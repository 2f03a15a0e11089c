/*
 * Checks the pixel layout of decoded textures and the version counter of RenderTexture. Pixels are
 * 32-bit ARGB values in rows from the top, and the counter is how a user of the texture learns
 * that its content changed.
 */
#include "engine/media/Texture.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "engine/media/RenderTexture.h"
#include "engine/services/Resources.h"

namespace {

using Engine::RenderTexture;
using Engine::Texture;

// stb may deliver the PNG in several pieces, so each call appends to the vector passed as context.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

TEST(TextureTest, DecodedPictureBecomesArgbRowsFromTheTop) {
    // 2 x 2: red, green / blue, half-transparent white.
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    std::vector<uint8_t> png;
    // The last argument is the row stride: 2 pixels of 4 bytes make 8.
    ASSERT_NE(stbi_write_png_to_func(AppendBytes, &png, 2, 2, 4, rgba, 8), 0);
    const auto texture = Texture::Decode(png, "test.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->PixelAt(0, 0), 0xFFFF0000u);
    EXPECT_EQ(texture->PixelAt(1, 0), 0xFF00FF00u);
    EXPECT_EQ(texture->PixelAt(0, 1), 0xFF0000FFu);
    // Alpha goes into the top byte, so 128 becomes 0x80, and the colour is not multiplied by it.
    EXPECT_EQ(texture->PixelAt(1, 1), 0x80FFFFFFu);

    const std::string notAPicture = "not a picture";
    EXPECT_EQ(Texture::Decode(std::span(reinterpret_cast<const uint8_t*>(notAPicture.data()), notAPicture.size()), "bad.png"), nullptr);
    EXPECT_EQ(Texture::FromPicture(Engine::Picture{}), nullptr);
}

TEST(TextureTest, EveryWriteMovesTheVersionAndOnlyWrites) {
    RenderTexture target(3, 2);
    // A new target starts out opaque black.
    EXPECT_EQ(target.PixelAt(2, 1), 0xFF000000u);
    uint64_t seen = target.Version();
    // Each call also stores the current version, so it reports only changes since the previous
    // call.
    const auto moved = [&] {
        const bool changed = target.Version() != seen;
        seen = target.Version();
        return changed;
    };
    target.Clear(0xFF112233u);
    EXPECT_TRUE(moved());
    EXPECT_EQ(target.PixelAt(1, 1), 0xFF112233u);
    // Index 5 is row 1 times width 3 plus column 2, the pixel read back below at (2, 1).
    target.WritablePixels()[5] = 0xFFABCDEFu;
    EXPECT_FALSE(moved());  // not finished yet: drawers keep the old frame
    target.MarkWritten();
    EXPECT_TRUE(moved());
    EXPECT_EQ(target.PixelAt(2, 1), 0xFFABCDEFu);
    // Resizing to the current size is not a write.
    target.Resize(3, 2);
    EXPECT_FALSE(moved());
    target.Resize(4, 1);
    EXPECT_TRUE(moved());
    EXPECT_EQ(target.Pixels().size(), 4u);
    // A 2 x 2 picture needs four pixels and gets three, so it is refused and the version stays.
    EXPECT_FALSE(target.SetPixels(2, 2, {1, 2, 3}));
    EXPECT_FALSE(moved());
    EXPECT_TRUE(target.SetPixels(1, 3, {1, 2, 3}));
    EXPECT_TRUE(moved());
    EXPECT_EQ(target.Height(), 3);
}

}  // namespace
