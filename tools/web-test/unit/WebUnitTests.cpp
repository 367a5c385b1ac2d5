// The browser build's own pieces that the page's flows pass through without looking closely, checked
// in Node on the same wasm toolchain: the C++ library's missing number conversions (what every saved
// file's numbers go through), the cloud store's rules and its keeping across a reopen, and the
// surface calls' blending that text and looks are painted with. Prints "N passed, N failed".
#include <SDL2/SDL.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "backends/local/SqliteCloudStore.h"

namespace {

// Runs three groups of checks in turn, on number conversion, the cloud store and surface blending,
// and counts the results in these two totals. Each group does its work and hands every outcome to
// Check, which prints a line and carries on, so one failure does not hide the later ones. Within
// CloudStore the order matters, because each step builds on the data the earlier ones wrote. main
// prints the totals and turns them into the exit code.
int passed = 0, failed = 0;

// The conditional picks which counter to increment. The text is built before the call whether or
// not the check holds, so it can show the value actually found.
void Check(bool ok, const std::string& what) {
    (ok ? passed : failed)++;
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
}

// A template so that a float reaches the float overload: 0.1f gives "0.1", while the same value
// widened to double would give 0.10000000149011612. to_chars writes no terminating zero, so the
// end comes from r.ptr. The shortest form of a double takes at most 24 characters, well within the
// 64.
template <class T>
std::string Text(T value) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

void NumberTexts() {
    // The shortest text that reads back as the same number, as the desktop's library writes it.
    const struct {
        double value;
        const char* text;
    } doubles[] = {{0.1, "0.1"},
                   {1.0 / 3, "0.3333333333333333"},
                   {1e300, "1e+300"},
                   {5e-324, "5e-324"},
                   {123456789.125, "123456789.125"},
                   {-0.0, "-0"},
                   {100, "100"},
                   {1e21, "1e+21"},
                   {1e20, "1e+20"},
                   {123456.0, "123456"},
                   {0.001, "0.001"},
                   {1.5e-7, "1.5e-07"},
                   {-2.5, "-2.5"}};
    // Plain to_chars takes the shorter of the fixed and the scientific form, and the fixed one on
    // a tie: 0.001 and 1e-03 both have five characters, so 0.001 wins, while 1e+20 beats 21
    // digits. The exponent has at least two digits, hence 1.5e-07. Comparing texts also catches a
    // lost sign on -0.0.
    for (const auto& c : doubles)
        Check(Text(c.value) == c.text, "to_chars(" + std::string(c.text) + ") is " + Text(c.value));
    Check(Text(0.1f) == "0.1", "to_chars(0.1f) is " + Text(0.1f));
    Check(Text(16777216.0f) == "16777216", "to_chars(16777216f) is " + Text(16777216.0f));
    char buffer[32];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, 1234.5, std::chars_format::scientific);
    Check(std::string(buffer, r.ptr) == "1.2345e+03", "scientific 1234.5 is " + std::string(buffer, r.ptr));
    // The number needs six characters and gets room for two, so the call must report an error and
    // not write past the end.
    Check(std::to_chars(buffer, buffer + 2, 123456.0).ec == std::errc::value_too_large,
          "a short buffer is refused");

    // from_chars is stricter than strtod: it skips no leading space, takes no plus sign and reads
    // no 0x prefix, so "0x10" gives 0 and stops after one character. "-2.25e2x" uses seven and
    // leaves the x.
    const struct {
        const char* text;
        std::errc error;
        double value;
        size_t used;
    } reads[] = {{"1.5", std::errc(), 1.5, 3},
                 {"-2.25e2x", std::errc(), -225, 7},
                 {" 1", std::errc::invalid_argument, 0, 0},
                 {"+1", std::errc::invalid_argument, 0, 0},
                 {"abc", std::errc::invalid_argument, 0, 0},
                 {"", std::errc::invalid_argument, 0, 0},
                 {"0x10", std::errc(), 0, 1},
                 {"1e999", std::errc::result_out_of_range, 0, 5}};
    for (const auto& c : reads) {
        double v = 0;
        auto got = std::from_chars(c.text, c.text + std::strlen(c.text), v);
        // The value counts only on success, because from_chars leaves v alone on an error. The
        // number of characters used is compared for "1e999" too, where all five are consumed
        // although the result is out of range.
        const bool ok =
            got.ec == c.error && (c.error != std::errc() || (v == c.value)) &&
            (c.error == std::errc::invalid_argument || static_cast<size_t>(got.ptr - c.text) == c.used);
        Check(ok, std::string("from_chars(\"") + c.text + "\")");
    }
    // Every double written reads back exactly.
    bool all = true;
    // Starts 0.7, 0.96 and so on, and grows by about 1.37 a step to around 1e273, so it covers
    // many magnitudes and stays below the largest double, about 1.8e308.
    double x = 0.7;
    for (int i = 0; i < 2000 && all; ++i, x = x * 1.37 + 0.001 * i) {
        double back = 0;
        const std::string t = Text(x);
        // The result code needs no look: a failed read leaves back at 0, which never equals x,
        // since x is always positive.
        std::from_chars(t.data(), t.data() + t.size(), back);
        all = back == x;
    }
    Check(all, "2,000 doubles read back as written");
}

void CloudStore() {
    namespace fs = std::filesystem;
    const fs::path folder = "/tmp/cloud-test";
    // Leftovers of an earlier run would make the first login find an old player and the first
    // write get a higher version.
    fs::remove_all(folder);
    std::string error;
    auto store = Platform::SqliteCloudStore::Open(folder, &error);
    Check(store != nullptr, "the store opens in a new folder");
    Platform::CloudBackend::LoginResult login;
    // A find result of 0 means that the error text begins with the code, not merely that it
    // contains it.
    Check(!store->LoginWithDevice("phone", false, login, error) && error.find("AccountNotFound") == 0,
          "a device without an account is not logged in unless asked to make one");
    Check(store->LoginWithDevice("phone", true, login, error) && login.newlyCreated &&
              login.playerId.size() == 16,
          "a device's first login makes a player");
    const std::string player = login.playerId;
    std::map<std::string, int64_t> versions;
    // Each key maps to a value and an optional expected version; nullopt writes whatever the
    // stored version is.
    Platform::CloudBackend::Writes writes{{"record", {"{\"hearts\":19}", std::nullopt}}};
    Check(store->UpdateUserData(player, writes, versions, error) && versions["record"] == 1,
          "a first write is version 1");
    Check(store->UpdateUserData(player, writes, versions, error) && versions["record"] == 2,
          "the next is version 2");
    // "record" stands at version 2 but this write expects 1. "other" expects nothing and would
    // pass by itself, so it shows whether the refusal covers the whole batch. versions still holds
    // 2 from the last call and must come back empty.
    Platform::CloudBackend::Writes stale{{"record", {"{\"hearts\":0}", 1}}, {"other", {"x", std::nullopt}}};
    Check(!store->UpdateUserData(player, stale, versions, error) && versions.empty() &&
              error.find(Platform::CloudBackend::VERSION_CONFLICT) == 0,
          "a write expecting an old version is refused whole");
    // The lower score comes second, so keeping the last value would give 30 and keeping the best
    // gives 40; the leaderboard check below tells them apart.
    store->UpdateStatistics(player, {{"score", 40}}, 1000, error);
    store->UpdateStatistics(player, {{"score", 30}}, 1000, error);
    // Destroys the first store before the folder is opened again, so what follows is read from
    // what was saved.
    store.reset();

    store = Platform::SqliteCloudStore::Open(folder, &error);
    Check(store->LoginWithDevice("phone", true, login, error) && !login.newlyCreated &&
              login.playerId == player,
          "after a reopen the device finds its player");
    Platform::CloudBackend::UserData data;
    // The empty key list asks for all keys, so a size of 1 shows that "other" was not stored.
    Check(store->ReadUserData(player, {}, data, error) && data.size() == 1 &&
              data["record"].value == "{\"hearts\":19}" && data["record"].version == 2,
          "after a reopen the data is the last good write, and no key of the refused one");
    Platform::CloudBackend::Leaderboard board;
    Check(store->GetLeaderboard("score", 0, 10, 1000, board, error) && board.entries.size() == 1 &&
              board.entries[0].value == 40,
          "a statistic nobody defined keeps the best value");
    // These writes expect no version, so the refusal can only come from the player.
    Check(!store->UpdateUserData("nobody", writes, versions, error) && error.find("AccountNotFound") == 0,
          "an unknown player's write is refused");
}

void Blending() {
    // Two pixels wide, so that the blit at x = 1 leaves the first pixel as proof that nothing else
    // was touched.
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(dst, nullptr, 0xff0000ffu);  // opaque blue
    SDL_FillRect(src, nullptr, 0x80ff0000u);  // half red
    SDL_Rect at{1, 0, 1, 1};
    // SDL gives a surface with an alpha channel blend mode by default. Alpha 0x80 is 128 of 255,
    // so red becomes about 128 and blue about 127; the check allows one either way for rounding.
    SDL_BlitSurface(src, nullptr, dst, &at);
    const Uint32* px = static_cast<const Uint32*>(dst->pixels);
    const Uint32 mixed = px[1];
    const int r = (mixed >> 16) & 255, b = mixed & 255, a = mixed >> 24;
    Check(px[0] == 0xff0000ffu && r >= 127 && r <= 129 && b >= 126 && b <= 128 && a == 255,
          "half red blended over blue where it lands, and only there");
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceColorMod(src, 255, 0, 0);
    // With no target rectangle the pixel lands at x = 0. The colour mod multiplies green and blue
    // by 0, and both are 0 already, so the source value arrives unchanged.
    SDL_BlitSurface(src, nullptr, dst, nullptr);
    Check(px[0] == 0x80ff0000u, "without blending the pixel is copied, alpha and all");
    // ABGR8888 names the order within a 32-bit number; on little-endian wasm the bytes in memory
    // therefore run R, G, B, A.
    SDL_Surface* abgr = SDL_ConvertSurfaceFormat(dst, SDL_PIXELFORMAT_ABGR8888, 0);
    const Uint8* bytes = static_cast<const Uint8*>(abgr->pixels);
    Check(bytes[0] == 255 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0x80,
          "converted to R, G, B, A bytes");
    SDL_FreeSurface(abgr);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

}  // namespace

int main() {
    NumberTexts();
    CloudStore();
    Blending();
    std::printf("%d passed, %d failed\n", passed, failed);
    // The count itself is not returned, because an exit status keeps only its low eight bits and
    // 256 failures would look like success.
    return failed ? 1 : 0;
}
