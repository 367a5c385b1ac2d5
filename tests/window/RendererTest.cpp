// What the software renderer draws: looks painted in code, sprites placed by the camera, tinted,
// faded, turned and nine-sliced. Pictures go to the build's screens/ folder for a person to look at.
#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>
#include <string>

#include "backends/sdl/png/PngFile.h"
#include "backends/sdl/render/FontBook.h"
#include "backends/sdl/render/Looks.h"
#include "backends/sdl/render/Offscreen.h"
#include "backends/sdl/render/Palette.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

using namespace Platform;

namespace {

const std::string kScreens = std::string(MUVRA_BINARY_DIR) + "/screens/";

// The board's camera: 1969.8 world units high, so a 9:16 view is 1108 wide.
Camera& AddFieldCamera(World& world, Color background = Palette::BOARD_TOP) {
    auto& cam = world.CreateObject("fieldCamera").AddComponent<Camera>();
    // orthographicSize is half the visible height, so 984.9 units lie above the camera's centre
    // and 984.9 below it.
    cam.orthographicSize = 1969.8f / 2;
    cam.backgroundColor = background;
    return cam;
}

// The look's name also names the object. The returned reference lets a test set tint, pivot or
// turn before it renders.
SpriteRenderer& AddSprite(World& world, const std::string& look, Vector3 at, Vector2 size, int order = 0) {
    auto& obj = world.CreateObject(look);
    obj.transform().SetPosition(at);
    auto& s = obj.AddComponent<SpriteRenderer>(Sprite(look), size);
    s.sortingOrder = order;
    return s;
}

// The weights add up to 1, so black gives 0 and white gives 1. Alpha plays no part.
float Luma(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

class Renderer : public MuvraTest::HeadlessTest {
protected:
    Offscreen screen{540, 960};
    // Screen pixel (top-left origin) of a world point through the field camera at the origin.
    static SDL_Point PixelAt(Vector2 world) {
        // Pixels per world unit, about 0.487. World (-272, 300) becomes pixel (137, 333): 270 -
        // 132.6 and 480 - 146.2, both cut to whole numbers. 270 and 480 are half of the screen's
        // size above, so these numbers change together.
        const float k = 960 / 1969.8f;
        return {static_cast<int>(270 + world.x * k), static_cast<int>(480 - world.y * k)};
    }
    // Reads the picture as last rendered, so Render has to come first.
    Color At(Vector2 world) {
        SDL_Point p = PixelAt(world);
        return screen.Pixel(p.x, p.y);
    }
};

TEST_F(Renderer, EveryLookIsPaintedAndTheKeyLooksHaveTheirColours) {
    AddFieldCamera(world(), Color::FromRGB(0x9aa6c0));
    auto names = Looks::Names();
    // Seven a row, seven rows: every look on the 1108 × 1970 view.
    const int perRow = 7;
    ASSERT_LE(names.size(), 49u) << "more looks than the sheet holds";
    for (size_t i = 0; i < names.size(); ++i) {
        float x = -456 + (i % perRow) * 152.0f, y = 820 - (i / perRow) * 280.0f;
        AddSprite(world(), names[i], {x, y, 0}, {136, 240});
    }
    screen.Render(world());
    ASSERT_TRUE(screen.SavePng(kScreens + "looks.png"));

    auto centreOf = [&](const std::string& name) {
        size_t i = std::find(names.begin(), names.end(), name) - names.begin();
        return At({-456 + (i % perRow) * 152.0f, 820 - (i / perRow) * 280.0f});
    };
    Color ink = centreOf("tile_black");
    EXPECT_LT(Luma(ink), 0.15f);
    Color red = centreOf("wrong_marker");
    EXPECT_GT(red.r, 0.7f);
    EXPECT_LT(red.g, 0.4f);
    Color start = centreOf("tile_start");
    EXPECT_GT(start.b, 0.7f);
    EXPECT_LT(start.r, 0.6f);
    Color star = centreOf("star");
    EXPECT_GT(star.r, 0.8f);
    EXPECT_GT(star.g, 0.5f);
    EXPECT_LT(star.b, 0.5f);
}

// The board asks for one background per step of a run: each is painted (no plain box) and each is a
// colour of its own, pale like the first.
TEST_F(Renderer, TheBoardsFiveBackgroundsArePaintedPaleAndEachItsOwnColour) {
    AddFieldCamera(world(), Color::black());
    const auto names = Looks::Names();
    std::vector<Color> colours;
    for (int i = 0; i < 5; ++i) {
        const std::string name = i == 0 ? "board_background" : "board_background_" + std::to_string(i);
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " is not painted";
        AddSprite(world(), name, {-440.0f + 220 * i, 0, 0}, {200, 800});
    }
    screen.Render(world());
    for (int i = 0; i < 5; ++i) {
        Color c = At({-440.0f + 220 * i, -300});
        EXPECT_GT(Luma(c), 0.75f) << "background " << i << " is not pale";
        for (const Color& other : colours)
            EXPECT_GT(std::fabs(c.r - other.r) + std::fabs(c.g - other.g) + std::fabs(c.b - other.b), 0.05f)
                << "background " << i << " repeats another";
        colours.push_back(c);
    }
}

TEST_F(Renderer, SpritesLandWhereTheCameraSeesThemWithTintAlphaAndTurn) {
    AddFieldCamera(world());
    AddSprite(world(), "tile_black", {-272, 0, 0}, {272, 480});
    auto& faded = AddSprite(world(), "white", {272, 0, 0}, {272, 480});
    faded.color = Color(1, 0, 0, 0.5f);
    // A bar turned a quarter round stands upright.
    auto& bar = AddSprite(world(), "white", {0, -700, 0}, {600, 40});
    bar.color = Palette::TEXT_DARK;
    // The 600 by 40 bar now reaches 300 units up and down from y = -700 but only 20 to each side.
    bar.transform().SetLocalRotation(90);
    screen.Render(world());
    screen.SavePng(kScreens + "sprites.png");

    EXPECT_LT(Luma(At({-272, 0})), 0.2f);
    EXPECT_GT(Luma(At({-272, 300})), 0.8f);  // above the tile: the board shows
    Color half = At({272, 0});
    // Alpha 0.5 takes half of the red sprite and half of the board behind it: red is (1 + board) /
    // 2, while green, 0 in the tint, is half the board's.
    EXPECT_NEAR(half.r, (1 + Palette::BOARD_TOP.r) / 2, 0.03f);
    EXPECT_NEAR(half.g, Palette::BOARD_TOP.g / 2, 0.03f);
    // 250 units up is on the turned bar and off an unturned one; 250 to the side, checked next, is
    // the reverse.
    EXPECT_LT(Luma(At({0, -700 + 250})), 0.2f);
    EXPECT_GT(Luma(At({250, -700})), 0.8f);
}

TEST_F(Renderer, ALongTileKeepsItsCornersRoundAtAnyHeight) {
    AddFieldCamera(world());
    auto& tall = AddSprite(world(), "tile_long_body", {0, 0, 0}, {272, 1440});
    // With the pivot in the middle the tile spans -136 to 136 and -720 to 720, which the corner
    // sums below count on.
    tall.pivot = {0.5f, 0.5f};
    screen.Render(world());
    screen.SavePng(kScreens + "long_tile.png");
    // The very corner is board, a little way in along the diagonal is ink, just as for one row.
    EXPECT_GT(Luma(At({-136 + 4, 720 - 4})), 0.8f);
    EXPECT_LT(Luma(At({-136 + 40, 720 - 40})), 0.25f);
    EXPECT_LT(Luma(At({-136 + 40, 0})), 0.25f);
}

}  // namespace

namespace {

TEST_F(Renderer, PicturesAmongTheResourcesAreLooksByTheirPath) {
    MuvraTest::TempDirectory assets;
    std::filesystem::create_directories(assets.path() / "posters");
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    // ARGB: opaque, red 0xe0 is about 0.88 and green 0x20 about 0.13, on either side of the limits
    // checked below.
    SDL_FillRect(red, nullptr, 0xffe02020);
    ASSERT_TRUE(Platform::SavePngSurface(red, (assets.path() / "posters" / "song.png").string()));
    SDL_FreeSurface(red);
    Resources::SetRoot(assets.path());
    AddFieldCamera(world());
    AddSprite(world(), "posters/song", {0, 0, 0}, {400, 400});
    screen.Render(world());
    // The root is shared by all tests, so it goes back before the checks, and the temporary folder
    // is not left as the root for later ones.
    Resources::ResetRoot();
    Color c = At({0, 0});
    EXPECT_GT(c.r, 0.8f);
    EXPECT_LT(c.g, 0.2f);
}

TEST(FontBook, JapaneseAndKoreanTextGetsAFaceThatHasTheirGlyphs) {
    FontBook fonts;
    ASSERT_TRUE(fonts.ready());
    struct Case {
        const char* text;
        // One character out of the text: U+30B9 is ス, U+C2DC is 시, U+1EAF is ắ.
        Uint32 codePoint;
    } cases[] = {{"スタート", 0x30b9}, {"시작", 0xc2dc}, {"Bắt đầu", 0x1eaf}, {"Start", 'S'}};
    for (const Case& c : cases) {
        TTF_Font* face = fonts.Get("Bold", 32, c.text);
        ASSERT_NE(face, nullptr) << c.text;
        EXPECT_TRUE(TTF_GlyphIsProvided32(face, c.codePoint)) << c.text;
        SDL_Surface* s = fonts.RenderText(c.text, "Bold", 32);
        ASSERT_NE(s, nullptr) << c.text;
        EXPECT_GT(s->w, 20) << c.text;
        SDL_FreeSurface(s);
    }
    // Accented Vietnamese is outside ASCII too, yet must not count as CJK.
    EXPECT_FALSE(FontBook::NeedsCjk("Bắt đầu"));
    EXPECT_TRUE(FontBook::NeedsCjk("スタート"));
}

}  // namespace
