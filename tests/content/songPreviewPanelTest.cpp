/*
 * Checks how a song's record becomes the preview panel's texts and poster, with a scripted
 * downloader in place of the network. setUpPanel() fills the labels at once, while the poster
 * waits until the test calls downloader.Answer(), so a test can look at the panel, or destroy it,
 * between request and reply. The fixture owns the downloader and the poster store; the panel is
 * only given a pointer to the store.
 */
#include <gtest/gtest.h>

#include "content/audio/songPreviewPanel.h"
#include "support/HeadlessFixture.h"
#include "support/ScriptedPosterDownloader.h"

using namespace Vantu::Keyfall;

namespace {

class songPreviewPanelTest : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override {
        posters.SetDownloader(&downloader);
        posters.SetContentBaseUrl("http://127.0.0.1:8080/");
        auto& root = world().CreateObject("songPreviewPanel");
        panel = &root.AddComponent<songPreviewPanel>();
        panel->posters = &posters;
        panel->lbSongName = &root.AddChild("lbSongName").AddComponent<Platform::Label>();
        panel->lbMovieName = &root.AddChild("lbMovieName").AddComponent<Platform::Label>();
        panel->lbOther = &root.AddChild("lbOther").AddComponent<Platform::Label>();
        panel->lbSingers = &root.AddChild("lbSingers").AddComponent<Platform::Label>();
        // A known text, so that a test can tell that setUpPanel() leaves this label alone.
        panel->lbSingers->SetText("as built");
        panel->posterImage = &root.AddChild("posterImage").AddComponent<Platform::Image>();
        panel->anim = &root.AddComponent<Platform::Animator>();
        panel->anim->AddState("Hidden").AddState("Shown");
    }
    static LevelDataModel Level(std::string lyricist, std::string actors, std::string genre) {
        LevelDataModel level;
        level.songData.name = "Canon in D";
        level.songData.author = "Pachelbel";
        level.songData.posterURL = "canon";
        level.songData.lyricist = std::move(lyricist);
        level.songData.Actors = std::move(actors);
        level.songData.Genre = std::move(genre);
        return level;
    }

    // Declared before posters, which is given its address: members are destroyed in reverse order,
    // so the downloader outlives the store.
    MuvraTest::ScriptedPosterDownloader downloader;
    PostersContainer posters;
    songPreviewPanel* panel = nullptr;
};

}  // namespace

TEST_F(songPreviewPanelTest, FillsTitleAndCreditsAndShowsThePosterWhenItArrives) {
    // The key has to equal the address the store builds: the base address, then posters/, then the
    // record's posterURL "canon" and .png.
    downloader.files["http://127.0.0.1:8080/posters/canon.png"] = MuvraTest::Png(300, 300);
    panel->setUpPanel(Level("none", "strings", "Classical"));
    EXPECT_EQ(panel->lbSongName->text, "Canon in D");
    EXPECT_EQ(panel->lbMovieName->text, "Pachelbel");
    EXPECT_EQ(panel->lbOther->text, "none, strings, Classical");
    EXPECT_EQ(panel->lbSingers->text, "as built");
    // The request is still open here, so the image has to be empty until Answer() delivers the
    // file.
    EXPECT_TRUE(panel->posterImage->sprite.empty());
    downloader.Answer();
    EXPECT_EQ(panel->posterImage->sprite, posters.Find("canon")->sprite);
}

TEST_F(songPreviewPanelTest, EmptyCreditsKeepTheirSeparators) {
    panel->setUpPanel(Level("", "", ""));
    // Lyricist, actors and genre are joined with a comma and a space; three empty parts leave just
    // the two separators.
    EXPECT_EQ(panel->lbOther->text, ", , ");
}

TEST_F(songPreviewPanelTest, PosterArrivingAfterThePanelIsGoneTouchesNothing) {
    downloader.files["http://127.0.0.1:8080/posters/canon.png"] = MuvraTest::Png(300, 300);
    panel->setUpPanel(Level("", "", ""));
    // Removes the panel while its poster request is open, so the reply finds no image to write to.
    world().DestroyImmediate(world().Find("songPreviewPanel"));
    downloader.Answer();
    EXPECT_EQ(posters.Count(), 1u);  // kept in memory for the next panel all the same
}

TEST_F(songPreviewPanelTest, ToggleSetsTheAnimatorsActiveFlag) {
    panel->TogglePanel(true);
    EXPECT_TRUE(panel->anim->GetBool("isActive"));
    panel->TogglePanel(false);
    EXPECT_FALSE(panel->anim->GetBool("isActive"));
}
