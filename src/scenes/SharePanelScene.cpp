#include "scenes/SharePanelScene.h"

#include <functional>

#include "core/localization/TextKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIInput.h"
#include "reporting/sharing/NewScoreCard.h"
#include "reporting/sharing/NewShareManager.h"
#include "scenes/SceneTexts.h"
#include "scenes/SharePanelSlide.h"

using namespace Platform;
using Vantu::Keyfall::SceneTexts;
namespace Keys = Vantu::Utils::TextKeys;
using Vantu::Keyfall::NewScoreCard;
using Vantu::Keyfall::NewShareManager;

namespace {

constexpr const char* kFont = "latin";
// The card and the toast are dark panels: their text is light.
constexpr Color kText = Color::FromRGB(0xf3f6fc);
constexpr Color kSoftText = Color::FromRGB(0x9aa6c0);
constexpr Color kGold = Color::FromRGB(0xffc93c);
constexpr Color kBackground = Color::FromRGB(0xd6def0);
constexpr Color kButton = Color::FromRGB(0x3a66ff);
constexpr float kPanelShownY = -500;
constexpr float kPanelHiddenY = -1300;

void SetLayerRecursive(GameObject& o, int layer) {
    o.SetLayer(layer);
    for (auto& child : o.children()) SetLayerRecursive(*child, layer);
}

Image& AddImage(GameObject& parent, std::string name, const char* look, Vector3 at, Vector2 size, int order,
                Color tint = Color::white()) {
    auto& obj = parent.AddChild(std::move(name)).At(at);
    auto& image = obj.AddComponent<Image>(Sprite(look), size, tint);
    image.sortingOrder = order;
    return image;
}

Label& AddLabel(GameObject& parent, std::string name, Vector3 at, float size, Color tint, int order,
                std::string text = {}) {
    auto& obj = parent.AddChild(std::move(name)).At(at);
    auto& label = obj.AddComponent<Label>(kFont, size, tint, std::move(text));
    label.sortingOrder = order;
    label.raycastTarget = false;
    return label;
}

Button& AddButton(GameObject& parent, std::string name, std::string text, Vector3 at, Vector2 size,
                  int order) {
    Image& back = AddImage(parent, std::move(name), "button", at, size, order, kButton);
    AddLabel(back.gameObject(), "label", {0, 0, 0}, 52, Color::white(), order + 1, std::move(text));
    return back.gameObject().AddComponent<Button>();
}

}  // namespace

SharePanelRefs SharePanelScene::Build(World& world, int cameraDepth, bool clearsBackground) {
    world.Service<UIInput>();
    SharePanelRefs refs;
    GameObject& root = world.CreateObject("SharePanel");
    refs.root = &root;

    auto& cameraObj = root.AddChild("menuCamera").At({0, 0, -10});
    auto& camera = cameraObj.AddComponent<Camera>();
    camera.orthographicSize = CANVAS_HEIGHT / 2;
    camera.depth = cameraDepth;
    camera.cullingMask = 1u << UI_LAYER;
    camera.clearsBackground = clearsBackground;
    camera.backgroundColor = kBackground;
    refs.menuCamera = &camera;

    // Everything the manager drives sits under one object, so the panel can be shown as a whole.
    // It is shown by the results screen once the run is known: showing it fills the card.
    auto& panelRoot = root.AddChild("shareManager");
    panelRoot.SetActive(false);
    refs.panel = &panelRoot;
    auto& manager = panelRoot.AddComponent<NewShareManager>();
    refs.shareManager = &manager;
    manager.menuCamera = &camera;

    Image& dim = AddImage(panelRoot, "blurBg", "white", {0, 0, 0}, {CANVAS_WIDTH, CANVAS_HEIGHT}, 10,
                          Color(0.04f, 0.05f, 0.08f, 0.6f));
    dim.gameObject().SetActive(false);
    manager.blurBg = &dim;
    manager.blurBgGameObject = &dim.gameObject();
    auto& dimmer = dim.gameObject().AddComponent<Animator>();
    dimmer.AddState("Off").AddState("On").AddTransition("Off", "On", "", {"isCardOn", 1});
    dimmer.AddTransition("On", "Off", "", {"isCardOn", 0});
    manager.backGroundDimmer = &dimmer;

    // The card: the start and end markers on its lower edge, the top marker on its upper edge.
    const float cardHeight = CARD_WIDTH / NewShareManager::CARD_ASPECT;
    auto& cardRoot = panelRoot.AddChild("scoreCard");
    auto& card = cardRoot.AddComponent<NewScoreCard>();
    refs.scoreCard = &card;
    manager.scoreCard = &card;
    Image& cardBack =
        AddImage(cardRoot, "card", "panel", {0, CARD_CENTRE_Y, 0}, {CARD_WIDTH, cardHeight}, 20);
    GameObject& cardObj = cardBack.gameObject();
    card.card = &cardObj;
    cardObj.SetActive(false);
    card.cardStartPos =
        &cardObj.AddChild("cardStartPos").At({-CARD_WIDTH / 2, -cardHeight / 2, 0}).transform();
    card.cardEndPos = &cardObj.AddChild("cardEndPos").At({CARD_WIDTH / 2, -cardHeight / 2, 0}).transform();
    card.CardTopPos = &cardObj.AddChild("CardTopPos").At({0, cardHeight / 2, 0}).transform();
    AddLabel(cardObj, "title", {0, 230, 0}, 44, kSoftText, 21, "MUVRA");
    card.songName = &AddLabel(cardObj, "songName", {0, 140, 0}, 64, kText, 21);
    card.scoreText = &AddLabel(cardObj, "score", {0, 10, 0}, 150, kGold, 21);
    AddImage(cardObj, "starIcon", "star_full", {-260, -180, 0}, {110, 110}, 21);
    card.starsText = &AddLabel(cardObj, "stars", {-150, -180, 0}, 84, kText, 21);
    AddImage(cardObj, "crownIcon", "crown_full", {140, -180, 0}, {130, 110}, 21);
    card.crownsText = &AddLabel(cardObj, "crowns", {260, -180, 0}, 84, kText, 21);
    auto& best =
        AddLabel(cardObj, "newBest", {330, 240, 0}, 48, kGold, 22, SceneTexts::Get(Keys::LB_NEW_BEST));
    card.newBestMarker = &best.gameObject();
    best.gameObject().SetActive(false);

    // The panel of share buttons, below the screen until the animator brings it up.
    auto& share = panelRoot.AddChild("sharePanel").At({0, kPanelHiddenY, 0});
    manager.sharePanel = &share;
    manager.containerPanel = &share;
    AddImage(share, "background", "panel", {0, 0, 0}, {1040, 420}, 30);
    auto& panelAnimator = share.AddComponent<Animator>();
    panelAnimator.AddState("Hidden")
        .AddState("Showing", NewShareManager::PANEL_MOVE_SECONDS, "Shown")
        .AddState("Shown")
        .AddState("Hiding", NewShareManager::PANEL_MOVE_SECONDS, "Hidden")
        .AddTransition("*", "Showing", "activate")
        .AddTransition("*", "Hiding", "deactivate");
    manager.mediaPanelAnimator = &panelAnimator;
    auto& slide = share.AddComponent<SharePanelSlide>();
    slide.animator = &panelAnimator;
    slide.shownY = kPanelShownY;
    slide.hiddenY = kPanelHiddenY;

    NewShareManager* m = &manager;
    struct Target {
        const char* name;
        const char* text;
        std::function<void()> press;
    };
    const Target targets[] = {
        {"share_whatsapp", "WhatsApp", [m] { m->shareOnApp(m->whatsapp); }},
        {"share_twitter", "Twitter", [m] { m->shareOnApp(m->twitter); }},
        {"share_facebook", "Facebook", [m] { m->shareOnApp(m->facebook); }},
        {"share_instagram", "Instagram", [m] { m->shareOnApp(m->insta); }},
        {"share_sms", "SMS", [m] { m->shareSMS(); }},
        {"share_other", "Other", [m] { m->shareOther(); }},
    };
    for (int i = 0; i < 6; ++i) {
        float x = -340 + (i % 3) * 340.0f, y = 90 - (i / 3) * 180.0f;
        Button& b = AddButton(share, targets[i].name, targets[i].text, {x, y, 0}, {310, 150}, 31);
        b.interactable = false;
        b.AddListener(targets[i].press);
    }

    Image& toast = AddImage(panelRoot, "toastMessage", "panel", {0, -120, 0}, {760, 130}, 40);
    AddLabel(toast.gameObject(), "text", {0, 0, 0}, 48, kText, 41,
             SceneTexts::Get(Keys::LB_APP_NOT_INSTALLED));
    toast.gameObject().SetActive(false);
    manager.toastMessage = &toast.gameObject();

    // The results screen's share button, which shows and hides the panel.
    refs.btnShare = &AddButton(root, "btnShare", "Share", {0, -830, 0}, {420, 140}, 35);
    refs.btnShare->AddListener([m] { m->ActivateSharingPanel(); });

    SetLayerRecursive(root, UI_LAYER);
    return refs;
}
