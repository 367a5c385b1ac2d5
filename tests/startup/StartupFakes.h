/*
 * Lets a test play the start-up sequence without a real screen, login or download, and read back
 * afterwards what was asked for. The answers come in two ways: refreshes, and user data by
 * default, call back before the request returns, while logins wait until the test fires the stored
 * handler. Code under test must therefore have its own state ready before it makes a request.
 * Failures are set up beforehand through plain public fields.
 */
#pragma once
// Stand-ins for what the start-up pipeline drives: a first screen that records what it was told, the
// keepers with a login and a profile that answer when the test says so, and refreshes that count
// their calls and fail on demand.
#include <functional>
#include <string>
#include <vector>

#include "core/startup/StartupRefreshes.h"
#include "core/startup/StartupScreen.h"
#include "core/startup/StartupServices.h"

namespace MuvraTest {

// Most calls land in one list, so a test can compare their order. EnterGame, ShowNoInternet and
// UpdateLoadProgress have their own fields and leave no entry in that list.
class RecordingStartupScreen : public Vantu::Keyfall::StartupScreen {
public:
    void Initialize() override { calls.push_back("Initialize"); }
    // One method gives two different entries: true is recorded as "ShowLoading", false as
    // "HideLoading".
    void ShowLoading(bool state) override { calls.push_back(state ? "ShowLoading" : "HideLoading"); }
    void ShowMessage(const std::string& text) override {
        // Holds the latest text and is not cleared by HideMessage, so it tells what was last said,
        // not what is still showing.
        message = text;
        calls.push_back("ShowMessage " + text);
    }
    void HideMessage() override { calls.push_back("HideMessage"); }
    void ShowRetryButton() override {
        retryShown = true;
        calls.push_back("ShowRetryButton");
    }
    void HideRetryButton() override {
        retryShown = false;
        calls.push_back("HideRetryButton");
    }
    void EnterGame() override { ++entered; }
    void ShowLanguageOptions(const std::string& language) override {
        calls.push_back("Language " + language);
    }
    void ShowNoInternet() override { ++noInternet; }
    void UpdateLoadProgress(float p) override { progress.push_back(p); }

    std::vector<std::string> calls;
    std::string message;
    bool retryShown = false;
    int entered = 0;
    int noInternet = 0;
    std::vector<float> progress;
};

// Counts what it is asked to do and keeps the handlers it is given, so the test decides when a
// login ends and how.
class FakeStartupServices : public Vantu::Keyfall::StartupServices {
public:
    void LoginWithAuthService() override { ++guestLogins; }
    void LoginwithFB(std::function<void(bool, const std::string&)> response) override {
        ++facebookLogins;
        facebookResponse = std::move(response);
    }
    void ConnectLoginSuccess(std::function<void()> handler) override { loginSuccess = std::move(handler); }
    // After this SucceedLogin does nothing, which lets a test show that a late success is ignored.
    void DisconnectLoginSuccess() override { loginSuccess = nullptr; }
    void InitializeProfile() override { ++profileInitialized; }
    void InitializeUserData(std::function<void(bool)> onCompleted) override {
        ++userDataAsked;
        // With answerUserData off, the callback is parked in pendingUserData and the test passes
        // the result itself, so userDataSucceeds plays no part. A second unanswered request
        // replaces the parked one.
        if (answerUserData)
            onCompleted(userDataSucceeds);
        else
            pendingUserData = std::move(onCompleted);
    }
    std::string AchievementPropertiesCSV() const override { return propertiesCsv; }
    std::string AchievementUnlockedAndClaimedCSV() const override { return achievementsCsv; }
    void RestoreAchievementDataFromDump(const std::string& p, const std::string& a) override {
        // Both dumps go into one entry, properties first: "a" and "b" are stored as "a|b".
        restored.push_back(p + "|" + a);
    }
    void InitializeKeepers() override { ++keepers; }
    void InitializeAds() override { ++ads; }
    // Keeps each start number in call order, so the size of the list is also the number of calls.
    void InitializeAnalytics(int numStart) override { analyticsStarts.push_back(numStart); }
    void InitializeSceneManager() override { ++sceneManager; }

    // The login succeeds: what the platform services announce.
    void SucceedLogin() {
        if (loginSuccess) loginSuccess();
    }

    int guestLogins = 0;
    int facebookLogins = 0;
    std::function<void(bool, const std::string&)> facebookResponse;
    std::function<void()> loginSuccess;
    int profileInitialized = 0;
    int userDataAsked = 0;
    bool answerUserData = true;
    bool userDataSucceeds = true;
    std::function<void(bool)> pendingUserData;
    std::string propertiesCsv;
    std::string achievementsCsv;
    std::vector<std::string> restored;
    int keepers = 0;
    int ads = 0;
    std::vector<int> analyticsStarts;
    int sceneManager = 0;
};

// Answers every refresh at once, successfully unless told otherwise.
class CountingRefreshes : public Vantu::Keyfall::StartupRefreshes {
public:
    void RefreshGameVersionsData(Callback onComplete, ErrorCallback onError) override {
        ++versions;
        Answer(failVersions, onComplete, onError);
    }
    void RefreshStoreData(ChangedCallback onComplete, ErrorCallback onError) override {
        ++store;
        // Written out instead of using Answer because this completion callback takes a bool;
        // success passes false.
        if (failStore > 0) {
            --failStore;
            onError("store.csv: HTTP 500");
        } else {
            onComplete(false);
        }
    }
    void RefreshAchievementData(Callback onComplete, ErrorCallback onError) override {
        ++achievements;
        Answer(failAchievements, onComplete, onError);
    }
    void RefreshLocalizationData(Callback onComplete, ErrorCallback onError) override {
        ++localization;
        Answer(failLocalization, onComplete, onError);
    }

    int versions = 0, store = 0, achievements = 0, localization = 0;
    // How many of the next calls fail.
    int failVersions = 0, failStore = 0, failAchievements = 0, failLocalization = 0;

private:
    // Takes the counter by reference so that each failure uses up one. With failVersions at 2, the
    // first two calls fail, the third completes, and versions ends at 3.
    static void Answer(int& fails, const Callback& onComplete, const ErrorCallback& onError) {
        if (fails > 0) {
            // Lowered before the callback runs, so a retry made from inside onError already sees
            // the new count.
            --fails;
            onError("no connection");
        } else {
            onComplete();
        }
    }
};

}  // namespace MuvraTest
