/*
 * Builds the object trees of three account popups and one list tile, and wires each to its
 * controller. Every builder works the same way: make the root under the given parent, add the
 * controller, lay out the parts, store those the controller needs in its public fields through
 * Bind, connect the buttons to its methods and return the root's game object. The profile, the
 * data chooser and the login tile are switched off during assembly and on again at the end, so
 * their controllers start with their references in place; the consent popup is not.
 */
#include "scenes/AccountScenes.h"

#include "core/localization/TextKeys.h"
#include "meta/account/DataChooserController.h"
#include "meta/account/FbLoginTile.h"
#include "meta/account/ProfilePopupController.h"
#include "meta/account/SocialConsentController.h"
#include "meta/navigation/PopupManager.h"
#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UICanvas.h"
#include "scenes/PopupFrame.h"

namespace Vantu::Keyfall {

using namespace Platform;
namespace P = Platform::Palette;
namespace Keys = Utils::TextKeys;

namespace {
constexpr float kM = PopupFrame::MARGIN;
constexpr float kCloseSize = 96;

constexpr float kProfileHeight = 1000;
constexpr float kAvatarSize = 200;
constexpr float kNameHeight = 76;
constexpr float kProfileDetailsTop = kM + PopupFrame::TITLE_HEIGHT + 32;  // the picture's top
// The link offer begins 328 below the picture's top: 200 of picture, 16, 76 of name, 36. It
// follows a change to either, but kProfileHeight is a plain number and must be checked by hand.
constexpr float kConnectTop = kProfileDetailsTop + kAvatarSize + 16 + kNameHeight + 36;

constexpr float kSongListPadding = 16;
constexpr float kSongRowsShown = 5;  // the bought songs the panel has room for
constexpr float kCopyTop = kM + PopupFrame::TITLE_HEIGHT + 36;
constexpr float kCopyHeight = 640;
constexpr float kCopyRowHeight = 96;
constexpr float kSongsTop = kCopyTop + kCopyHeight + 36;
constexpr float kSongsTitleHeight = 60;
// Sized so that a list of kSongRowsShown rows ends exactly kM above the panel's bottom: after
// kSongsTop come 60 for the heading, 12 of gap, 2 * 16 of padding and five rows. A sixth row would
// run into that margin, since the list grows downwards.
constexpr float kChooserHeight = kSongsTop + kSongsTitleHeight + 12 + 2 * kSongListPadding +
                                 kSongRowsShown * DataChooserController::SONG_ROW_HEIGHT + kM;

constexpr float kConsentHeight = 760;
// The header gives the tile's height as FbLoginTile::HEIGHT, so the two have to be changed
// together.
constexpr float kTileHeight = 200;

std::string Text(const char* key) {
    return TextTable::Shared().Get(key);
}

// The popup's root: full screen, its own canvas, the dim that takes the touches under it.
RectTransform& PopupRoot(RectTransform& parent, const char* name) {
    auto& root = parent.Child(name).Anchored(Anchor::Stretch).With<UICanvas>();
    PopupFrame::Dim(root);
    return root;
}

// The round button in the panel's top right corner, 28 in from both edges. It has no action of its
// own: the caller chains OnClick on the returned transform.
RectTransform& CloseButton(RectTransform& panel) {
    auto& close =
        panel.Child("closeButton").Anchored(Anchor::TopRight, {-28, -28}).Size(kCloseSize, kCloseSize);
    close.With<Button>(Look{"ui_circle", P::PANEL_SOFT, true});
    close.Child("lbClose")
        .Anchored(Anchor::Stretch)
        .With<Label>(Font::LatinBold, 64, P::TEXT_MUTED, "\u00d7")
        .Get<Label>()
        .raycastTarget = false;
    return close;
}

// A look and a number beside it, centred in a row: the reward, a copy's stars, diamonds, crowns.
RectTransform& IconAndValue(RectTransform& parent, const char* name, const char* icon, const char* valueName,
                            float top, float height, float fontSize) {
    auto& row = parent.Child(name).Anchored(Anchor::TopStretch, {0, -top}).Height(height);
    // Both parts are placed from the row's middle. With a height of 96 the look is 76.8 wide and
    // centred 52.8 to the left, so it ends 14.4 short of the middle, while the number starts 12
    // past it.
    row.Child("icon")
        .Anchored(Anchor::Center, {-height * 0.55f, 0})
        .Size(height * 0.8f, height * 0.8f)
        .With<Image>(Look{icon, Color::white(), false});
    // From the middle to the right edge, a little after the look.
    auto& value = row.Child(valueName);
    value.anchorMin = {0.5f, 0};
    value.anchorMax = {1, 1};
    value.SetOffsets({12, 0}, {0, 0});
    value.With<Label>(Font::LatinBold, fontSize, P::TEXT_DARK, "0");
    value.Get<Label>().alignment = TextAlignment::Left;
    value.Get<Label>().minFontSize = fontSize * 0.6f;
    // The number's transform is returned, not the row's, so that a Bind on the result reaches the
    // Label.
    return value;
}
}  // namespace

GameObject& AccountScenes::BuildProfilePopup(RectTransform& parent) {
    auto& root = PopupRoot(parent, "Profile");
    // Bound before the controller wakes: it takes the guest picture from dpImage when shown.
    root.gameObject().SetActive(false);
    auto& profile = root.gameObject().AddComponent<ProfilePopupController>();
    RectTransform& panel = *PopupFrame::Panel(root, kProfileHeight).panel;
    PopupFrame::Title(panel, Text(Keys::PU_PROFILE_TITLE));
    CloseButton(panel).OnClick(&profile, &ProfilePopupController::CloseScene);

    auto& picture =
        panel.Child("picture").Anchored(Anchor::Top, {0, -kProfileDetailsTop}).Size(kAvatarSize, kAvatarSize);
    picture.With<Image>(Look{"ui_circle", P::CROWN.WithAlpha(0.25f), false});
    // At 0.7 of 200 the picture is 140 square and its corners lie about 99 from the centre, just
    // inside the circle's radius of 100.
    picture.Child("dpImage")
        .Anchored(Anchor::Center)
        .Size(kAvatarSize * 0.7f, kAvatarSize * 0.7f)
        .With<Image>(Look{"crown", Color::white(), false})
        .Bind(profile.dpImage);
    auto& name = panel.Child("GuestID")
                     .Anchored(Anchor::TopStretch, {0, -(kProfileDetailsTop + kAvatarSize + 16)})
                     .Height(kNameHeight)
                     .Margins(kM, 0, kM, 0);
    name.With<Label>(Font::LatinBold, 54, P::TEXT_DARK).Bind(profile.GuestID);
    profile.GuestID->minFontSize = 34;

    // A guest is offered the link and its reward; a linked player the way out.
    auto& connect = panel.Child("FBConnectPanel").Anchored(Anchor::Stretch).Margins(0, kConnectTop, 0, 0);
    // Everything about linking hangs under this one object, so the controller can show or hide it
    // in one go. Tops inside it count from kConnectTop: the message takes 28 to 148, the reward
    // 160 to 256.
    connect.Bind(profile.FBConnectPanel);
    connect.Child("separator")
        .Anchored(Anchor::TopStretch)
        .Height(4)
        .Margins(kM, 0, kM, 0)
        .With<Image>(Look{"white", P::PANEL_SOFT, false});
    PopupFrame::Message(connect, Text(Keys::LB_CONNECT_REWARD), 28, 120);
    IconAndValue(connect, "reward", "diamond", "loginReward", 160, 96, 64).Bind(profile.loginReward);
    auto& connectRow = PopupFrame::ButtonRow(connect);
    connectRow.Margins(kM + 120, 0, kM + 120, 0);
    PopupFrame::AddButton(connectRow, "connectButton", Text(Keys::BTN_CONNECT), true)
        .OnClick(&profile, &ProfilePopupController::FBConnect);

    auto& signOutRow = PopupFrame::ButtonRow(panel);
    // This row is a child of the panel, not of FBConnectPanel, so hiding the link offer leaves it
    // in place.
    signOutRow.gameObject().SetName("signOutRow");
    signOutRow.Margins(kM + 120, 0, kM + 120, 0);
    PopupFrame::AddButton(signOutRow, "signOutBtn", Text(Keys::BTN_SIGN_OUT), false)
        .Bind(profile.signOutBtn)
        .OnClick(&profile, &ProfilePopupController::signOut);
    root.gameObject().SetActive(true);
    return root.gameObject();
}

GameObject& AccountScenes::BuildDataChooser(RectTransform& parent) {
    auto& root = PopupRoot(parent, "DataChooser");
    root.gameObject().SetActive(false);
    auto& chooser = root.gameObject().AddComponent<DataChooserController>();
    RectTransform& panel = *PopupFrame::Panel(root, kChooserHeight).panel;
    PopupFrame::Title(panel, Text(Keys::PU_CHOOSER_TITLE));

    auto& copies = panel.Child("copies").Anchored(Anchor::TopStretch, {0, -kCopyTop}).Height(kCopyHeight);
    copies.Margins(kM, 0, kM, 0);
    // One column of the choice. The labels are held as addresses of the controller's own fields,
    // because those fields have no label to point at until Bind fills them in the loop.
    struct Copy {
        const char* name;
        const char* title;
        Label** stars;
        Label** disks;
        Label** crowns;
        int choice;
        bool primary;
    };
    // The number in each entry is what onSelectDataClick receives: 1 for the cloud card, 2 for the
    // device card. The controller acts on these values, so they must stay in step with it.
    const Copy both[] = {
        {"cloudCopy", Keys::LB_CHOOSER_CLOUD, &chooser.LStars, &chooser.LDisks, &chooser.LCrown, 1, true},
        {"deviceCopy", Keys::LB_CHOOSER_DEVICE, &chooser.SStars, &chooser.SDisks, &chooser.SCrown, 2, false}};
    for (int i = 0; i < 2; ++i) {
        const Copy& c = both[i];
        auto& card = copies.Child(c.name);
        // Each card takes half the width and gives up half of BUTTON_GAP on its inner side only,
        // so the pair has one full gap between them and stays flush with the outer edges. For i =
        // 1 the anchors run from 0.5 to 1.
        card.anchorMin = {i * 0.5f, 0};
        card.anchorMax = {i * 0.5f + 0.5f, 1};
        card.SetOffsets({i == 0 ? 0.0f : PopupFrame::BUTTON_GAP / 2, 0},
                        {i == 0 ? -PopupFrame::BUTTON_GAP / 2 : 0.0f, 0});
        card.With<Image>(Look{"ui_card", P::PANEL_SOFT, false});
        auto& title = card.Child("lbCopy").Anchored(Anchor::TopStretch, {0, -32}).Height(64);
        title.Margins(24, 0, 24, 0);
        title.With<Label>(Font::LatinBold, 48, P::TEXT_DARK, Text(c.title));
        title.Get<Label>().minFontSize = 30;
        const char* starName = i == 0 ? "LStars" : "SStars";
        const char* diskName = i == 0 ? "LDisks" : "SDisks";
        const char* crownName = i == 0 ? "LCrown" : "SCrown";
        // The three rows start at 120, 228 and 336, and the last ends at 432. Of the card's 640
        // that leaves 208 for the keep button and the 28 below it.
        IconAndValue(card, "stars", "star", starName, 120, kCopyRowHeight, 60).Bind(*c.stars);
        IconAndValue(card, "diamonds", "diamond", diskName, 120 + kCopyRowHeight + 12, kCopyRowHeight, 60)
            .Bind(*c.disks);
        IconAndValue(card, "crowns", "crown", crownName, 120 + 2 * (kCopyRowHeight + 12), kCopyRowHeight, 60)
            .Bind(*c.crowns);
        auto& keepRow =
            card.Child("keepRow").Anchored(Anchor::BottomStretch, {0, 28}).Height(PopupFrame::BUTTON_HEIGHT);
        keepRow.Margins(28, 0, 28, 0);
        auto& keep =
            keepRow.Child(i == 0 ? "btnKeepCloud" : "btnKeepDevice")
                .Anchored(Anchor::Stretch)
                .With<Button>(c.primary ? PopupFrame::PrimaryButton() : Look{"ui_pill", P::WHITE, true});
        keep.Child("lbCaption")
            .Anchored(Anchor::Stretch)
            .Margins(24, 0, 24, 0)
            .With<Label>(Font::LatinBold, PopupFrame::BUTTON_TEXT_SIZE, c.primary ? P::WHITE : P::TEXT_DARK,
                         Text(Keys::BTN_KEEP))
            .Get<Label>()
            .raycastTarget = false;
        // Copied by value for the handler: the table of copies is gone when this function returns,
        // while the click comes later. The controller can be held by reference, as it lives on the
        // root above this button.
        int choice = c.choice;
        keep.OnClick([&chooser, choice] { chooser.onSelectDataClick(choice); });
    }

    auto& songsTitle =
        panel.Child("lbSongs").Anchored(Anchor::TopStretch, {0, -kSongsTop}).Height(kSongsTitleHeight);
    songsTitle.Margins(kM, 0, kM, 0);
    songsTitle.With<Label>(Font::LatinBold, 44, P::TEXT_MUTED, Text(Keys::LB_CHOOSER_SONGS));
    songsTitle.Get<Label>().alignment = TextAlignment::Left;
    songsTitle.Get<Label>().minFontSize = 30;
    // The list starts as its padding and grows a row per bought song (the controller adds them).
    auto& songs = panel.Child("unlockedSongsContainer")
                      .Anchored(Anchor::TopStretch, {0, -(kSongsTop + kSongsTitleHeight + 12)})
                      .Height(2 * kSongListPadding)
                      .Margins(kM, 0, kM, 0);
    songs.With<Image>(Look{"ui_card", P::PANEL_SOFT, false}).Bind(chooser.unlockedSongsContainer);
    // The row the controller copies for each bought song: its place and face are read.
    auto& bar = songs.Child("UnlockedSongsBar")
                    .Anchored(Anchor::TopStretch, {0, -kSongListPadding})
                    .Height(DataChooserController::SONG_ROW_HEIGHT)
                    .Margins(32, 0, 32, 0);
    bar.With<Label>(Font::Latin, 36, P::TEXT_DARK).Bind(chooser.UnlockedSongsBar);
    bar.Get<Label>().alignment = TextAlignment::Left;
    bar.Get<Label>().minFontSize = 26;
    // Switched off so that the model row itself stays out of sight; it lies in the first row's
    // place, one padding below the list's top.
    bar.Active(false);
    root.gameObject().SetActive(true);
    return root.gameObject();
}

GameObject& AccountScenes::BuildSocialConsent(RectTransform& parent) {
    auto& root = PopupRoot(parent, SocialConsentController::POPUP_NAME);
    // The root is not switched off here, so lbMessage is bound only after the controller has been
    // added; work that needs the label belongs later than its waking.
    auto& consent = root.gameObject().AddComponent<SocialConsentController>();
    RectTransform& panel = *PopupFrame::Panel(root, kConsentHeight).panel;
    PopupFrame::Badge(panel, "heart", P::GEM_DEEP);
    PopupFrame::Title(panel, Text(Keys::PU_CONSENT_TITLE), true);
    PopupFrame::MessageUnderBadgedTitle(panel, Text(Keys::PU_CONSENT_MESSAGE), kConsentHeight)
        .Bind(consent.lbMessage);
    auto& row = PopupFrame::ButtonRow(panel);
    PopupFrame::AddButton(row, "refuseButton", Text(Keys::BTN_REFUSE), false)
        .OnClick(&consent, &SocialConsentController::Refuse);
    PopupFrame::AddButton(row, "allowButton", Text(Keys::BTN_ALLOW), true)
        .OnClick(&consent, &SocialConsentController::Allow);
    return root.gameObject();
}

GameObject& AccountScenes::BuildFbLoginTile(RectTransform& parent) {
    auto& tile = parent.Child("fbloginTile").Anchored(Anchor::TopStretch).Height(kTileHeight);
    tile.gameObject().SetActive(false);
    auto& login = tile.gameObject().AddComponent<FbLoginTile>();
    tile.With<Button>(Look{"ui_card", P::START_BOTTOM, true}).OnClick(&login, &FbLoginTile::OnTouched);
    // The 300 kept free on the right holds the reward pill: 36 of edge and 230 of width make 266,
    // which leaves 34 between.
    auto& text = tile.Child("lbLogin").Anchored(Anchor::Stretch).Margins(48, 0, 300, 0);
    text.With<Label>(Font::LatinBold, 52, P::WHITE, Text(Keys::LB_LOGIN_TILE));
    text.Get<Label>().alignment = TextAlignment::Left;
    text.Get<Label>().minFontSize = 32;
    text.Get<Label>().raycastTarget = false;
    auto& reward = tile.Child("reward").Anchored(Anchor::Right, {-36, 0}).Size(230, 104);
    reward.With<Image>(Look{"ui_pill", P::WHITE.WithAlpha(0.2f), false});
    reward.Child("icon")
        .Anchored(Anchor::Left, {28, 0})
        .Size(80, 80)
        .With<Image>(Look{"diamond", Color::white(), false});
    auto& value = reward.Child("rewardLabel").Anchored(Anchor::Stretch).Margins(100, 0, 20, 0);
    value.With<Label>(Font::LatinBold, 56, P::WHITE, "0").Bind(login.rewardLabel);
    value.Get<Label>().minFontSize = 36;
    value.Get<Label>().raycastTarget = false;
    tile.gameObject().SetActive(true);
    return tile.gameObject();
}

}  // namespace Vantu::Keyfall
