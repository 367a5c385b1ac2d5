// The toolkit as the software renderer draws it: pictures made from PNG bytes at run time, rounded
// boxes tinted by their image's colour, and labels measured by the real faces so that what the
// layout fits is what is drawn.
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>

#include <string>
#include <vector>

#include "backends/sdl/png/PngImageDecoder.h"
#include "backends/sdl/render/FontBook.h"
#include "backends/sdl/render/Offscreen.h"
#include "content/posters/PostersContainer.h"
#include "platform/render/Camera.h"
#include "platform/render/Palette.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RuntimePictures.h"
#include "platform/ui/UICanvas.h"
#include "support/HeadlessFixture.h"
#include "support/ScriptedPosterDownloader.h"

using namespace Platform;

namespace {

constexpr int kW = 540, kH = 960;  // half the reference: one canvas unit is half a pixel

// The bytes of a PNG of `w` × `h` in one colour, as a download would hand them over.
std::vector<uint8_t> SolidPng(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), {r, g, b, 255});
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<uint8_t> bytes(size);
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
    bytes.resize(size);
    return bytes;
}

class UiRender : public testing::Test {
protected:
    HeadlessHost host{kW, kH};
    Offscreen screen{kW, kH};
    RectTransform* root = nullptr;

    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        auto& cam = host.world().CreateObject("background").AddComponent<Camera>();
        cam.backgroundColor = Palette::BOARD_TOP;
        cam.cullingMask = 0;  // only the background: the UI camera draws the canvas
        root = &UICanvas::Create(host.world(), "screen");
    }
    void Draw() {
        host.Step();
        screen.Render(host.world());
    }
    // The screen pixel of a canvas point.
    Color At(float x, float y) const {
        return screen.Pixel(static_cast<int>(kW / 2 + x / 2), static_cast<int>(kH / 2 - y / 2));
    }
};

TEST_F(UiRender, DrawsAPosterMadeFromPngBytesAndItsReplacement) {
    RuntimePictures& pictures = host.world().Service<RuntimePictures>();
    screen.Render(host.world());  // the renderer lends the World its decoder
    ASSERT_TRUE(pictures.AddEncoded("poster/song_1", SolidPng(8, 8, 255, 0, 0)));
    EXPECT_EQ(pictures.Find("poster/song_1")->picture.width, 8);
    root->Child("poster").Size(400, 400).With<Image>(Look{"poster/song_1", Color::white()});
    Draw();
    EXPECT_GT(At(0, 0).r, 0.95f);
    EXPECT_LT(At(0, 0).g, 0.05f);
    // A new download under the same name is drawn from the next frame on.
    ASSERT_TRUE(pictures.AddEncoded("poster/song_1", SolidPng(8, 8, 0, 0, 255)));
    Draw();
    EXPECT_GT(At(0, 0).b, 0.95f);
    EXPECT_LT(At(0, 0).r, 0.05f);
    // Bytes that are no picture change nothing.
    const uint8_t junk[] = {0x89, 'P', 'N', 'G', 0, 0};
    EXPECT_FALSE(pictures.AddEncoded("poster/song_1", junk));
    Draw();
    EXPECT_GT(At(0, 0).b, 0.95f);
}

// A whole PNG whose header claims another size (its checksum made right), as a hostile file would.
std::vector<uint8_t> ClaimingSize(uint32_t w, uint32_t h) {
    std::vector<uint8_t> png = SolidPng(2, 2, 0, 0, 0);
    for (int k = 0; k < 4; ++k) {
        png[16 + k] = static_cast<uint8_t>(w >> (24 - 8 * k));
        png[20 + k] = static_cast<uint8_t>(h >> (24 - 8 * k));
    }
    uint32_t crc = 0xffffffffu;  // over the chunk's type and data: bytes 12 to 28
    for (size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int b = 0; b < 8; ++b) crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    crc ^= 0xffffffffu;
    for (int k = 0; k < 4; ++k) png[29 + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
    return png;
}

struct DecodeCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool decodes;
    const char* error;  // part of the reason given when it does not
};

class PngDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(PngDecoding, ReadsWholePicturesAndRefusesTheRest) {
    DecodedPicture picture;
    std::string error;
    EXPECT_EQ(PngImageDecoder().Decode(GetParam().bytes, picture, error), GetParam().decodes) << error;
    if (GetParam().decodes) {
        EXPECT_EQ(picture.rgba.size(), static_cast<size_t>(picture.width * picture.height * 4));
        EXPECT_EQ(picture.rgba[0], 10);
        EXPECT_EQ(picture.rgba[3], 255);
    } else {
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PngDecoding,
    testing::Values(DecodeCase{"Whole", SolidPng(5, 3, 10, 20, 30), true, ""},
                    DecodeCase{"HeaderOnly", MuvraTest::Png(4, 3), false, ""},
                    DecodeCase{"ClaimsAHugePicture", ClaimingSize(100000, 100000), false, "refused"},
                    DecodeCase{"Empty", {}, false, "no bytes"},
                    DecodeCase{"NotAPicture", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, false, ""}),
    [](const testing::TestParamInfo<DecodeCase>& i) { return std::string(i.param.name); });

TEST_F(UiRender, ADownloadedPosterIsDrawnByItsLookName) {
    screen.Render(host.world());
    MuvraTest::ScriptedPosterDownloader downloader;
    Vantu::Keyfall::PostersContainer posters;
    posters.SetDownloader(&downloader);
    posters.SetContentBaseUrl("http://127.0.0.1:8080/cdn");
    downloader.files[posters.AddressOf("canon")] = SolidPng(16, 16, 0, 200, 0);
    Vantu::Keyfall::PosterImagePtr poster;
    posters.TryGetPoster(
        "canon", [&](const Vantu::Keyfall::PosterImagePtr& p) { poster = p; }, nullptr);
    downloader.Answer();
    ASSERT_NE(poster, nullptr);
    root->Child("poster").Size(300, 300).With<Image>(Look{poster->sprite.name, Color::white()});
    Draw();
    EXPECT_GT(At(0, 0).g, 0.7f);
    EXPECT_LT(At(0, 0).r, 0.05f);
}

TEST_F(UiRender, ScaledBoxesHaveNoDarkFringe) {
    // A white pill on the pale board: every pixel across its edge lies between the two colours; a
    // texel left black outside the shape would blend into a grey ring.
    root->Child("pill").Size(240, 104).With<Image>(Look{"ui_pill", Palette::PANEL});
    root->Child("card").Offset({0, -300}).Size(240, 104).With<Image>(Look{"ui_card", Palette::PANEL});
    Draw();
    auto luma = [](Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    float floor = luma(Palette::BOARD_TOP) - 0.01f;
    for (float y : {0.0f, -300.0f})
        for (float x = -130; x <= 130; x += 2) EXPECT_GE(luma(At(x, y)), floor) << "at " << x << ", " << y;
    for (float x = -100; x <= 100; x += 2) EXPECT_GE(luma(At(x, -300 + 52)), floor) << "top edge at " << x;
}

TEST_F(UiRender, RoundedPanelKeepsItsCornersAtAnySizeAndTakesItsTint) {
    root->Child("panel").Size(800, 300).With<Image>(Look{"ui_panel", Palette::BLUE});
    Draw();
    Color middle = At(0, 0);
    EXPECT_NEAR(middle.b, Palette::BLUE.b, 0.02f);
    EXPECT_NEAR(middle.r, Palette::BLUE.r, 0.02f);
    // The very corner of the box is rounded off (background shows), the edge's middle is filled.
    EXPECT_NEAR(At(-398, 148).r, Palette::BOARD_TOP.r, 0.03f);
    EXPECT_NEAR(At(-396, 0).b, Palette::BLUE.b, 0.03f);
}

TEST_F(UiRender, LabelsAreMeasuredByTheFacesTheyAreDrawnWith) {
    FontBook fonts;
    if (!fonts.Get("Bold", 32)) GTEST_SKIP() << "Noto fonts not installed";
    ASSERT_NE(FontMetrics::Installed(), nullptr);
    auto& box = root->Child("lbMessage").Size(500, 80);
    auto& label = box.gameObject().AddComponent<Label>(Font::LatinBold, 64, Palette::TEXT_DARK,
                                                       "Not enough crowns to unlock this song");
    label.minFontSize = 40;
    Draw();
    EXPECT_FALSE(label.Overflows());
    EXPECT_TRUE(label.truncated());
    // The drawn line, measured with the face the renderer uses, is inside the box.
    std::vector<std::string> lines;
    label.DrawnLines(lines);
    ASSERT_EQ(lines.size(), 1u);
    int pixels = static_cast<int>(label.drawnFontSize() / 2 / 1.36f + 0.5f);  // half-size screen
    int w = 0, h = 0;
    TTF_SizeUTF8(fonts.Get("Bold", pixels, lines[0]), lines[0].c_str(), &w, &h);
    EXPECT_LE(w, 500 / 2 + 2);
    EXPECT_GT(w, 500 / 2 * 0.7);  // and it uses the room it has
}

}  // namespace
