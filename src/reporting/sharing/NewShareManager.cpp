/*
 * Runs the panel from which a player shares a finished run as a message and, where possible, a
 * picture of the score card. Enabling it fetches the run, builds the message and fills the card;
 * the panel toggle then shows or hides card, buttons and dimmed background. The app and "other"
 * paths set the target and the picture choice in members, then start a coroutine that waits for
 * the card, captures it and hands both to the share service. SMS skips the capture and opens a
 * link with the message. The flags for moving and active card tie the toggle to the capture.
 */
#include "reporting/sharing/NewShareManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/net/UrlEscape.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/services/ScreenCapture.h"
#include "platform/services/ShareService.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "reporting/sharing/NewScoreCard.h"

using namespace Platform;

namespace Vantu::Keyfall {

namespace {
// Rounded up, but a whole number of pixels that arrives a hair over itself through the camera's
// arithmetic stays itself: the picture must not take a column or row beyond the card.
int RoundedUp(float pixels) {
    // The 0.001 absorbs float error: 100.0004 gives 100, not 101, while 100.4 still gives 101.
    return static_cast<int>(std::ceil(pixels - 0.001f));
}
int RoundedDown(float pixels) {
    // The mirror case for the right and top edges: 899.9995 gives 900, while 899.6 gives 899.
    return static_cast<int>(std::floor(pixels + 0.001f));
}
}  // namespace

std::string NewShareManager::BuildShareMessage(int score, const std::string& songName,
                                               const std::string& androidUrl, const std::string& iosUrl) {
    return "I scored " + std::to_string(score) + " in " + songName +
           "! Can you TAP better?  \nDon't just listen, PLAY your favourite songs on MUVRA.\nAndroid : " +
           androidUrl + " \niOS :" + iosUrl;
}

void NewShareManager::OnEnable() {
    // With no run source set, a default run is used, so the message and card are still filled.
    SharedRun run = runSource ? runSource() : SharedRun{};
    shareMessage = BuildShareMessage(run.score, run.songName, androidStoreUrl, iosStoreUrl);
    Log::Info(shareMessage);
    if (scoreCard) scoreCard->SetScoreCard(run.songName, run.score, run.starTally, false);
}

void NewShareManager::SetShareButtonsEnabled(bool enabled) {
    if (!sharePanel) return;
    std::vector<Button*> buttons;
    sharePanel->GetComponentsInChildren(buttons, true);
    for (Button* b : buttons) b->interactable = enabled;
}

void NewShareManager::ActivateSharingPanel() {
    // Calls made while the panel is still moving are dropped, so a double tap does not show and
    // hide it at once.
    if (isMoving) return;
    isMoving = true;
    // A capture can clear isMoving before the earlier timer ends; left running, that timer would
    // unlock this new move too soon.
    if (moving_.valid()) StopCoroutine(moving_);
    moving_ = StartCoroutine(C_PanelMoving());
    GameObject* card = scoreCard ? scoreCard->card : nullptr;
    if (isPanelHidden) {
        // A fade still running would keep pulling the alpha restored below back towards zero.
        if (fade_.valid()) StopCoroutine(fade_);
        if (blurBgGameObject) blurBgGameObject->SetActive(true);
        if (blurBg) {
            // The shown alpha is recorded once, while negative, because later fades leave the
            // image near zero. An image that starts at zero counts as fully opaque, 1.
            if (shownDimAlpha_ < 0) shownDimAlpha_ = blurBg->color.a > 0 ? blurBg->color.a : 1;
            blurBg->color.a = shownDimAlpha_;
        }
        if (card) card->SetActive(true);
        if (mediaPanelAnimator) mediaPanelAnimator->SetTrigger("activate");
        SetShareButtonsEnabled(true);
        if (backGroundDimmer) backGroundDimmer->SetBool("isCardOn", true);
        isPanelHidden = false;
        // This also releases a capture waiting for the card.
        isCardActive = true;
    } else {
        if (blurBgGameObject) blurBgGameObject->SetActive(false);
        fade_ = StartCoroutine(C_FadeOutBackground());
        if (card) card->SetActive(false);
        if (mediaPanelAnimator) mediaPanelAnimator->SetTrigger("deactivate");
        SetShareButtonsEnabled(false);
        if (backGroundDimmer) backGroundDimmer->SetBool("isCardOn", false);
        isPanelHidden = true;
        isCardActive = false;
    }
}

Routine NewShareManager::C_PanelMoving() {
    co_await WaitForSeconds(PANEL_MOVE_SECONDS);
    isMoving = false;
}

Routine NewShareManager::C_FadeOutBackground() {
    if (!blurBg) co_return;
    // Each step removes a share of what is left, so the alpha nears zero without landing on it;
    // the threshold ends the loop. At 60 frames a second a step takes a sixth: 1, 0.83, 0.69.
    while (std::abs(blurBg->color.a) > 0.0001f) {
        blurBg->color.a = Mathf::Lerp(blurBg->color.a, 0.0f, Time::deltaTime() * 10);
        co_await NextFrame();
    }
}

void NewShareManager::shareOnApp(const std::string& packageName) {
    Log::Info("sharing on " + packageName);
    appName = packageName;
    if (!world().Service<ShareServiceSlot>().service().IsAppInstalled(packageName)) {
        ShowToast(notInstalledText);
        return;
    }
    // The coroutine reads appName and onlyText when it builds the request, so both are set before
    // it starts.
    onlyText = packageName.find("instagram") != std::string::npos;
    StartCoroutine(C_CaptureAndShare());
}

void NewShareManager::shareOther() {
    appName = OTHER_APP;
    onlyText = false;
    StartCoroutine(C_CaptureAndShare());
}

void NewShareManager::shareSMS() {
    // The message holds spaces, line breaks and links, so it is escaped to travel as one query
    // value.
    UrlOpener::Get().OpenURL("sms:?body=" + EscapeURL(shareMessage));
}

void NewShareManager::ShowToast(const std::string& text) {
    if (toastLabel) toastLabel->SetText(text);
    // The earlier countdown would otherwise hide the new text too soon.
    if (toast_.valid()) StopCoroutine(toast_);
    toast_ = StartCoroutine(C_ShowToast());
}

Routine NewShareManager::C_ShowToast() {
    if (!toastMessage) co_return;
    toastMessage->SetActive(true);
    float remaining = TOAST_SECONDS;
    while (remaining >= 0) {
        co_await NextFrame();
        remaining -= Time::deltaTime();
    }
    toastMessage->SetActive(false);
}

Routine NewShareManager::C_CaptureAndShare() {
    co_await WaitUntil([this] { return isCardActive; });
    isMoving = false;
    if (!scoreCard || !scoreCard->cardStartPos || !scoreCard->cardEndPos || !menuCamera) {
        Log::Warning("The score card has no markers to capture");
        co_return;
    }
    // The pixels are read once the frame is drawn; earlier, the card might not be in it yet.
    co_await EndOfFrame();
    // Measured on the frame that is read: the rectangle is the whole pixels inside the card, so no
    // row of the screen behind it (a sliver of the results) comes along at any screen shape.
    Vector3 start = menuCamera->WorldToScreenPoint(scoreCard->cardStartPos->position());
    Vector3 end = menuCamera->WorldToScreenPoint(scoreCard->cardEndPos->position());
    const int screenWidth = world().screenWidth();
    // The markers may come in either order, and the sides are cut to the screen's width.
    const float left = std::max(0.0f, std::min(start.x, end.x));
    const float right = std::min(static_cast<float>(screenWidth), std::max(start.x, end.x));
    const float width = right - left;
    const float bottom = start.y;
    // Without a top marker the height follows from the width and the card's aspect ratio.
    const float top = scoreCard->CardTopPos
                          ? menuCamera->WorldToScreenPoint(scoreCard->CardTopPos->position()).y
                          : bottom + width / CARD_ASPECT;
    const int x0 = RoundedUp(left), y0 = RoundedUp(bottom);
    const int x1 = RoundedDown(right), y1 = RoundedDown(top);
    Log::Info("card width is " + std::to_string(x1 - x0) + " screen width =" + std::to_string(screenWidth) +
              " screen height =" + std::to_string(y1 - y0));

    ScreenCapture& capture = world().Service<ScreenCaptureSlot>().capture();
    // A card wholly off one side gives a negative width (left 1100 on a 1080 screen gives -20),
    // which is passed as 0.
    auto picture = capture.ReadPixels(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    std::string path = (std::filesystem::path(Storage::TemporaryPath()) / SHARED_IMAGE_FILE).string();
    bool written = picture && capture.SavePng(*picture, path);
    if (written) sharedImagePath_ = path;

    ShareRequest request;
    // Without the picture there is still the message to send.
    if (!onlyText && written) request.filePath = path;
    request.subject = SHARE_SUBJECT;
    request.text = shareMessage;
    request.target = appName;
    // The answer is only logged, so it needs nothing of the panel, which may be gone by then.
    world().Service<ShareServiceSlot>().service().Share(
        request,
        [this, alive = std::weak_ptr<int>(alive_)](const std::string& result, const std::string& target) {
            // The callback may run after this object is destroyed, so nothing here touches a
            // member before the alive check.
            Log::Info("Share result: " + result + ", selected app: " + target);
            // The player hears that it went (the panel may be gone by then: then nothing is said).
            if (!alive.expired() && result == "Success") ShowToast(sharedText);
        });
}

}  // namespace Vantu::Keyfall
