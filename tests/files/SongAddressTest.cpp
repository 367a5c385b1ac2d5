// Which audio addresses a catalogue record may lead the level loader to: a catalogue fetched over
// the network never makes the game copy a file of the device.
#include <gtest/gtest.h>

#include "content/catalogue/LocalCatalogue.h"
#include "content/files/FileUtilities.h"
#include "content/files/LevelLoader.h"
#include "platform/storage/ContentSettings.h"
#include "platform/storage/Storage.h"

namespace {
using Vantu::Keyfall::LevelLoader;

struct AddressCase {
    const char* name;
    const char* base;     // the content server's address
    std::string songURL;  // "OWN/" stands for the player's own-songs folder
    // True when AudioAddress must return an address. Nothing is downloaded in these tests.
    bool fetched;
};

// Sets the two settings that the decision depends on, the writable folder and the content address,
// and puts both back afterwards. It needs no server.
class SongAddress : public testing::TestWithParam<AddressCase> {
protected:
    void SetUp() override {
        Platform::Storage::SetWritablePath("/home/p/.local/share/muvra");
        Platform::ContentSettings::SetBaseUrl(GetParam().base);
    }
    void TearDown() override {
        Platform::Storage::SetWritablePath(writable);
        Platform::ContentSettings::SetBaseUrl(base);
    }
    // Both initializers run when the fixture is built, before SetUp changes the settings, so they
    // hold the values to restore.
    std::string writable = Platform::Storage::WritablePath();
    std::string base = Platform::ContentSettings::BaseUrl();
};

TEST_P(SongAddress, OnlyTheServersSchemeAndThePlayersOwnSongs) {
    Vantu::Keyfall::SongDataModel song;
    song.songURL = GetParam().songURL;
    const std::string own = Platform::ContentSettings::FolderUrl(
        Vantu::Utils::FileUtilities::GetWritablePath(Vantu::Keyfall::LocalCatalogue::FOLDER));
    // Cuts the four characters of "OWN/" and puts the folder's address there, so "OWN/../player"
    // becomes that address followed by ../player.
    if (song.songURL.rfind("OWN/", 0) == 0) song.songURL = own + song.songURL.substr(4);
    std::string why;
    auto address = LevelLoader::AudioAddress(song, Platform::ContentSettings::BaseUrl() + "songs/", &why);
    EXPECT_EQ(address.has_value(), GetParam().fetched) << (address ? *address : why);
    if (!address) {
        // A refusal must quote the address it refused, in the form the loader was given.
        EXPECT_NE(why.find(song.songURL), std::string::npos);
    }
}

// The scheme decides, not the host: https may lead to another https host but not down to http, and
// a file address passes only when the content itself comes from a folder. The player's own songs
// are the exception, being files allowed under an http server, but a .. that climbs out of their
// folder loses it. The upper-case row shows that FILE counts as file.
INSTANTIATE_TEST_SUITE_P(
    Cases, SongAddress,
    testing::Values(
        AddressCase{"PlainPathBelowTheServer", "http://cdn.example/", "pop/a.ogg", true},
        AddressCase{"AnotherHostSameScheme", "https://cdn.example/", "https://other.example/a.ogg", true},
        AddressCase{"DeviceFileFromHttp", "http://cdn.example/", "file:///home/p/secret.ogg", false},
        AddressCase{"DeviceFileUpperCase", "http://cdn.example/", "FILE:///home/p/secret.ogg", false},
        AddressCase{"PlainHttpFromHttps", "https://cdn.example/", "http://cdn.example/a.ogg", false},
        AddressCase{"DeviceFileFromAFolder", "file:///srv/cdn/", "file:///srv/other/a.ogg", true},
        AddressCase{"OwnSongFromHttp", "http://cdn.example/", "OWN/my_tune.ogg", true},
        AddressCase{"OutOfTheOwnFolder", "http://cdn.example/", "OWN/../player", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
