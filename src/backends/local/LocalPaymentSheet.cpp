/*
 * Builds the purchase sheet as a canvas of its own and turns one tap into one call of the caller's
 * callback. Purchase closes a sheet still open, creates the canvas, gives the callback to the view
 * component and points both buttons at that view. The buttons and the view's destruction can all
 * end the purchase, and a shared flag lets the first of them answer.
 */
#include "backends/local/LocalPaymentSheet.h"

#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Look.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UICanvas.h"

namespace Platform {
namespace P = Palette;

namespace {
constexpr float kSheetHeight = 860;
constexpr float kButtonHeight = 132;

// The sheet's texts from the game's text table when it has them, else English.
std::string Text(std::string_view key, std::string_view english) {
    auto& table = TextTable::Shared();
    return table.Has(key) ? table.Get(key) : std::string(english);
}

Label& Caption(RectTransform& box, const char* font, float size, Color color, const std::string& text) {
    box.With<Label>(font, size, color, text);
    auto& label = box.Get<Label>();
    // A long text may shrink to 60% of its size, so a 68 title goes down to 40.8 at the least.
    // Captions take no touches, which leaves a tap on a button's text to the button.
    label.minFontSize = size * 0.6f;
    label.raycastTarget = false;
    return label;
}
}  // namespace

void LocalPaymentSheet::Purchase(const PaymentProduct& product, std::function<void(bool paid)> done) {
    // The earlier purchase's callback runs inside this call, before the new canvas exists.
    if (GameObject* open = world_.Find(OBJECT_NAME))
        if (auto* sheet = open->GetComponent<PaymentSheetView>()) sheet->OnClickCancel();
    Log::Info("The store asks to confirm " + product.sku + " for " + product.price);

    RectTransform& root = UICanvas::Create(world_, OBJECT_NAME, SORTING_ORDER);
    world_.DontDestroyOnLoad(&root.gameObject());
    auto& view = root.gameObject().AddComponent<PaymentSheetView>();
    view.done = std::move(done);
    // The dim takes every touch: nothing under the store's sheet can be touched.
    root.Child("sheetDim").Anchored(Anchor::Stretch).With<Image>(Look{"white", P::DIM, true});
    auto& safe = root.Child("sheetSafeArea").Anchored(Anchor::Stretch);
    safe.gameObject().AddComponent<SafeArea>();
    // The panel hangs 60 below the safe area and is 60 taller to make up for it, so 860 stays
    // above that edge. Offsets from the panel's bottom therefore include an extra 60.
    auto& sheet = safe.Child("sheet").Anchored(Anchor::BottomStretch, {0, -60}).Height(kSheetHeight + 60);
    sheet.With<Image>(Look{"ui_panel", P::PANEL, true});

    auto& store =
        sheet.Child("lbStore").Anchored(Anchor::TopStretch, {0, -50}).Height(60).Margins(60, 0, 60, 0);
    Caption(store, Font::LatinBold, 40, P::TEXT_MUTED, Text("pay_sheet_store", "Store"));
    auto& title =
        sheet.Child("lbProduct").Anchored(Anchor::TopStretch, {0, -140}).Height(100).Margins(60, 0, 60, 0);
    Caption(title, Font::LatinBold, 68, P::TEXT_DARK, product.title);
    auto& price =
        sheet.Child("lbPrice").Anchored(Anchor::TopStretch, {0, -250}).Height(90).Margins(60, 0, 60, 0);
    Caption(price, Font::LatinBold, 60, P::START_BOTTOM, product.price);
    auto& note =
        sheet.Child("lbNote").Anchored(Anchor::TopStretch, {0, -350}).Height(70).Margins(60, 0, 60, 0);
    Caption(note, Font::Latin, 38, P::TEXT_MUTED,
            Text("pay_sheet_note", "You are charged once. No money moves on this test device."));

    // The offset is 60 + 132 + 28 + 60 = 280 and Cancel's is 120: the 160 between them is one
    // button height plus a gap of 28.
    auto& buy = sheet.Child("btnBuy").Anchored(Anchor::BottomStretch, {0, 60 + kButtonHeight + 28 + 60});
    buy.Height(kButtonHeight).Margins(60, 0, 60, 0);
    buy.With<Button>(Look{"ui_pill", P::START_BOTTOM, true}).OnClick(&view, &PaymentSheetView::OnClickBuy);
    Caption(buy.Child("lbCaption").Anchored(Anchor::Stretch), Font::LatinBold, 52, P::WHITE,
            Text("pay_sheet_buy", "Buy"));
    auto& cancel = sheet.Child("btnCancel").Anchored(Anchor::BottomStretch, {0, 60 + 60});
    cancel.Height(kButtonHeight).Margins(60, 0, 60, 0);
    cancel.With<Button>(Look{"ui_pill", P::PANEL_SOFT, true})
        .OnClick(&view, &PaymentSheetView::OnClickCancel);
    Caption(cancel.Child("lbCaption").Anchored(Anchor::Stretch), Font::LatinBold, 52, P::TEXT_DARK,
            Text("pay_sheet_cancel", "Cancel"));
    root.Get<UICanvas>().LayOut();
}

void PaymentSheetView::Answer(bool paid) {
    // A second tap finds the flag set and does nothing.
    if (answered_) return;
    answered_ = true;
    Log::Info(paid ? "The store's sheet confirmed the purchase" : "The store's sheet was cancelled");
    // The callback is moved out first because the view that holds it is about to be destroyed. The
    // flag is already set, so OnDestroy stays silent, and the callback runs last, from a local.
    auto callback = std::move(done);
    world().Destroy(&gameObject());
    if (callback) callback(paid);
}

void PaymentSheetView::OnDestroy() {
    if (answered_) return;
    answered_ = true;
    if (auto callback = std::move(done)) callback(false);
}

}  // namespace Platform
