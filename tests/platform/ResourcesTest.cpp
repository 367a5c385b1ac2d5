/*
 * Looks resources up under a root folder by relative path, usually without extension, and reads
 * them as text, bytes, image or clip handles. The fixture fills a temporary folder and makes it
 * the root before each test; the root is static state, so TearDown resets it for whatever test
 * runs next.
 */
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include "support/TempDirectory.h"

using namespace Platform;

namespace {
class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(dir.path());
        // Shares its stem with the .json below: a bare "songs/abc" must give "tiles", so the .json
        // is reached by its full name.
        dir.Write("songs/abc.bytes", "tiles");
        dir.Write("songs/abc.json", "{}");
        dir.Write("config.json", "{\"lives\":20}");
        dir.Write("store.csv", "id,name");
        dir.Write("posters/abc.png", "png");
        dir.Write("sfx/tap.wav", "wav");
        // The dot belongs to the name: ".2" must not be taken for an extension.
        dir.Write("songs/v1.2.txt", "dotted");
    }
    void TearDown() override { Resources::ResetRoot(); }
    MuvraTest::TempDirectory dir;
};
}  // namespace

TEST_F(ResourcesTest, FindsByPathWithoutExtension) {
    struct Case {
        const char* path;
        std::optional<std::string> text;
    };
    for (const Case& c :
         {Case{"songs/abc", "tiles"}, Case{"config", "{\"lives\":20}"}, Case{"store", "id,name"},
          Case{"songs/abc.json", "{}"}, Case{"songs/v1.2", "dotted"}, Case{"songs/none", {}},
          Case{"../outside", {}}, Case{"songs/../config", {}}, Case{"/etc/hostname", {}}}) {
        EXPECT_EQ(Resources::LoadText(c.path), c.text) << c.path;
    }
    // With a real file there, a miss shows the path is refused, not merely that nothing was found.
    dir.Write("../outside.txt", "secret");
    EXPECT_FALSE(Resources::LoadText("../outside"));
}

TEST_F(ResourcesTest, BytesImagesAndClips) {
    auto bytes = Resources::LoadBytes("songs/abc");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "tiles");
    ImageHandle poster = Resources::LoadImage("posters/abc");
    EXPECT_TRUE(poster.valid());
    EXPECT_EQ(poster.file, dir.path() / "posters/abc.png");
    EXPECT_FALSE(Resources::LoadImage("songs/abc").valid());
    AudioClipHandle tap = Resources::LoadAudioClip("sfx/tap");
    EXPECT_EQ(tap.path, "sfx/tap");
    EXPECT_EQ(tap.file, dir.path() / "sfx/tap.wav");
    EXPECT_TRUE(Resources::Exists("sfx/tap"));
    EXPECT_FALSE(Resources::Exists("sfx/miss"));
}
