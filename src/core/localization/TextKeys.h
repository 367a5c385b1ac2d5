/*
 * Names the lookup keys as compile-time strings and collects them in two arrays: UI_TABLE for the
 * UI toolkit's built-in table and GAME_TABLE for the table LocalizationManager reads. A screen
 * looks a constant up in the table it belongs to, while the arrays let a test walk the keys
 * without knowing the screens. A new text therefore needs a constant, an entry in the array of its
 * table and a row with the same key in that table. The compiler does not compare keys with rows,
 * so changing a key's string means changing its row as well.
 */
#pragma once
// Every key the game looks up in its two text tables. Screens take their keys from here, so the content
// test can check that each one has a text in every shipped language.
#include <array>

namespace Vantu::Utils::TextKeys {

// The UI toolkit's table, the built-in resource "Localization".
inline constexpr const char* ER_DOWNLOAD_ACH_FAILED = "er_download_ach_failed";
// This and the other ER_ texts come from the table built into the program, so showing one does not
// depend on a download that has just failed.
inline constexpr const char* ER_DOWNLOAD_USERDATA_FAILED = "er_download_userdata_failed";
// The built-in table holds this text because a message about a failed text-table download must not
// depend on the table that was being downloaded.
inline constexpr const char* ER_DOWNLOAD_LOCALIZATION_FAILED = "er_download_localization_failed";
inline constexpr const char* BTN_RETRY = "btn_retry";
// Not the same key as OK further down: "btn_ok" has its row in the UI toolkit's table, "ok" in the
// downloaded one. Looking one up in the other table asks for a row that the arrays below do not
// list there.
inline constexpr const char* BTN_OK = "btn_ok";
inline constexpr const char* BTN_CLOSE = "btn_close";
inline constexpr const char* LB_LOADING = "lb_loading";
inline constexpr const char* LB_CHOOSE_LANGUAGE = "lb_choose_language";
inline constexpr const char* LB_NO_INTERNET = "lb_no_internet";
inline constexpr const char* PU_QUIT_TITLE = "pu_quit_title";
inline constexpr const char* PU_QUIT_MESSAGE = "pu_quit_message";
inline constexpr const char* BTN_PLAY = "btn_play";
inline constexpr const char* BTN_QUIT = "btn_quit";
inline constexpr const char* PU_NOTICE_TITLE = "pu_notice_title";
inline constexpr const char* LB_ADS_OVER = "lb_ads_over";
// The account popups, the social login's consent panel and the song list's login entry.
inline constexpr const char* PU_PROFILE_TITLE = "pu_profile_title";
inline constexpr const char* LB_CONNECT_REWARD = "lb_connect_reward";
inline constexpr const char* BTN_CONNECT = "btn_connect";
inline constexpr const char* BTN_SIGN_OUT = "btn_sign_out";
inline constexpr const char* PU_CHOOSER_TITLE = "pu_chooser_title";
inline constexpr const char* LB_CHOOSER_CLOUD = "lb_chooser_cloud";
inline constexpr const char* LB_CHOOSER_DEVICE = "lb_chooser_device";
inline constexpr const char* LB_CHOOSER_SONGS = "lb_chooser_songs";
inline constexpr const char* BTN_KEEP = "btn_keep";
inline constexpr const char* PU_CONSENT_TITLE = "pu_consent_title";
inline constexpr const char* PU_CONSENT_MESSAGE = "pu_consent_message";
inline constexpr const char* BTN_ALLOW = "btn_allow";
inline constexpr const char* BTN_REFUSE = "btn_refuse";
inline constexpr const char* LB_LOGIN_TILE = "lb_login_tile";
inline constexpr const char* LB_APP_NOT_INSTALLED = "lb_app_not_installed";
inline constexpr const char* LB_NEW_BEST = "lb_new_best";
inline constexpr const char* BTN_CONTACT_SUPPORT = "btn_contact_support";
// The home page, the song cards, the settings page and their popups.
inline constexpr const char* LB_LAST_PLAYED = "lb_last_played";
// The name is also the beginning of LB_BEST_SCORE_VALUE, a key of the other table. A plain text
// replacement of "lb_best_score" would change both strings, so rename by whole word.
inline constexpr const char* LB_BEST_SCORE = "lb_best_score";
inline constexpr const char* BTN_TRY_WITH_AD = "btn_try_with_ad";
inline constexpr const char* LB_LOCKED = "lb_locked";
inline constexpr const char* LB_BANNER_HOT = "lb_banner_hot";
inline constexpr const char* LB_BANNER_NEW = "lb_banner_new";
inline constexpr const char* LB_BANNER_POPULAR = "lb_banner_popular";
inline constexpr const char* LB_COMING_SOON_BANNER = "lb_coming_soon_banner";
inline constexpr const char* LB_SURPRISE_GIFT = "lb_surprise_gift";
// The setting keys stand in two runs, these four and the seven from LB_SETTING_LANGUAGE on, and
// UI_TABLE splits them differently: music and support come near its end. Look through both places
// before adding one, since a double entry in the array compiles without complaint.
inline constexpr const char* LB_SETTING_SOUND = "lb_setting_sound";
inline constexpr const char* LB_SETTING_HAPTICS = "lb_setting_haptics";
inline constexpr const char* LB_SETTING_MUSIC = "lb_setting_music";
inline constexpr const char* LB_SETTING_SUPPORT = "lb_setting_support";
inline constexpr const char* LB_LEVEL_RANKING_TITLE = "lb_level_ranking_title";
inline constexpr const char* LB_LEVEL_RANKING_EMPTY = "lb_level_ranking_empty";
inline constexpr const char* PU_PURCHASE_THANKS_TITLE = "pu_purchase_thanks_title";
inline constexpr const char* PAY_SHEET_STORE = "pay_sheet_store";
inline constexpr const char* PAY_SHEET_NOTE = "pay_sheet_note";
inline constexpr const char* PAY_SHEET_BUY = "pay_sheet_buy";
inline constexpr const char* PAY_SHEET_CANCEL = "pay_sheet_cancel";
inline constexpr const char* LB_SHARED = "lb_shared";
inline constexpr const char* LB_RANKING_HOW = "lb_ranking_how";
inline constexpr const char* LB_SETTING_LANGUAGE = "lb_setting_language";
inline constexpr const char* LB_SETTING_NOTICES = "lb_setting_notices";
inline constexpr const char* LB_SETTING_PROFILE = "lb_setting_profile";
inline constexpr const char* LB_SETTING_PRIVACY = "lb_setting_privacy";
inline constexpr const char* LB_SETTING_RATE = "lb_setting_rate";
inline constexpr const char* LB_SETTING_OFFSET = "lb_setting_offset";
inline constexpr const char* LB_SETTING_OFFSET_HINT = "lb_setting_offset_hint";
// LB_ON and LB_OFF name no particular setting, so their rows must read correctly beside whichever
// switch shows them; a language that bends the word to its noun needs a neutral form.
inline constexpr const char* LB_ON = "lb_on";
inline constexpr const char* LB_OFF = "lb_off";
inline constexpr const char* BTN_OPEN = "btn_open";
inline constexpr const char* BTN_CALIBRATE = "btn_calibrate";
inline constexpr const char* PU_CALIBRATE_TITLE = "pu_calibrate_title";
inline constexpr const char* LB_CALIBRATE_HINT = "lb_calibrate_hint";
// Both numbers are arguments, so each translation can place them where its grammar wants. Under
// the rules of LocalizedText::Format, the arguments "3" and "8" turn "{0}/{1}" into "3/8", and
// with just one argument the result is nothing at all, because {1} has no value.
inline constexpr const char* LB_CALIBRATE_TAPS = "lb_calibrate_taps";      // "{0}" taps of "{1}"
inline constexpr const char* LB_CALIBRATE_RESULT = "lb_calibrate_result";  // "{0}": the offset
inline constexpr const char* BTN_TAP = "btn_tap";
inline constexpr const char* BTN_SAVE = "btn_save";
inline constexpr const char* BTN_AGAIN = "btn_again";
inline constexpr const char* PU_SONG_LOCKED_TITLE = "pu_song_locked_title";
inline constexpr const char* PU_SONG_LOCKED_MESSAGE = "pu_song_locked_message";
inline constexpr const char* PU_SONGS_UNLOCKED_TITLE = "pu_songs_unlocked_title";
inline constexpr const char* PU_SONG_INFO_TITLE = "pu_song_info_title";
inline constexpr const char* PU_COPYRIGHT_TITLE = "pu_copyright_title";
inline constexpr const char* PU_COPYRIGHT_MESSAGE = "pu_copyright_message";

// The shop, the daily reward, the leaderboard and the rating popup.
inline constexpr const char* SHOP_FREE_DIAMONDS_TITLE = "shop_free_diamonds_title";
inline constexpr const char* SHOP_FREE_VIDEO = "shop_free_video";
inline constexpr const char* SHOP_FREE_VIDEO_LIMIT = "shop_free_video_limit";
inline constexpr const char* SHOP_DIAMOND_PACKS = "shop_diamond_packs";
inline constexpr const char* DAILY_TITLE = "daily_title";
inline constexpr const char* DAILY_SUBTITLE = "daily_subtitle";
// The downloaded table keeps its own CLAIM and DAILY_REWARD. Which set a screen needs depends on
// the table it reads, not on the feature: the words "daily" and "claim" occur in both.
inline constexpr const char* DAILY_CLAIM = "daily_claim";
inline constexpr const char* LB_BOARD_TITLE = "lb_board_title";
inline constexpr const char* LB_BOARD_PLAYER = "lb_board_player";
// The rating popup's fixed texts are in this table, but the texts that depend on the stars given
// are built from PU_RATE_STAR and lie in the downloaded one. A change to its wording can therefore
// touch two tables.
inline constexpr const char* RATE_TITLE = "rate_title";
inline constexpr const char* RATE_MESSAGE = "rate_message";
inline constexpr const char* RATE_OPTION_SONGS = "rate_option_songs";
inline constexpr const char* RATE_OPTION_HARD = "rate_option_hard";
inline constexpr const char* RATE_OPTION_ADS = "rate_option_ads";
inline constexpr const char* RATE_SEND = "rate_send";
// The results screen, its share panel and its gift box.
inline constexpr const char* LB_RESULT_SCORE = "lb_result_score";
inline constexpr const char* LB_RESULT_BEST = "lb_result_best";
inline constexpr const char* LB_RESULT_DIAMONDS = "lb_result_diamonds";
inline constexpr const char* LB_RESULT_TRIAL = "lb_result_trial";
inline constexpr const char* BTN_REPLAY = "btn_replay";
inline constexpr const char* BTN_HOME = "btn_home";
inline constexpr const char* BTN_SONGS = "btn_songs";
inline constexpr const char* BTN_WATCH = "btn_watch";
inline constexpr const char* BTN_SHARE = "btn_share";
inline constexpr const char* LB_SHARE_TITLE = "lb_share_title";
inline constexpr const char* BTN_SHARE_MESSAGE = "btn_share_message";
inline constexpr const char* BTN_SHARE_OTHER = "btn_share_other";
inline constexpr const char* LB_GIFT_TITLE = "lb_gift_title";
inline constexpr const char* LB_GIFT_OPEN = "lb_gift_open";
inline constexpr const char* BTN_COLLECT = "btn_collect";
// The continue offer, the advertisements' popups and the embedded advertisement's panel.
inline constexpr const char* PU_CONTINUE_TITLE = "pu_continue_title";
// The continue offer has words in both tables: the keys here for the built-in one, and
// CONTINUE_TITLE, CONTINUE_WATCH_AD, CONTINUE_PAY and CONTINUE_NO_THANKS for the downloaded one.
// The pairs are close in meaning but not in spelling, "btn_continue_ad" against
// "continue_watch_ad", so check which table the code reads before reusing either.
inline constexpr const char* BTN_CONTINUE_AD = "btn_continue_ad";
inline constexpr const char* BTN_CONTINUE_DIAMONDS = "btn_continue_diamonds";
inline constexpr const char* BTN_NO_THANKS = "btn_no_thanks";
inline constexpr const char* PU_NO_ADS_TITLE = "pu_no_ads_title";
inline constexpr const char* LB_NO_ADS = "lb_no_ads";
inline constexpr const char* PU_ADS_OVER_TITLE = "pu_ads_over_title";
inline constexpr const char* LB_SURPRISE_ADS_OVER = "lb_surprise_ads_over";
inline constexpr const char* PU_REWARD_TITLE = "pu_reward_title";
inline constexpr const char* LB_REWARD_MESSAGE = "lb_reward_message";
inline constexpr const char* BTN_FIND_OUT_MORE = "btn_find_out_more";
inline constexpr const char* LB_SURPRISE_GIFT_DIAMONDS = "lb_surprise_gift_diamonds";
inline constexpr const char* LB_SURPRISE_GIFT_HEARTS = "lb_surprise_gift_hearts";
inline constexpr const char* AD_STANDIN_SPONSORED = "ad_standin_sponsored";
inline constexpr const char* AD_STANDIN_HEADLINE = "ad_standin_headline";
inline constexpr const char* AD_STANDIN_WATCH = "ad_standin_watch";
inline constexpr const char* AD_STANDIN_INTERSTITIAL = "ad_standin_interstitial";
inline constexpr const char* AD_STANDIN_REWARDED = "ad_standin_rewarded";
// The game screen: its loading panels, error panel, run labels and the tutorial popup.
inline constexpr const char* MAINGAME_DOWNLOADING = "maingame_downloading";
inline constexpr const char* MAINGAME_PREPARING = "maingame_preparing";
inline constexpr const char* ER_DOWNLOAD_SONG_FAILED = "er_download_song_failed";
inline constexpr const char* BTN_BACK = "btn_back";
inline constexpr const char* LB_ENDLESS = "lb_endless";
inline constexpr const char* LB_WATCHING = "lb_watching";
inline constexpr const char* BTN_STOP_AUTO_PLAY = "btn_stop_auto_play";
inline constexpr const char* PU_TUTORIAL_TITLE = "pu_tutorial_title";
// Each tutorial page has its own key. A third page would need a constant here, an entry in
// UI_TABLE and a row with a text in every shipped language; the number is simply part of the
// string.
inline constexpr const char* LB_TUTORIAL_PAGE1 = "lb_tutorial_page1";
inline constexpr const char* LB_TUTORIAL_PAGE2 = "lb_tutorial_page2";
inline constexpr const char* BTN_NEXT = "btn_next";
inline constexpr const char* BTN_DONE = "btn_done";
inline constexpr const char* LB_DONT_SHOW_AGAIN = "lb_dont_show_again";
// Declared near the end but listed first in UI_TABLE, like the two constants after it. The order
// of the array carries no meaning for a lookup by key, so do not work out an entry's index from
// its place among the constants.
inline constexpr const char* ER_STORAGE_FULL = "er_storage_full";
inline constexpr const char* ER_STORAGE_NOT_WRITABLE = "er_storage_not_writable";
// GameManager::CatalogueUnavailable turns true when a refresh fails and just the built-in songs
// are held; a text for that moment must not need the server, and this table is built in.
inline constexpr const char* LB_CATALOGUE_UNAVAILABLE = "lb_catalogue_unavailable";

// The element type and the length are deduced from the list: each entry is a const char*, so the
// length follows by itself when a line is added. An entry of another type, such as a
// std::string_view, would stop the deduction. The array has to come after its constants, as a name
// can be used only once it is declared. A constant left out here still compiles and still serves
// as a key; it merely escapes whatever walks the array.
inline constexpr std::array UI_TABLE{ER_STORAGE_FULL,
                                     ER_STORAGE_NOT_WRITABLE,
                                     LB_CATALOGUE_UNAVAILABLE,
                                     ER_DOWNLOAD_ACH_FAILED,
                                     ER_DOWNLOAD_USERDATA_FAILED,
                                     ER_DOWNLOAD_LOCALIZATION_FAILED,
                                     BTN_RETRY,
                                     BTN_OK,
                                     BTN_CLOSE,
                                     LB_LOADING,
                                     LB_CHOOSE_LANGUAGE,
                                     LB_NO_INTERNET,
                                     PU_QUIT_TITLE,
                                     PU_QUIT_MESSAGE,
                                     BTN_PLAY,
                                     BTN_QUIT,
                                     PU_NOTICE_TITLE,
                                     LB_ADS_OVER,
                                     PU_PROFILE_TITLE,
                                     LB_CONNECT_REWARD,
                                     BTN_CONNECT,
                                     BTN_SIGN_OUT,
                                     PU_CHOOSER_TITLE,
                                     LB_CHOOSER_CLOUD,
                                     LB_CHOOSER_DEVICE,
                                     LB_CHOOSER_SONGS,
                                     BTN_KEEP,
                                     PU_CONSENT_TITLE,
                                     PU_CONSENT_MESSAGE,
                                     BTN_ALLOW,
                                     BTN_REFUSE,
                                     LB_LOGIN_TILE,
                                     LB_APP_NOT_INSTALLED,
                                     LB_NEW_BEST,
                                     BTN_CONTACT_SUPPORT,
                                     LB_LAST_PLAYED,
                                     LB_BEST_SCORE,
                                     BTN_TRY_WITH_AD,
                                     LB_LOCKED,
                                     LB_BANNER_HOT,
                                     LB_BANNER_NEW,
                                     LB_BANNER_POPULAR,
                                     LB_COMING_SOON_BANNER,
                                     LB_SURPRISE_GIFT,
                                     LB_SETTING_SOUND,
                                     LB_SETTING_HAPTICS,
                                     LB_SETTING_LANGUAGE,
                                     LB_SETTING_NOTICES,
                                     LB_SETTING_PROFILE,
                                     LB_SETTING_PRIVACY,
                                     LB_SETTING_RATE,
                                     LB_SETTING_OFFSET,
                                     LB_SETTING_OFFSET_HINT,
                                     LB_ON,
                                     LB_OFF,
                                     BTN_OPEN,
                                     BTN_CALIBRATE,
                                     PU_CALIBRATE_TITLE,
                                     LB_CALIBRATE_HINT,
                                     LB_CALIBRATE_TAPS,
                                     LB_CALIBRATE_RESULT,
                                     BTN_TAP,
                                     BTN_SAVE,
                                     BTN_AGAIN,
                                     PU_SONG_LOCKED_TITLE,
                                     PU_SONG_LOCKED_MESSAGE,
                                     PU_SONGS_UNLOCKED_TITLE,
                                     PU_SONG_INFO_TITLE,
                                     PU_COPYRIGHT_TITLE,
                                     PU_COPYRIGHT_MESSAGE,
                                     SHOP_FREE_DIAMONDS_TITLE,
                                     SHOP_FREE_VIDEO,
                                     SHOP_FREE_VIDEO_LIMIT,
                                     SHOP_DIAMOND_PACKS,
                                     DAILY_TITLE,
                                     DAILY_SUBTITLE,
                                     DAILY_CLAIM,
                                     LB_BOARD_TITLE,
                                     LB_BOARD_PLAYER,
                                     RATE_TITLE,
                                     RATE_MESSAGE,
                                     RATE_OPTION_SONGS,
                                     RATE_OPTION_HARD,
                                     RATE_OPTION_ADS,
                                     RATE_SEND,
                                     LB_RESULT_SCORE,
                                     LB_RESULT_BEST,
                                     LB_RESULT_DIAMONDS,
                                     LB_RESULT_TRIAL,
                                     BTN_REPLAY,
                                     BTN_HOME,
                                     BTN_SONGS,
                                     BTN_WATCH,
                                     BTN_SHARE,
                                     LB_SHARE_TITLE,
                                     BTN_SHARE_MESSAGE,
                                     BTN_SHARE_OTHER,
                                     LB_GIFT_TITLE,
                                     LB_GIFT_OPEN,
                                     BTN_COLLECT,
                                     PU_CONTINUE_TITLE,
                                     BTN_CONTINUE_AD,
                                     BTN_CONTINUE_DIAMONDS,
                                     BTN_NO_THANKS,
                                     PU_NO_ADS_TITLE,
                                     LB_NO_ADS,
                                     PU_ADS_OVER_TITLE,
                                     LB_SURPRISE_ADS_OVER,
                                     PU_REWARD_TITLE,
                                     LB_REWARD_MESSAGE,
                                     BTN_FIND_OUT_MORE,
                                     LB_SURPRISE_GIFT_DIAMONDS,
                                     LB_SURPRISE_GIFT_HEARTS,
                                     AD_STANDIN_SPONSORED,
                                     AD_STANDIN_HEADLINE,
                                     AD_STANDIN_WATCH,
                                     AD_STANDIN_INTERSTITIAL,
                                     AD_STANDIN_REWARDED,
                                     MAINGAME_DOWNLOADING,
                                     MAINGAME_PREPARING,
                                     ER_DOWNLOAD_SONG_FAILED,
                                     BTN_BACK,
                                     LB_ENDLESS,
                                     LB_WATCHING,
                                     BTN_STOP_AUTO_PLAY,
                                     PU_TUTORIAL_TITLE,
                                     LB_TUTORIAL_PAGE1,
                                     LB_TUTORIAL_PAGE2,
                                     BTN_NEXT,
                                     BTN_DONE,
                                     LB_DONT_SHOW_AGAIN,
                                     LB_SETTING_MUSIC,
                                     LB_SETTING_SUPPORT,
                                     LB_LEVEL_RANKING_TITLE,
                                     LB_LEVEL_RANKING_EMPTY,
                                     PU_PURCHASE_THANKS_TITLE,
                                     PAY_SHEET_STORE,
                                     PAY_SHEET_NOTE,
                                     PAY_SHEET_BUY,
                                     PAY_SHEET_CANCEL,
                                     LB_SHARED,
                                     LB_RANKING_HOW};

// The game's own table, "LocalizationData.csv" from the content server. Texts with "{0}" are formats.
inline constexpr const char* OK = "ok";
// Rows of this table arrive as CSV, so a text with a comma must stand in double quotes. By the
// rule of LocalizationManager::SplitFields, in id,"Well, done" the first comma has two quotes
// after it and separates the fields, while the second has one and stays in the text. ParseValue
// then trims the outer quotes and removes backslashes, so an escape such as \n does not survive as
// written.
inline constexpr const char* MORE_STAR_TO_UNLOCK = "more_star_to_unlock";
inline constexpr const char* MORE_CROWN_TO_UNLOCK = "more_crown_to_unlock";
// Crowns have three keys: this one, MORE_CROWN_TO_UNLOCK above and UNLOCK_WITH_CROWNS near the end
// of the constants. The spelling differs, "crown" here and "crowns" there, so use the constant
// rather than typing the string.
inline constexpr const char* GAIN_CROWN_UNLOCK = "gain_crown_unlock";
inline constexpr const char* SUPPORTIVE_MSG_1 = "supportive_msg_1";
// With a best of 500 and a run of 430, this text concerns the 70 points still lacking, while
// ENCOURAGE_MSG_2 concerns the 430. Take care not to swap them: either number would still read as
// a plausible sentence in the wrong text.
inline constexpr const char* ENCOURAGE_MSG_1 = "encourage_msg_1";  // a lost run: points short of the best
inline constexpr const char* ENCOURAGE_MSG_2 = "encourage_msg_2";  // a lost run: its score
inline constexpr const char* BONUS = "bonus";
// Holds just the start of a key, which is why GAME_TABLE does not list it under this name. With 4
// stars the key is "pu_rate_star" + "4" = "pu_rate_star4", one of the five literals listed there;
// 0 or 6 would give a key that the array does not contain. Changing this string means changing
// those five literals by hand, as they are not derived from it.
inline constexpr const char* PU_RATE_STAR = "pu_rate_star";  // followed by the stars given, 1 to 5
inline constexpr const char* EXIT_ONLINE = "exit_online";
// The online game's price: the text before the number of diamonds, the text after, and the button
// that earns them. (Plain words: the content check refuses keys that read as numbers.)
inline constexpr const char* ONLINE_PRICE_BEFORE = "online_price_before";
// With a price of 20 the line reads: the text before, 20, this text. A language that starts with
// the number has to move its words into this half, since the number's place is fixed by the split
// and not by a {0}.
inline constexpr const char* ONLINE_PRICE_AFTER = "online_price_after";
inline constexpr const char* ONLINE_WATCH_AD = "online_watch_ad";
inline constexpr const char* CONTINUE_TITLE = "continue_title";
inline constexpr const char* CONTINUE_WATCH_AD = "continue_watch_ad";
inline constexpr const char* CONTINUE_PAY = "continue_pay";
inline constexpr const char* CONTINUE_NO_THANKS = "continue_no_thanks";
// SHOP_ keys are found in both tables. SHOP_HEARTS, SHOP_DIAMONDS, SHOP_FREE_DIAMONDS and
// SHOP_RECHARGE_INFO belong to the downloaded one, whereas SHOP_FREE_DIAMONDS_TITLE,
// SHOP_FREE_VIDEO, SHOP_FREE_VIDEO_LIMIT and SHOP_DIAMOND_PACKS belong to the built-in one.
inline constexpr const char* SHOP_HEARTS = "shop_hearts";
inline constexpr const char* SHOP_DIAMONDS = "shop_diamonds";
inline constexpr const char* SHOP_FREE_DIAMONDS = "shop_free_diamonds";
inline constexpr const char* LIVES_ITEM = "lives_item";
inline constexpr const char* SONG_LOCKED = "song_locked";
inline constexpr const char* TRY_WITH_AD = "try_with_ad";
inline constexpr const char* COMING_SOON = "coming_soon";
// The LB_ beginning does not tell the table: the LB_ names from here down are looked up in the
// downloaded table, those further up in the built-in one. The array that lists a constant is the
// guide.
inline constexpr const char* LB_SCORE = "lb_score";
inline constexpr const char* LB_BEST = "lb_best";
inline constexpr const char* LB_TAP_TO_START = "lb_tap_to_start";
// MAINGAME_DOWNLOADING is a similar key of the built-in table. This one depends on the downloaded
// table having been read, which the other does not.
inline constexpr const char* LB_DOWNLOADING = "lb_downloading";
inline constexpr const char* DAILY_REWARD = "daily_reward";
inline constexpr const char* CLAIM = "claim";
// The game screen: the continue offer's word for a short run, the resume tile, the timing grades, the
// pause panel and the ready screen's best score.
inline constexpr const char* LB_KEEP_GOING = "lb_keep_going";
inline constexpr const char* LB_TAP_TO_GO_ON = "lb_tap_to_go_on";
// The three grades are separate texts, not one format with the grade as its argument, so each can
// be translated as a full exclamation. A further grade needs its own constant and its own entry in
// GAME_TABLE.
inline constexpr const char* GRADE_PERFECT = "grade_perfect";
inline constexpr const char* GRADE_GREAT = "grade_great";
inline constexpr const char* GRADE_GOOD = "grade_good";
inline constexpr const char* PAUSE_TITLE = "pause_title";
inline constexpr const char* PAUSE_RESUME = "pause_resume";
inline constexpr const char* PAUSE_RESTART = "pause_restart";
inline constexpr const char* PAUSE_HOME = "pause_home";
// A format with one argument: under the rules of LocalizedText::Format, the text "Best: {0}" with
// the argument "1200" gives "Best: 1200". A brace meant to be seen has to be doubled, and a
// malformed format yields nothing.
inline constexpr const char* LB_BEST_SCORE_VALUE = "lb_best_score_value";  // "{0}": the best score

inline constexpr const char* UNLOCK_WITH_CROWNS = "unlock_with_crowns";
inline constexpr const char* UNLOCK_WITH_DIAMONDS = "unlock_with_diamonds";
inline constexpr const char* DIAMOND_PACK_TITLE = "diamond_pack_title";
inline constexpr const char* DIAMOND_PACK_ARRIVED = "diamond_pack_arrived";
inline constexpr const char* RESULT_REWARDS_HINT = "result_rewards_hint";
inline constexpr const char* SHOP_RECHARGE_INFO = "shop_recharge_info";
// The five rating keys are written as literals because PU_RATE_STAR holds just their common start.
// Literals and constants can stand in one list: the deduction takes its arguments by value, so
// "pu_rate_star1", an array of 14 characters with its terminator, becomes a const char* like the
// rest. The entries are complete keys, so code that walks the array can look each one up as it is.
inline constexpr std::array GAME_TABLE{OK,
                                       MORE_STAR_TO_UNLOCK,
                                       MORE_CROWN_TO_UNLOCK,
                                       GAIN_CROWN_UNLOCK,
                                       SUPPORTIVE_MSG_1,
                                       ENCOURAGE_MSG_1,
                                       ENCOURAGE_MSG_2,
                                       BONUS,
                                       "pu_rate_star1",
                                       "pu_rate_star2",
                                       "pu_rate_star3",
                                       "pu_rate_star4",
                                       "pu_rate_star5",
                                       EXIT_ONLINE,
                                       ONLINE_PRICE_BEFORE,
                                       ONLINE_PRICE_AFTER,
                                       ONLINE_WATCH_AD,
                                       CONTINUE_TITLE,
                                       CONTINUE_WATCH_AD,
                                       CONTINUE_PAY,
                                       CONTINUE_NO_THANKS,
                                       SHOP_HEARTS,
                                       SHOP_DIAMONDS,
                                       SHOP_FREE_DIAMONDS,
                                       LIVES_ITEM,
                                       SONG_LOCKED,
                                       TRY_WITH_AD,
                                       COMING_SOON,
                                       LB_SCORE,
                                       LB_BEST,
                                       LB_TAP_TO_START,
                                       LB_DOWNLOADING,
                                       DAILY_REWARD,
                                       CLAIM,
                                       UNLOCK_WITH_CROWNS,
                                       UNLOCK_WITH_DIAMONDS,
                                       DIAMOND_PACK_TITLE,
                                       DIAMOND_PACK_ARRIVED,
                                       RESULT_REWARDS_HINT,
                                       SHOP_RECHARGE_INFO,
                                       LB_KEEP_GOING,
                                       LB_TAP_TO_GO_ON,
                                       GRADE_PERFECT,
                                       GRADE_GREAT,
                                       GRADE_GOOD,
                                       PAUSE_TITLE,
                                       PAUSE_RESUME,
                                       PAUSE_RESTART,
                                       PAUSE_HOME,
                                       LB_BEST_SCORE_VALUE};
// The configuration's tips ("tipsKey") are looked up in the game's table as well.

}  // namespace Vantu::Utils::TextKeys
