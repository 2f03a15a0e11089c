/*
 * Renders a fresh Arabic session into a memory surface and checks two privacy popup labels pixel
 * by pixel, then closes the popup through desktop input. The fixture starts the session, lets it
 * run ten frames and paints a single frame; the pixel checks read that frame and nothing repaints
 * it. For a label, the rect on the surface becomes a coverage map, which is compared with maps
 * drawn glyph by glyph from the same faces. UI rects measure y from the bottom while the surface
 * and the pointer measure it from the top, so both sides convert with the screen height.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/PrivacyPopupDialog.h"
#include "app/desktop/DesktopInput.h"
#include "app/desktop/FramePainter.h"
#include "app/desktop/FrameSnapshot.h"
#include "app/desktop/Session.h"
#include "tests/app/FreshSession.h"
#include "app/desktop/TtfFontMetrics.h"
#include "core/TextUtilityUnicode.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "platform/PrivacyPopup.h"
#include "tests/app/GlyphReference.h"

namespace {

using Salon::PrivacyPopupDialog;
using Vestra::TextUtilityUnicode::DecodeUtf8;
using Vestra::TextUtilityUnicode::EncodeUtf8;
// One size serves the session, the surface, the painter and the pointer calls; the y conversions
// below hold only while these agree.
constexpr int kW = 1280, kH = 720;

// The popup's title and privacy link ("pp_popup_title" "إشعار مهم", "pp_privacy_policy_button_label"
// "سياسة الخصوصية") as the player reads them, left to right: shaped forms in
// visual order.
const std::u32string kTitle = {0xFEE2, 0xFEEC, 0xFEE3, 0x20, 0xFEAD, 0xFE8E, 0xFECC, 0xFEB7, 0xFE87};
const std::u32string kPolicy = {0xFE94, 0xFEF4, 0xFEBB, 0xFEEE, 0xFEBC, 0xFEA8, 0xFEDF, 0xFE8D,
                                0x20,   0xFE94, 0xFEB3, 0xFE8E, 0xFEF4, 0xFEB3};

// The base letter of each of the forms above: the text unshaped.
char32_t BaseLetter(char32_t form) {
    // Several forms share a letter: 0xFEE2 and 0xFEE3 both give 0x645, so mapping a string through
    // this table loses how its letters join but keeps their number and order.
    static const std::map<char32_t, char32_t> kBase = {
        {0xFEE2, 0x645}, {0xFEEC, 0x647}, {0xFEE3, 0x645}, {0xFEAD, 0x631}, {0xFECC, 0x639}, {0xFEB7, 0x634},
        {0xFE87, 0x625}, {0xFEF4, 0x64A}, {0xFE94, 0x629}, {0xFEBB, 0x635}, {0xFEEE, 0x648}, {0xFEBC, 0x635},
        {0xFEA8, 0x62E}, {0xFEDF, 0x644}, {0xFE8D, 0x627}, {0xFEB3, 0x633}, {0xFE8E, 0x627}};
    auto it = kBase.find(form);
    // A character without an entry, such as the space 0x20, comes back unchanged.
    return it == kBase.end() ? form : it->second;
}

// A fresh game in Arabic, drawn as the window draws it.
class ArabicScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        m_Options.language = "Arabic";
        std::string error;
        m_Runtime = Fixtures::StartFreshSession(m_Options, "arabic-shot", {kW, kH}, error);
        ASSERT_TRUE(m_Runtime) << error;
        m_Input.NoteScreen(*m_Runtime, {kW, kH});
        m_Runtime->RunFrames(10);
        m_Painter = std::make_unique<Salon::Desktop::FramePainter>(m_Renderer, m_Surface);
        m_Painter->Paint(*m_Runtime, Salon::Desktop::FrameSnapshot::Capture(*m_Runtime), {kW, kH});
        // SDL may hold draw commands in a queue; presenting flushes them, so the surface has the
        // frame's pixels before a test reads it.
        SDL_RenderPresent(m_Renderer);
    }
    void TearDown() override {
        // Teardown goes from user to used: the painter draws through the renderer and the renderer
        // draws into the surface. The runtime goes before its data is removed from disk.
        m_Painter.reset();
        SDL_DestroyRenderer(m_Renderer);
        SDL_FreeSurface(m_Surface);
        m_Runtime.reset();
        Fixtures::RemoveSessionData(m_Options);
    }

    Engine::Color Pixel(int x, int y) const {
        // Pitch counts bytes and may exceed width times 4, so the row offset is added to a byte
        // pointer before the cast to 32-bit pixels.
        const uint32_t v = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(m_Surface->pixels) + y * m_Surface->pitch + x * 4);
        // ARGB8888 keeps red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFF336699
        // gives 0x33, 0x66, 0x99. The casts drop the higher bits, alpha included.
        return Engine::Color::FromBytes(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
    }
    // How far each pixel of the label's rect went from the colour behind it towards its ink.
    SalonTest::Coverage OnScreen(const Engine::Text& text, Engine::Color behind) const {
        const Engine::UIRect r = text.GetGameObject().GetComponent<Engine::RectTransform>()->GetWorldRect();
        // Turns the rect's bottom-based y into a top row: y 500 with height 40 on a 720 screen
        // starts at row 180.
        const int left = static_cast<int>(r.x), top = static_cast<int>(kH - r.y - r.height);
        SalonTest::Coverage out(static_cast<int>(r.width), static_cast<int>(r.height));
        const Engine::Color ink = text.m_Color;
        // Squared distance between the two colours, used as a divisor below, so the ink must
        // differ from the background.
        const float dr = ink.r - behind.r, dg = ink.g - behind.g, db = ink.b - behind.b, span = dr * dr + dg * dg + db * db;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const Engine::Color p = Pixel(left + x, top + y);
                // Projects the pixel onto the line from background to ink, which works for any
                // pair of distinct colours. Black ink on white with a mid-grey pixel: each channel
                // adds 0.5, the sum 1.5 over a span of 3 gives 0.5, stored as 127.
                const float k = ((p.r - behind.r) * dr + (p.g - behind.g) * dg + (p.b - behind.b) * db) / span;
                // Clamping comes before the cast, since a colour beyond either end of the line
                // would not fit a byte.
                out.Ref(x, y) = static_cast<uint8_t>(std::clamp(k, 0.f, 1.f) * 255);
            }
        return out;
    }
    // Screen pixels per canvas unit where the text is drawn.
    float CanvasScale(const Engine::Text& text) {
        // The draw list is matched by the address of the text, so the scale found is the one this
        // very label is drawn with.
        for (const Engine::UIDrawItem& item : m_Runtime->GetSystem<Engine::UISystem>()->DrawList())
            if (item.graphic == &text) return item.scale.y;
        // A non-fatal failure is needed because this function returns a value; the 1 lets the
        // caller finish its comparison.
        ADD_FAILURE() << "the text is not drawn";
        return 1;
    }
    Engine::Text& TextOf(const std::string& name) {
        Engine::GameObject* g = m_Runtime->Find(name);
        EXPECT_TRUE(g) << name;
        return *g->GetComponent<Engine::Text>();
    }

    Salon::Options m_Options;
    std::unique_ptr<Engine::Runtime> m_Runtime;
    Salon::Desktop::DesktopInput m_Input;
    // Members initialise in declaration order, so the surface has to stay above the renderer that
    // is created on it.
    SDL_Surface* m_Surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* m_Renderer = SDL_CreateSoftwareRenderer(m_Surface);
    std::unique_ptr<Salon::Desktop::FramePainter> m_Painter;
};

TEST_F(ArabicScreenshotTest, ThePrivacyPopupReadsAsItsShapedLettersDrawnOneByOneAndItsButtonClosesIt) {
    ASSERT_TRUE(m_Runtime->GetSystem<Platform::PrivacyPopup>()->Current()) << "a fresh game asks first";
    auto faces = Salon::Desktop::TtfFontMetrics::FacesOf(*m_Runtime);
    ASSERT_TRUE(faces) << "a drawing run measures on the faces it draws with";
    const struct {
        std::string object, background;
        std::u32string visual;
    } cases[] = {
        {PrivacyPopupDialog::TITLE, "PrivacyPopupPanel", kTitle},
        {std::string(PrivacyPopupDialog::PRIVACY_POLICY_BUTTON) + "Label", PrivacyPopupDialog::PRIVACY_POLICY_BUTTON, kPolicy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        const Engine::Text& text = TextOf(c.object);
        ASSERT_TRUE(text.m_Fitted) << "laid out by its label";
        std::u32string shown = DecodeUtf8(text.m_Text);
        // Right-to-left marks have no glyph to compare, so they are dropped before the text is
        // matched with the expected forms.
        std::erase(shown, U'\u200F');
        EXPECT_EQ(EncodeUtf8(shown), EncodeUtf8(c.visual));
        // The image's colour is taken as the backdrop of the whole label, which assumes a flat
        // fill behind it.
        const Engine::Color behind = m_Runtime->Find(c.background)->GetComponent<Engine::Image>()->m_Color;
        const SalonTest::Coverage screen = OnScreen(text, behind);
        // The reference must be drawn at the size on screen: font size 40 with font scale 0.9 and
        // canvas scale 0.7 is 25.2, rounded to 25 pixels.
        const int px = static_cast<int>(std::lround(static_cast<float>(text.m_FontSize) * text.m_FontScale * CanvasScale(text)));
        std::u32string unshaped = c.visual;
        std::transform(unshaped.begin(), unshaped.end(), unshaped.begin(), BaseLetter);
        // Reversing the visual order gives the reading order, with the shaped forms kept; this is
        // the picture of text that was shaped but not reordered.
        const std::u32string logical(c.visual.rbegin(), c.visual.rend());
        auto reference = [&](const std::u32string& s) { return SalonTest::DrawByGlyph(*faces, text.m_Font, s, px, text.m_Bold); };
        // The right drawing must nearly match, while the two typical mistakes, unjoined letters
        // and reversed order, must be clearly apart. Without the lower bounds, a comparison that
        // accepts everything would pass.
        EXPECT_LT(SalonTest::Difference(screen, reference(c.visual)), 0.05);
        EXPECT_GT(SalonTest::Difference(screen, reference(unshaped)), 0.3);
        EXPECT_GT(SalonTest::Difference(screen, reference(logical)), 0.3);
    }

    const Engine::Vector2 p = m_Runtime->Find(PrivacyPopupDialog::ACKNOWLEDGE_BUTTON)->GetComponent<Engine::RectTransform>()->GetWorldRect().Center();
    // The pointer takes y from the top, so a button centre at 200 is pressed at 520.
    m_Input.PointerDown(*m_Runtime, 0, {p.x, kH - p.y}, {kW, kH});
    // A step between down and up lets the game see the press before the release.
    m_Runtime->Step();
    m_Input.PointerUp(*m_Runtime, 0, {p.x, kH - p.y}, {kW, kH});
    m_Runtime->RunFrames(3);
    EXPECT_FALSE(m_Runtime->GetSystem<Platform::PrivacyPopup>()->Current());
    // Checked besides the service's state: the dialog's object must have left the scene too.
    EXPECT_FALSE(m_Runtime->Find(PrivacyPopupDialog::OBJECT_NAME));
}

}  // namespace
