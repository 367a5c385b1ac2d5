// The version file and catalogue refreshes against a loopback content server, through every branch.
#include "GameManagerFixture.h"
#include "content/catalogue/StoreDataParser.h"

using namespace Vantu::Keyfall;
using MuvraTest::RefreshOutcome;

namespace {

// Twenty column names. The row builders below write twenty cells in this same order, because the
// parser skips a record whose length differs from the header's.
const std::string kHeader =
    "ID,name,author,songURL,posterUrl,fileVersion,storeID,price,starsToUnlock,maxBPM,tickPerTile,"
    "speedModifier,baseSpeed,1crownSpeed,2crownSpeed,3crownSpeed,4crownSpeed,speedPerStar,type,TryWithAds\n";

// The built-in songs' table the content build puts among the resources.
void WriteBuiltInCatalogue(const std::filesystem::path& assets) {
    // The folder has to exist before the stream opens, since std::ofstream creates files but not
    // directories.
    std::filesystem::create_directories(assets / "songs");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test creates the manager. Two rows are written, and the tests that fall back to
    // this table expect exactly two songs.
    std::ofstream(assets / "songs" / "built-in.csv")
        << kHeader << "1,Built One,Me,,b1,1,built1,0,0,120,48,1,1,1,1,1,1,0,0,0\n"
        << "2,Built Two,Me,,b2,1,built2,0,0,120,48,1,1,1,1,1,1,0,0,0\n";
}

// Builds one complete catalogue row in kHeader's column order, with every text cell derived from
// the id. Song(2, 2) gives ID 2, songURL "s2.ogg", storeID "song2" and type 2. The type goes in
// the second cell from the end, and type 1 puts the song in the hot list.
std::string Song(int id, int type = 0) {
    std::string n = std::to_string(id);
    return n + ",Song " + n + ",Me,s" + n + ".ogg,p" + n + ",1,song" + n + ",0,0,120,48,1,1,1,1,1,1,0," +
           std::to_string(type) + ",0\n";
}

// Only the three numbers vary. "config" stays 1 and the Android version stays "1.0.3", which the
// first test reads back to show that text fields arrive too.
std::string VersionJson(int store, int tid, int codeVersion) {
    return R"({"config":1,"store":)" + std::to_string(store) + R"(,"tid":)" + std::to_string(tid) +
           R"(,"codeVersion":)" + std::to_string(codeVersion) + R"(,"androidgameversion":"1.0.3"})";
}

class VersionRefresh : public MuvraTest::GameManagerTest {
protected:
    // Runs one version refresh to its end and returns what the callbacks recorded. Pump runs the
    // host until either callback has fired. The three extra steps then give a wrongly repeated
    // callback time to arrive, which would push calls() past 1 and fail the test.
    RefreshOutcome Refresh() {
        RefreshOutcome outcome;
        manager().RefreshGameVersionsData(outcome.Complete(), outcome.Error());
        EXPECT_TRUE(Pump([&] { return outcome.calls() > 0; }));
        host.Step(3);
        EXPECT_EQ(outcome.calls(), 1);
        return outcome;
    }
    // Puts versions straight into memory, bypassing both file and server, so a test can start as
    // if an earlier load had succeeded. The store number then shows whether a failed refresh left
    // them alone.
    void HoldVersions(int store) {
        manager().versionsData = std::make_shared<GameVersionModel>();
        manager().versionsData->store = store;
    }
};

// Follows the downloaded values into memory first, then proves separately that they were written
// to disk.
TEST_F(VersionRefresh, DownloadedVersionsAreHeldAndKeptInTheVersionFile) {
    server.AddFile("version.txt", VersionJson(5, 3, 2));
    auto outcome = Refresh();
    ASSERT_EQ(outcome.completes.size(), 1u);
    ASSERT_NE(manager().VersionsData(), nullptr);
    EXPECT_EQ(manager().VersionsData()->store, 5);
    EXPECT_EQ(manager().VersionsData()->tid, 3);
    EXPECT_EQ(manager().VersionsData()->androidgameversion, "1.0.3");
    EXPECT_EQ(manager().gameVersionURL, server.Url("version.txt"));

    // With the copy in memory dropped, the store number 5 can only come back from the kept version
    // file.
    manager().versionsData.reset();
    manager().LoadLocalGameVersions();
    ASSERT_NE(manager().VersionsData(), nullptr);
    EXPECT_EQ(manager().VersionsData()->store, 5);
}

// The cache is cleared when the downloaded codeVersion is above the kept "CodeVersion" preference,
// and the preference is then raised to match. Traced here: nothing kept and 2 arrives, one clear;
// 2 again, still one; 3 arrives, two clears.
TEST_F(VersionRefresh, AGrowingCodeVersionClearsTheBundleCacheOnce) {
    server.AddFile("version.txt", VersionJson(5, 3, 2));
    Refresh();  // no "CodeVersion" kept yet
    EXPECT_EQ(services.bundleCacheCleared, 1);
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("CodeVersion"), 2);
    Refresh();  // the same number on the next launch
    EXPECT_EQ(services.bundleCacheCleared, 1);
    server.AddFile("version.txt", VersionJson(5, 3, 3));
    Refresh();
    EXPECT_EQ(services.bundleCacheCleared, 2);
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("CodeVersion"), 3);
}

// Without a network the outcome depends on what is in memory: an error when no versions are held,
// a normal completion when they are. The request count of 0 covers both refreshes, so neither
// attempt reached the server.
TEST_F(VersionRefresh, OfflineFirstLaunchFailsAndALaterOneUsesTheHeldVersions) {
    online = false;
    auto first = Refresh();
    EXPECT_EQ(first.errors, (std::vector<std::string>{"Fail to initial game version file"}));
    HoldVersions(7);
    auto later = Refresh();
    EXPECT_EQ(later.completes.size(), 1u);
    EXPECT_TRUE(log.Contains("Can not connect to the Internet, using local game version data"));
    EXPECT_EQ(server.RequestCount("version.txt"), 0);
}

// The same status 500 answer is met twice, first with nothing held and then with versions held.
// Only the first reaches the error callback; the second completes, logs the fallback and leaves
// store at 7.
TEST_F(VersionRefresh, AFailedDownloadIsAnErrorOnlyWhenNothingIsHeld) {
    server.FailWith("version.txt", 500);
    auto first = Refresh();
    ASSERT_EQ(first.errors.size(), 1u);
    // rfind with position 0 can only match at the start, so this is a prefix test. The text after
    // the prefix comes from the transport and is not pinned; the size check below only demands
    // that there is some.
    EXPECT_EQ(first.errors[0].rfind("Error trying to download game versions data \n ", 0), 0u)
        << first.errors[0];
    EXPECT_GT(first.errors[0].size(), std::string("Error trying to download game versions data \n ").size());

    HoldVersions(7);
    auto later = Refresh();
    EXPECT_EQ(later.completes.size(), 1u);
    EXPECT_TRUE(log.Contains("Failed to download game versions data from the Internet, using local one"));
    EXPECT_EQ(manager().VersionsData()->store, 7);
}

// Here the transfer succeeds but the body is not JSON. The bad answer must not be written as the
// "version" file, or a later launch would load it as its local copy.
TEST_F(VersionRefresh, AnUnreadableVersionFileIsAnErrorOnlyWhenNothingIsHeld) {
    server.AddFile("version.txt", "<html>maintenance</html>");
    auto first = Refresh();
    EXPECT_EQ(first.errors, (std::vector<std::string>{"Error trying to parse game version data \n "}));
    EXPECT_TRUE(log.Contains("Could not de-serialize game version data downloaded from server"));
    EXPECT_FALSE(WritableExists("version"));

    HoldVersions(7);
    auto later = Refresh();
    EXPECT_EQ(later.completes.size(), 1u);
    EXPECT_TRUE(
        log.Contains("Failed to download game version data from the Internet, using local game version"));
    EXPECT_EQ(manager().VersionsData()->store, 7);
}

// Fixture for the catalogue refresh, which needs a configuration, versions and an answer for
// store.csv. Each test supplies or withholds these to choose the branch it takes.
class StoreRefresh : public MuvraTest::GameManagerTest {
protected:
    // Both are set up before a test first calls manager(), because creating the manager already
    // starts the text table's first fetch. Without a served table that fetch would fail in the
    // background of these tests.
    StoreRefresh() {
        WriteResource("config.json", R"({"maxContinuePerGame":3})");
        server.AddFile("LocalizationData.csv", "ID,english\nk,v");
    }
    // Fills the two inputs the refresh checks for, leaving any held catalogue untouched. With
    // store 5 and tid 2 the tests expect catalogue version 9, so a catalogue held at 9 is current
    // and one at 8 or 3 is not.
    void Prepare(int store) {
        manager().LoadGameConfigDataFromLocal();
        manager().versionsData = std::make_shared<GameVersionModel>();
        manager().versionsData->store = store;
        manager().versionsData->tid = 2;
    }
    // Runs one catalogue refresh and checks that exactly one callback fires. The completion
    // carries a bool: true when a new catalogue replaced the old one, false when the held one
    // stays in use.
    RefreshOutcome Refresh() {
        RefreshOutcome outcome;
        manager().RefreshStoreData(outcome.Changed(), outcome.Error());
        EXPECT_TRUE(Pump([&] { return outcome.calls() > 0; }));
        host.Step(3);
        EXPECT_EQ(outcome.calls(), 1);
        return outcome;
    }
    // Creates a held catalogue with the single song "song1" and the given version. Parsing does
    // not set the version, so it is stamped by hand. Tests serve catalogues of another size, which
    // lets a song count tell the held one from a new one.
    void HoldCatalogue(int version) {
        manager().storeData = std::make_shared<StoreDataModel>();
        StoreDataParser::Parse(kHeader + Song(1), *manager().storeData);
        manager().storeData->version = version;
    }
};

// Covers the whole life of a catalogue: download, stamp, save, reload, and the skipped second
// fetch. Of the three songs only Song(1, 1) has type 1, hence one hot song.
TEST_F(StoreRefresh, ADownloadedCatalogueIsStampedSavedAndNotFetchedAgain) {
    Prepare(5);
    server.AddFile("store.csv", kHeader + Song(1, 1) + Song(2, 2) + Song(3));
    auto outcome = Refresh();
    EXPECT_EQ(outcome.completes, (std::vector<bool>{true}));
    ASSERT_NE(manager().StoreData(), nullptr);
    EXPECT_EQ(manager().StoreData()->version, 9);
    EXPECT_EQ(manager().StoreData()->listAllSongs.size(), 3u);
    EXPECT_EQ(manager().StoreData()->listHotSongs.size(), 1u);
    EXPECT_EQ(manager().storeURL, server.Url("store.csv"));
    EXPECT_TRUE(log.Contains("Successfully download store data"));
    EXPECT_TRUE(log.Contains("New game store data loaded, version: 9"));

    // The reload must restore the version along with the songs. The next refresh compares that
    // version, so if the stamp were lost on disk every launch would download the catalogue again.
    manager().storeData.reset();
    manager().LoadStoreDataFromLocal();
    ASSERT_NE(manager().StoreData(), nullptr);
    EXPECT_EQ(manager().StoreData()->version, 9);
    EXPECT_EQ(manager().StoreData()->listAllSongs.size(), 3u);

    auto again = Refresh();
    EXPECT_EQ(again.completes, (std::vector<bool>{false}));
    EXPECT_TRUE(log.Contains("No changes to store data, skipping updates..."));
    EXPECT_EQ(server.RequestCount("store.csv"), 1);
}

// The player's songs live in a table of their own, mysongs/store.csv in the writable folder, and
// are merged each time a catalogue is put in memory. The saved catalogue must stay free of them,
// otherwise a removed song would linger or a reload would list it twice.
TEST_F(StoreRefresh, ThePlayersOwnSongsJoinTheCatalogueInMemoryButAreNotKeptInIt) {
    Prepare(5);
    server.AddFile("store.csv", kHeader + Song(1) + Song(2));
    const std::string table = (std::filesystem::path(writable) / "mysongs" / "store.csv").string();
    ASSERT_TRUE(Platform::Storage::WriteFileAtomically(
        table, kHeader + "100000,My Tune,Me,my_tune.ogg,,1,my_tune,0,0,120,48,1,1,1,1,1,1,0,0,0\n"));
    auto outcome = Refresh();
    EXPECT_EQ(outcome.completes, (std::vector<bool>{true}));
    ASSERT_NE(manager().StoreData(), nullptr);
    // Asks the manager again on each call instead of holding a pointer, because storeData is reset
    // and replaced between the calls.
    auto ids = [this] {
        std::vector<std::string> out;
        for (auto& s : manager().StoreData()->listAllSongs) out.push_back(s.storeID);
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<std::string>{"my_tune", "song1", "song2"}));
    // The table names only "my_tune.ogg"; the merge has turned it into a file URL, so the song is
    // not looked for on the content server.
    EXPECT_EQ(manager().StoreData()->listAllSongs[0].songURL.rfind("file://", 0), 0u);

    // Loading the kept catalogue merges again, once.
    manager().storeData.reset();
    manager().LoadStoreDataFromLocal();
    ASSERT_NE(manager().StoreData(), nullptr);
    EXPECT_EQ(ids(), (std::vector<std::string>{"my_tune", "song1", "song2"}));

    // The kept file holds the server's songs only: without the table the own song is gone.
    std::filesystem::remove(table);
    manager().storeData.reset();
    manager().LoadStoreDataFromLocal();
    ASSERT_NE(manager().StoreData(), nullptr);
    EXPECT_EQ(ids(), (std::vector<std::string>{"song1", "song2"}));
}

// The store callback does not wait for the text table, hence the second Pump on its flag. The
// served body lacks a final line break, and the written file has one added.
TEST_F(StoreRefresh, EveryRefreshFetchesTheTextTableAtItsVersion) {
    Prepare(5);
    HoldCatalogue(9);
    Refresh();
    ASSERT_TRUE(Pump([&] { return manager().localizationFileAvailable; }));
    EXPECT_EQ(ReadWritable("LocalizationData.csv"), "ID,english\nk,v\n");
}

// Version 8 is held while 9 is wanted, so the held catalogue does not stop the download. Two songs
// in place of the held one show that the list was replaced, not extended.
TEST_F(StoreRefresh, AHeldCatalogueOfAnotherVersionIsFetchedAgain) {
    Prepare(5);
    HoldCatalogue(8);
    server.AddFile("store.csv", kHeader + Song(4) + Song(5));
    auto outcome = Refresh();
    EXPECT_EQ(outcome.completes, (std::vector<bool>{true}));
    EXPECT_EQ(manager().StoreData()->listAllSongs.size(), 2u);
    EXPECT_EQ(manager().StoreData()->version, 9);
}

// Versions are supplied so that the missing configuration is the only thing that can stop this
// refresh.
TEST_F(StoreRefresh, WithoutConfigurationItFails) {
    manager().versionsData = std::make_shared<GameVersionModel>();
    auto outcome = Refresh();
    EXPECT_EQ(outcome.errors, (std::vector<std::string>{"Config is null"}));
}

// Without versions there is no number to compare or fetch by, so the refresh ends early: with an
// error if no catalogue is held, with false if one is.
TEST_F(StoreRefresh, WithoutVersionsTheHeldCatalogueIsUsedAndNothingFetched) {
    manager().LoadGameConfigDataFromLocal();
    auto none = Refresh();
    EXPECT_EQ(none.errors, (std::vector<std::string>{"Version data is null"}));
    HoldCatalogue(9);
    auto held = Refresh();
    EXPECT_EQ(held.completes, (std::vector<bool>{false}));
    EXPECT_EQ(server.RequestCount("store.csv"), 0);
    // Waiting for the table first makes the count below final. Two refreshes have run by then and
    // neither added a request.
    ASSERT_TRUE(Pump([&] { return manager().localizationFileAvailable; }));
    EXPECT_EQ(server.RequestCount("LocalizationData.csv"), 1);  // only the first-launch fetch
}

// The very first launch without a network: nothing kept, nothing fetched.
TEST_F(StoreRefresh, AFirstLaunchWithoutNetworkListsTheBuiltInSongs) {
    WriteBuiltInCatalogue(assets);
    online = false;
    RefreshOutcome versions;
    // No Pump follows this call, so the offline error has to be delivered before it returns.
    manager().RefreshGameVersionsData(versions.Complete(), versions.Error());
    EXPECT_EQ(versions.errors, (std::vector<std::string>{"Fail to initial game version file"}));
    manager().LoadLocalGameVersions();
    EXPECT_EQ(manager().VersionsData(), nullptr);
    manager().LoadGameConfigDataFromLocal();
    // Versions are null here as well, yet the error is the offline one and not "Version data is
    // null": the network is checked before the versions.
    auto outcome = Refresh();
    EXPECT_EQ(outcome.errors, (std::vector<std::string>{"Fail to load store data file"}));
    manager().LoadStoreDataFromLocal();  // the start-up pipeline's fallback: the built-in songs
    ASSERT_NE(manager().StoreData(), nullptr);
    EXPECT_EQ(manager().StoreData()->listAllSongs.size(), 2u);
    // Songs are listed, but they came from the resources, so the manager must still report that
    // the real catalogue could not be had.
    EXPECT_TRUE(manager().CatalogueUnavailable());
    // (The text table's first-launch fetch is not held back: it simply fails on a device offline.)
    EXPECT_EQ(server.RequestCount("version.txt") + server.RequestCount("store.csv"), 0);
}

// Offline, a held catalogue is accepted whatever its version: 3 is used although store 5 calls for
// 9. The false result tells the caller that nothing changed.
TEST_F(StoreRefresh, OfflineUsesAHeldCatalogueAndFailsWithoutOne) {
    Prepare(5);
    online = false;
    auto none = Refresh();
    EXPECT_EQ(none.errors, (std::vector<std::string>{"Fail to load store data file"}));
    HoldCatalogue(3);
    auto held = Refresh();
    EXPECT_EQ(held.completes, (std::vector<bool>{false}));
    EXPECT_TRUE(log.Contains("Can not connect to the Internet, using local game store data"));
    EXPECT_EQ(server.RequestCount("store.csv"), 0);
}

// A 404 with a catalogue held ends as "no change". Its version stays 3 and is not raised to the
// wanted one, so a later refresh still sees a difference and tries again.
TEST_F(StoreRefresh, AFailedDownloadIsAnErrorOnlyWhenNoCatalogueIsHeld) {
    Prepare(5);
    server.FailWith("store.csv", 404);
    auto none = Refresh();
    ASSERT_EQ(none.errors.size(), 1u);
    EXPECT_EQ(none.errors[0].rfind("Error trying to download store data \n ", 0), 0u) << none.errors[0];
    HoldCatalogue(3);
    auto held = Refresh();
    EXPECT_EQ(held.completes, (std::vector<bool>{false}));
    EXPECT_TRUE(log.Contains("Failed to download game data from the Internet, using local game store data"));
    EXPECT_EQ(manager().StoreData()->version, 3);
}

// An empty body downloads without error but holds no catalogue. StoreData() must stay null after
// the first attempt, since an empty object there would count as a held catalogue and hide the
// failure next time.
TEST_F(StoreRefresh, AnEmptyCatalogueIsAnErrorOnlyWhenNoCatalogueIsHeld) {
    Prepare(5);
    server.AddFile("store.csv", "");
    auto none = Refresh();
    EXPECT_EQ(none.errors, (std::vector<std::string>{"Error trying to parse store data"}));
    EXPECT_TRUE(log.Contains("Could not de-serialize game data downloaded from server"));
    EXPECT_EQ(manager().StoreData(), nullptr);

    Prepare(6);
    HoldCatalogue(3);
    auto held = Refresh();
    EXPECT_EQ(held.completes, (std::vector<bool>{false}));
    EXPECT_TRUE(log.Contains("Failed to download game data from the Internet, using local store data"));
    EXPECT_EQ(manager().StoreData()->listAllSongs.size(), 1u);
}

// Unlike a failed download or an empty body, a malformed table reaches the error callback even
// while a catalogue is held. The held one is still left as it was.
TEST_F(StoreRefresh, AMalformedCatalogueIsReportedOnceAndTheHeldOneStays) {
    Prepare(5);
    HoldCatalogue(3);
    // Cuts ",price" out of the header: the second part starts 6 characters further on, the length
    // of that text. The rows keep all their cells, so the fault lies in the header, which is
    // record 0.
    const std::string header =
        kHeader.substr(0, kHeader.find(",price")) + kHeader.substr(kHeader.find(",price") + 6);
    server.AddFile("store.csv", header + Song(1));
    auto outcome = Refresh();
    EXPECT_EQ(outcome.errors, (std::vector<std::string>{"Error trying to parse store data: record 0, column "
                                                        "\"price\": missing from the header"}));
    EXPECT_EQ(manager().StoreData()->version, 3);
    EXPECT_EQ(manager().StoreData()->listAllSongs.size(), 1u);
    EXPECT_FALSE(WritableExists("store"));

    // The broken copy is not kept: once the server is fixed the same version is fetched again.
    server.AddFile("store.csv", kHeader + Song(7) + Song(8));
    auto fixed = Refresh();
    EXPECT_EQ(fixed.completes, (std::vector<bool>{true}));
    EXPECT_EQ(manager().StoreData()->listAllSongs.size(), 2u);
}

// A first launch whose catalogue answer is no catalogue: the built-in songs are listed, the failure is
// known (the home list says so), and a retry that gets the real one replaces them.
class FirstLaunchCatalogue : public StoreRefresh, public testing::WithParamInterface<const char*> {};

// Every parameter must lead to the same state, whether the failure was in the status, the body or
// its absence.
TEST_P(FirstLaunchCatalogue, ListsTheBuiltInSongsUntilARetryGetsTheCatalogue) {
    WriteBuiltInCatalogue(assets);
    Prepare(5);
    // "500" stands for a status, while the other parameters are response bodies. Wrapping the
    // pointer in std::string makes this compare characters and not addresses.
    if (std::string(GetParam()) == "500")
        server.FailWith("store.csv", 500);
    else
        server.AddFile("store.csv", GetParam());
    auto outcome = Refresh();
    // Only the number of errors is checked, because the message differs with the kind of answer.
    EXPECT_EQ(outcome.errors.size(), 1u);
    manager().LoadStoreDataFromLocal();
    ASSERT_NE(manager().StoreData(), nullptr);
    EXPECT_EQ(manager().StoreData()->listAllSongs.size(), 2u);
    EXPECT_TRUE(manager().CatalogueUnavailable());

    // Both tables hold two songs, so the true completion and the cleared flag, not the count, mark
    // the change from built-in to downloaded.
    server.AddFile("store.csv", kHeader + Song(7) + Song(8));
    auto retry = Refresh();
    EXPECT_EQ(retry.completes, (std::vector<bool>{true}));
    EXPECT_EQ(manager().StoreData()->listAllSongs.size(), 2u);
    EXPECT_FALSE(manager().CatalogueUnavailable());
}

// The third argument names the cases, since GoogleTest accepts only letters, digits and
// underscores there and the raw bodies contain markup or nothing.
INSTANTIATE_TEST_SUITE_P(Answers, FirstLaunchCatalogue,
                         testing::Values("500", "<html><body><h1>502 Bad Gateway</h1></body></html>\n", ""),
                         [](const auto& info) {
                             const std::string p = info.param;
                             return p == "500" ? std::string("Status500") : p.empty() ? "Empty" : "Garbage";
                         });

// The price cell "free" costs only song 2. The header counts as record 0, so the second song is
// record 2 in the log. A catalogue with a skipped song still counts as available.
TEST_F(StoreRefresh, ABadCellSkipsItsSongOnlyAndIsLogged) {
    Prepare(5);
    server.AddFile("store.csv",
                   kHeader + Song(1) + "2,x,y,z,p,1,s2,free,0,1,1,1,1,1,1,1,1,0,0,0\n" + Song(3));
    auto outcome = Refresh();
    EXPECT_EQ(outcome.completes, (std::vector<bool>{true}));
    ASSERT_NE(manager().StoreData(), nullptr);
    EXPECT_EQ(manager().StoreData()->listAllSongs.size(), 2u);
    EXPECT_TRUE(
        log.Contains("store.csv: song skipped: record 2, column \"price\": \"free\" is not a number"));
    EXPECT_FALSE(manager().CatalogueUnavailable());
}

// Two launches against the same device folder: the first online, the second offline.
TEST_F(StoreRefresh, ALaterLaunchWithoutNetworkUsesTheFilesKeptEarlier) {
    server.AddFile("version.txt", VersionJson(5, 2, 1));
    server.AddFile("store.csv", kHeader + Song(1) + Song(2));
    {
        // The first launch runs online and waits for all three downloads, so that the version
        // file, catalogue and text table are on disk before the manager goes.
        manager().LoadGameConfigDataFromLocal();
        RefreshOutcome versions;
        manager().RefreshGameVersionsData(versions.Complete(), versions.Error());
        ASSERT_TRUE(Pump([&] { return versions.calls() > 0; }));
        Refresh();
        ASSERT_TRUE(Pump([&] { return manager().localizationFileAvailable; }));
    }
    // Ending a launch takes more than destroying the manager: the downloader and the text table
    // keep static state that outlives it. Both are put back here, so whatever the second launch
    // knows must come from files.
    world().DestroyImmediate(&manager().gameObject());
    host.Step();
    Vantu::Utils::AssetDownloader::Reload();
    Vantu::Utils::LocalizationManager::Reset();

    online = false;
    // Taken only after the old manager is destroyed, so this refers to a new one. Its null
    // versions confirm that nothing carried over in memory.
    auto& next = manager();
    EXPECT_EQ(next.VersionsData(), nullptr);
    RefreshOutcome versions;
    next.RefreshGameVersionsData(versions.Complete(), versions.Error());
    EXPECT_EQ(versions.errors, (std::vector<std::string>{"Fail to initial game version file"}));
    next.LoadLocalGameVersions();  // the start-up pipeline's fallback
    ASSERT_NE(next.VersionsData(), nullptr);
    next.LoadGameConfigDataFromLocal();
    // Has to come before Refresh, because an offline refresh with no catalogue in memory is an
    // error.
    next.LoadStoreDataFromLocal();
    auto outcome = Refresh();
    EXPECT_EQ(outcome.completes, (std::vector<bool>{false}));
    EXPECT_EQ(next.StoreData()->listAllSongs.size(), 2u);
    EXPECT_EQ(next.GameConfigs()->maxContinuePerGame, 3);
    // The text table kept by the first launch is read at once.
    ASSERT_TRUE(Pump([] { return !Vantu::Utils::LocalizationManager::list.empty(); }));
    EXPECT_EQ(Vantu::Utils::LocalizationManager::GetTranslation("k"), "v");
}

}  // namespace

namespace {

using TextTableDownload = MuvraTest::GameManagerTest;

// Calling manager() is enough to start the download, with no refresh requested. localData keeps
// the CRLF and the quotes as served, plus a final line break; the quotes are removed only when the
// table is read.
TEST_F(TextTableDownload, AFirstLaunchFetchesTheTableThenReadsIt) {
    server.AddFile("LocalizationData.csv", "ID,english\r\nbtn_play,\"Play\"");
    manager();
    ASSERT_TRUE(Pump([] { return !Vantu::Utils::LocalizationManager::list.empty(); }));
    EXPECT_TRUE(manager().localizationFileAvailable);
    EXPECT_EQ(manager().localData, "ID,english\r\nbtn_play,\"Play\"\n");
    EXPECT_EQ(Vantu::Utils::LocalizationManager::GetTranslation("btn_play"), "Play");
    EXPECT_EQ(server.RequestCount("LocalizationData.csv"), 1);
}

// The five steps after the logged error leave room for a late change, and the table still has to
// be empty. Looking up a key then gives empty text.
TEST_F(TextTableDownload, AFailedFirstDownloadLeavesTheTableEmptyForThisLaunch) {
    server.FailWith("LocalizationData.csv", 503);
    manager();
    ASSERT_TRUE(Pump([&] { return log.Contains("localization file download error"); }));
    host.Step(5);
    EXPECT_FALSE(manager().localizationFileAvailable);
    EXPECT_TRUE(Vantu::Utils::LocalizationManager::list.empty());
    EXPECT_EQ(Vantu::Utils::LocalizationManager::GetTranslation("btn_play"), "");
}

// An error page sent with a success status must leave no trace, neither as a file nor in the
// downloader's records. Either could make a later fetch look unnecessary, and the second half
// shows that asking again does send request number two.
TEST_F(TextTableDownload, ATableThatDoesNotReadIsNeitherWrittenNorKept) {
    server.AddFile("LocalizationData.csv", "<html><body>502 Bad Gateway</body></html>");
    manager();
    ASSERT_TRUE(Pump([&] { return log.Contains("the text table does not read"); }));
    EXPECT_FALSE(WritableExists("LocalizationData.csv"));
    EXPECT_TRUE(Vantu::Utils::AssetDownloader::db.assets.empty());

    server.AddFile("LocalizationData.csv", "ID,english\nbtn_play,Play");
    manager().RefreshLocalizationData(1);
    ASSERT_TRUE(Pump([&] { return manager().localizationFileAvailable; }));
    EXPECT_EQ(server.RequestCount("LocalizationData.csv"), 2);
    EXPECT_EQ(ReadWritable("LocalizationData.csv"), "ID,english\nbtn_play,Play\n");
}

TEST_F(TextTableDownload, AKeptTableThatDoesNotReadIsFetchedAgain) {
    // Simulates a damaged file of 300 NUL bytes. It is written and closed before manager() runs,
    // so the manager finds a table on disk and has to judge it by content, not by mere existence.
    std::ofstream(std::filesystem::path(writable) / "LocalizationData.csv") << std::string(300, '\0');
    server.AddFile("LocalizationData.csv", "ID,english\nbtn_play,Play");
    manager();
    ASSERT_TRUE(Pump([] { return !Vantu::Utils::LocalizationManager::list.empty(); }));
    EXPECT_EQ(Vantu::Utils::LocalizationManager::GetTranslation("btn_play"), "Play");
    EXPECT_EQ(server.RequestCount("LocalizationData.csv"), 1);
}

// The answer comes after the manager is gone: it must not act for it (write its file, set its flag).
TEST_F(TextTableDownload, AnAnswerAfterTheManagerIsDestroyedDoesNothing) {
    server.AddFile("LocalizationData.csv", "ID,english\nbtn_play,Play");
    // The stall holds the answer back until Release, which places the manager's destruction
    // between the request and its answer. The test waits for the request to be counted before
    // destroying anything.
    server.StallAt("LocalizationData.csv", {0.5f});
    manager();
    ASSERT_TRUE(Pump([&] { return server.RequestCount("LocalizationData.csv") == 1; }));
    world().Destroy(&manager().gameObject());
    host.Step(1);
    ASSERT_EQ(Vantu::Keyfall::GameManager::InstanceOrNull(), nullptr);
    server.Release();
    ASSERT_TRUE(Pump([&] { return client.activeCount() == 0; }));
    // The downloader looks at its request every 0.1 s: give it time to see the answer.
    Pump([] { return false; }, 0.5);
    EXPECT_FALSE(WritableExists("LocalizationData.csv"));
}

}  // namespace
