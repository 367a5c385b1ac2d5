// The text table's controllers in bare scenes: a localised label and the language popup.
#include "GameManagerFixture.h"
#include "core/game/StaticDataManager.h"
#include "core/localization/ChooseLanguageItemView.h"
#include "core/localization/ChooseLanguagePopUp.h"
#include "core/localization/LocalizedText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextTable.h"
#include "reporting/analytics/AnalyticsHelper.h"
#include "support/CaseName.h"

using namespace Vantu::Utils;
using Vantu::Keyfall::StaticDataManager;

namespace {

// An expected value of nullopt means that the format is refused as a whole, with no partly filled
// text.
struct FormatCase {
    const char* name;
    std::string format;
    std::vector<std::string> args;
    std::optional<std::string> expected;
};
class CompositeFormat : public testing::TestWithParam<FormatCase> {};
// Items are chosen by number, so they may repeat or come in any order. An item that cannot be
// filled makes the whole call fail instead of being left in the text.
TEST_P(CompositeFormat, FillsNumberedItemsAndRefusesWhatItCannotFill) {
    EXPECT_EQ(LocalizedText::Format(GetParam().format, GetParam().args), GetParam().expected)
        << GetParam().format;
}
// In "{{{0}}}" the doubled braces give one literal brace on each side and the item between them
// gives x. The width in "{0,4}" is accepted but has no effect, so a is not padded. "{2}" with two
// values is refused, because the last valid number is 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompositeFormat,
    testing::Values(FormatCase{"TwoItems", "Buy {0} hearts for {1}", {"5", "20"}, "Buy 5 hearts for 20"},
                    FormatCase{"RepeatedItems", "{1}{0}{1}", {"a", "b"}, "bab"},
                    FormatCase{"DoubledBraces", "{{{0}}}", {"x"}, "{x}"},
                    FormatCase{"WidthAndFormat", "{0,4} and {1:N0}", {"a", "b"}, "a and b"},
                    FormatCase{"NoItems", "plain", {}, "plain"},
                    FormatCase{"ItemPastTheValues", "{2}", {"a", "b"}, std::nullopt},
                    FormatCase{"NotANumber", "{x}", {"a"}, std::nullopt},
                    FormatCase{"UnclosedItem", "open {0", {"a"}, std::nullopt},
                    FormatCase{"StrayClosingBrace", "stray }", {}, std::nullopt}),
    MuvraTest::NameField());

class LocalizedLabel : public MuvraTest::GameManagerTest {
protected:
    // The table is loaded before any text component exists, so a label can be translated as soon
    // as it is shown.
    LocalizedLabel() {
        LocalizationManager::SetSavedLanguage("english");
        LocalizationManager::LoadLocalizationData(
            "ID,english,french\nlb_hearts,Hearts,Coeurs\nlb_offer,\"Buy {0} for {1}\",\"{0} pour {1}\"\n");
        label = &world().CreateObject("lbHearts").AddComponent<Platform::Label>();
    }
    // As a scene builds it: set up while hidden, then shown.
    LocalizedText& Attach(const std::string& key, const std::string& suffix = {}, bool generalText = false) {
        // The component updates its label when the object is shown. Hiding the object first gives
        // time to set the key, the suffix and the flag; added to a visible object, the component
        // would start with an empty key.
        const bool shown = label->gameObject().activeSelf();
        label->gameObject().SetActive(false);
        auto& text = label->gameObject().AddComponent<LocalizedText>();
        text.languageKey = key;
        text.suffix = suffix;
        text.useGeneralPopUpText = generalText;
        label->gameObject().SetActive(shown);
        return text;
    }
    Platform::Label* label = nullptr;
};

// The component finds the label on its own object. The space is always put in, so a text without a
// suffix ends with one, as the tests below expect.
TEST_F(LocalizedLabel, ShowsTheTranslationASpaceAndTheSuffix) {
    auto& text = Attach("lb_hearts", "x3");
    EXPECT_EQ(text._unityText, label);
    EXPECT_EQ(label->text, "Hearts x3");
}

// The lookup gives empty text for an unknown key, so only the space and the suffix remain; the key
// itself is not shown.
TEST_F(LocalizedLabel, AMissingKeyLeavesASpaceAndTheSuffix) {
    Attach("no_such_key", "!");
    EXPECT_EQ(label->text, " !");
}

TEST_F(LocalizedLabel, FollowsLanguageChangesOnlyWhileShown) {
    Attach("lb_hearts");
    LocalizationManager::ChangeLanguage("French");
    EXPECT_EQ(label->text, "Coeurs ");
    // While hidden, the label misses the change back to English and keeps "Coeurs ". Showing it
    // again translates the text anew, so it catches up without another change of language.
    label->gameObject().SetActive(false);
    LocalizationManager::ChangeLanguage("english");
    EXPECT_EQ(label->text, "Coeurs ");
    label->gameObject().SetActive(true);
    EXPECT_EQ(label->text, "Hearts ");
}

// The opener of a general popup leaves the arguments in a static slot. The first update fills {0}
// and {1} from it and empties it, so the next text does not pick up old values.
TEST_F(LocalizedLabel, AGeneralPopUpTextTakesTheWaitingArgumentsOnce) {
    StaticDataManager::generalObj = std::vector<std::string>{"5 hearts", "20 diamonds"};
    auto& text = Attach("lb_offer", {}, true);
    EXPECT_EQ(label->text, "Buy 5 hearts for 20 diamonds ");
    EXPECT_FALSE(StaticDataManager::generalObj.has_value());
    text.UpdateText();  // nothing waiting now: unformatted
    EXPECT_EQ(label->text, "Buy {0} for {1} ");
}

// Turns each event into one line, the name followed by its parameters as name=value, so a test can
// compare the whole record at once.
class RecordingEngineAnalytics : public Platform::EngineAnalyticsService {
public:
    void CustomEvent(std::string_view name, const Platform::AnalyticsParameters& parameters) override {
        std::string line(name);
        for (const auto& e : parameters.entries())
            line += " " + e.name + "=" + AnalyticsHelper::ToText(e.value);
        events.push_back(line);
    }
    std::vector<std::string> events;
};

// Sets up both text tables, the shared UI table and the LocalizationManager one, with different
// contents, so a test can tell which of them a choice of language changes.
class LanguagePopup : public MuvraTest::GameManagerTest {
protected:
    LanguagePopup() {
        std::ofstream(folder.path() / "cjk.ttc") << "cjk";
        WriteResource("Fonts/fontJapanese.json",
                      R"({"file":")" + (folder.path() / "cjk.ttc").string() + R"("})");
        Platform::TextTable::Shared().Load(
            std::string_view("KEY,English,Japanese,Korean\nbtn_ok,OK,OK,확인\n"));
        Platform::TextTable::Shared().ReloadLanguage();
        LocalizationManager::SetSavedLanguage("english");
        LocalizationManager::LoadLocalizationData("ID,english,japanese\nk,yes,はい\n");
        AnalyticsHelper::Instance().SetServices(&analytics, nullptr, nullptr);

        auto& root = world().CreateObject("ChooseLanguagePopUp");
        // Kept hidden until a test shows it, because showing the popup marks the current language
        // and needs the complete list of items.
        root.SetActive(false);
        popup = &root.AddComponent<ChooseLanguagePopUp>();
        for (const char* language : {"English", "Japanese", "Korean"}) {
            auto& itemObject = root.AddChild(std::string("item") + language);
            auto& item = itemObject.AddComponent<ChooseLanguageItemView>();
            item.language = language;
            item.lbLanguage = &itemObject.AddChild("lbLanguage").AddComponent<Platform::Label>();
            item.selected = &itemObject.AddChild("selected").AddComponent<Platform::Image>();
            item.chooseLanuage = &itemObject.AddChild("chooseLanuage");
            item.btnChoose = &itemObject.AddChild("btnChoose").AddComponent<Platform::Button>();
            popup->listLanguage.push_back(&item);
        }
        // Stands in for the screen stack: closing is only counted, and the popup itself stays
        // shown.
        popup->closeTopScreen = [this] { ++closed; };
    }
    // The analytics helper is shared and holds a pointer to this fixture's recorder, so it has to
    // let go before the recorder is destroyed.
    ~LanguagePopup() override { AnalyticsHelper::Instance().SetServices(nullptr, nullptr, nullptr); }

    // Collects the languages shown as selected and checks each item on the way: its label carries
    // its language, and exactly one of the selected mark and the choose object is active.
    std::vector<std::string> Marked() const {
        std::vector<std::string> marked;
        for (auto* item : popup->listLanguage) {
            EXPECT_EQ(item->lbLanguage->text, item->language);
            EXPECT_NE(item->selected->gameObject().activeSelf(), item->chooseLanuage->activeSelf());
            if (item->selected->gameObject().activeSelf()) marked.push_back(item->language);
        }
        return marked;
    }

    RecordingEngineAnalytics analytics;
    ChooseLanguagePopUp* popup = nullptr;
    int closed = 0;
};

// The table is given "korean" in lower case and the item named "Korean" is marked, so the case of
// the name does not matter.
TEST_F(LanguagePopup, ShownItMarksTheUiTablesCurrentLanguage) {
    Platform::TextTable::Shared().SetLanguage("korean");
    popup->gameObject().SetActive(true);
    EXPECT_EQ(Marked(), (std::vector<std::string>{"Korean"}));
}

TEST_F(LanguagePopup, ChoosingJapaneseSwitchesTheUiTableAndFontButNotTheOwnTable) {
    popup->gameObject().SetActive(true);
    host.Step();
    EXPECT_EQ(Marked(), (std::vector<std::string>{"English"}));
    // Index 1 is Japanese, by the order in which the fixture added the items. The click changes
    // the shared table and the stored preference at once; the marks follow only when the message
    // is delivered.
    popup->listLanguage[1]->btnChoose->OnClick();
    EXPECT_EQ(Platform::TextTable::Shared().language(), "Japanese");
    EXPECT_EQ(Platform::PlayerPrefs::GetString("Language"), "Japanese");
    host.Step(2);  // LanguageChanged is delivered by the frame loop
    EXPECT_EQ(Marked(), (std::vector<std::string>{"Japanese"}));
    ASSERT_NE(manager().referenceFontAtlas.target(), nullptr);
    EXPECT_EQ(manager().referenceFontAtlas.target()->resource, "Fonts/fontJapanese");
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"Click item=Change language Japanese"}));
    // The other table has a Japanese column too, yet it stays on English: the popup's choice
    // reaches only the UI table.
    EXPECT_EQ(LocalizationManager::currentLanguage, "english");
    EXPECT_EQ(LocalizationManager::GetTranslation("k"), "yes");
}

TEST_F(LanguagePopup, HiddenItNoLongerListensAndClosingClosesTheTopScreen) {
    popup->gameObject().SetActive(true);
    // Showing a popup that is already shown must not subscribe it a second time, or each change of
    // language would be handled twice. The count stays at 1.
    popup->gameObject().SetActive(true);
    EXPECT_EQ(MessageBus::Instance().HandlerCount(MessageBusType::LanguageChanged), 1u);
    popup->ClosePopUp();
    EXPECT_EQ(closed, 1);
    // Closing only asks for the top screen to be closed. It is hiding the object that takes its
    // handler off the bus.
    popup->gameObject().SetActive(false);
    EXPECT_EQ(MessageBus::Instance().HandlerCount(MessageBusType::LanguageChanged), 0u);
}

}  // namespace
