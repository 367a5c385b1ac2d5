/*
 * Opens the in-house advertisement as a popup scene with a model of message, picture address and
 * link, and checks what is shown, downloaded and opened. Links go to a recording opener in place
 * of the platform's, so a test can see which addresses would have been opened. A table of
 * addresses then checks the rule for pictures by itself, without a scene.
 */
#include "meta/ads/AdsPopUpController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ContinueFixture.h"
#include "backends/curl/NetworkServices.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/ContentSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/CaseName.h"

namespace MuvraTest {
namespace {

using Vantu::Keyfall::AdsPopUpController;
using Vantu::Keyfall::AdsPopUpModel;

// Keeps the addresses it is given and reports success, so no browser starts during a test.
class RecordingOpener : public Platform::UrlOpener {
public:
    std::vector<std::string> opened;

protected:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

class InHouseAd : public ContinueTest {
protected:
    void SetUp() override {
        ContinueTest::SetUp();
        opener = std::make_shared<RecordingOpener>();
        Platform::UrlOpener::Install(opener);
    }
    void TearDown() override {
        // The opener is installed for the whole process, so a fresh recorder takes the place of
        // this test's one and later code still starts no browser.
        Platform::UrlOpener::Install(std::make_shared<RecordingOpener>());
        ContinueTest::TearDown();
    }
    // Returns the first controller found in the world, or null if none was built. Close the
    // advertisement before opening the next, or the earlier one may be returned.
    AdsPopUpController* Open(Platform::SceneData data) {
        Vantu::Keyfall::SceneManager::Instance().OpenPopup(Scenes::AdsPopup, std::move(data));
        host.Step(3);
        return world().FindObjectOfType<AdsPopUpController>();
    }
    static Vantu::Keyfall::SceneManager& SceneManager() { return Vantu::Keyfall::SceneManager::Instance(); }
    std::shared_ptr<RecordingOpener> opener;
};

TEST_F(InHouseAd, ShowsTheMessageAndOpensTheLinkWhenTouched) {
    AdsPopUpController* ad = Open(AdsPopUpModel{"New songs every week!", "", "https://example.org/songs"});
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->lbMessage->text, "New songs every week!");
    EXPECT_EQ(ad->linkUrl, "https://example.org/songs");
    ASSERT_TRUE(Tap("image"));
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://example.org/songs"});
    ASSERT_TRUE(Tap("closeButton"));
    host.Step(3);
    EXPECT_EQ(stack->popupCount(), 0u);
}

TEST_F(InHouseAd, ThePictureIsDownloadedAndShownOnlyFromAnAllowedAddress) {
    // Brings the network into this world for the download, and must outlive the wait below.
    Backends::NetworkServices network{world(), false};
    const std::string picture = Platform::ContentSettings::BaseUrl() + "posters/canon_in_d.png";
    AdsPopUpController* ad = Open(AdsPopUpModel{"Canon", picture, "https://example.org/"});
    ASSERT_NE(ad, nullptr);
    // The download takes some frames, so this waits until the sprite bears the name derived from
    // the address.
    EXPECT_TRUE(host.StepUntil(
        [&] { return ad->image->sprite.name == AdsPopUpController::PictureName(picture); }, 5));
    SceneManager().CloseScene();
    host.Step(3);

    // An empty address leaves the popup's own sprite, which serves as the reference: the refused
    // address below must end with the same one.
    const Platform::Sprite placeholder = Open(AdsPopUpModel{"x", "", ""})->image->sprite;
    SceneManager().CloseScene();
    host.Step(3);
    ad = Open(AdsPopUpModel{"Elsewhere", "file:///etc/hostname", "https://example.org/"});
    host.StepSeconds(1);
    EXPECT_EQ(ad->image->sprite, placeholder);
    EXPECT_TRUE(log.Contains("The advertisement's picture address is refused"));
}

TEST_F(InHouseAd, ALinkOfAnotherKindIsNotOpened) {
    AdsPopUpController* ad = Open(AdsPopUpModel{"Hi", "", "file:///etc/passwd"});
    ASSERT_NE(ad, nullptr);
    // Called directly, so the check does not depend on the picture being touchable.
    ad->OnClickAd();
    EXPECT_TRUE(opener->opened.empty());
}

// Empty scene data leaves adsModel without a value, and a touch must cope with that and open
// nothing.
TEST_F(InHouseAd, WithoutAModelItStillOpensAndKeepsNoAddresses) {
    AdsPopUpController* ad = Open({});
    ASSERT_NE(ad, nullptr);
    EXPECT_FALSE(ad->adsModel.has_value());
    ad->OnClickAd();
    EXPECT_TRUE(opener->opened.empty());
}

struct AddressCase {
    const char* name;
    std::string url;
    bool allowed;
};
class PictureAddress : public testing::TestWithParam<AddressCase> {};

// The check is static and works on the address alone, so no world is needed. The "content server
// escaped" case begins with the right base address but climbs out of it with "..", so comparing
// the beginning is not enough.
TEST_P(PictureAddress, OnlyTheWebOrTheGamesOwnContentServer) {
    EXPECT_EQ(AdsPopUpController::IsPictureAddressAllowed(GetParam().url), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, PictureAddress,
    testing::Values(
        AddressCase{"https", "https://example.org/ad.png", true},
        AddressCase{"http", "http://example.org/ad.png", true},
        AddressCase{"content server", Platform::ContentSettings::BaseUrl() + "posters/a.png", true},
        AddressCase{"content server escaped", Platform::ContentSettings::BaseUrl() + "a/../../x.png", false},
        AddressCase{"another file", "file:///etc/passwd", false}, AddressCase{"empty", "", false},
        AddressCase{"script", "javascript:alert(1)", false}),
    NameField{});

}  // namespace
}  // namespace MuvraTest
