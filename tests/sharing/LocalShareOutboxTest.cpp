// The desktop outbox: one new folder per share inside the outbox whatever the target's name, the
// picture copied beside the message, and the result telling whether the desktop opened it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backends/local/LocalShareOutbox.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Checks where a share lands on disk and what the caller is told about it. ShareWith runs one
// share and catches the callback's two strings in an Outcome. The function given to the outbox
// stands for opening the folder on the desktop, and its true or false decides between "Success"
// and "Saved".
struct Outcome {
    std::string result, target;
};

Outcome ShareWith(LocalShareOutbox& outbox, const ShareRequest& request) {
    Outcome o;
    // The callback writes to a local by reference, so this helper relies on Share answering before
    // it returns.
    outbox.Share(request, [&o](const std::string& result, const std::string& target) {
        o = {result, target};
    });
    return o;
}

TEST(LocalShareOutbox, ATargetNameNeverLeadsOutOfTheOutbox) {
    MuvraTest::TempDirectory dir;
    LocalShareOutbox outbox(dir.path() / "outbox", [](const fs::path&) { return true; });
    for (const char* target : {"../../escape", "/etc", "..", "a/b\\c"}) {
        Outcome o = ShareWith(outbox, {"", "MUVRA", "hello", target});
        EXPECT_EQ(o.result, "Success") << target;
        EXPECT_EQ(o.target, target);
        // The target comes back unchanged in the result, but it must not shape the path: the
        // share's folder has to sit directly inside the outbox.
        EXPECT_EQ(outbox.lastShare().parent_path(), dir.path() / "outbox") << outbox.lastShare();
    }
    int folders = 0;
    // Counts folders beside the outbox too, which catches one made in the wrong place even if
    // lastShare looks right.
    for (auto& e : fs::directory_iterator(dir.path())) folders += e.is_directory();
    EXPECT_EQ(folders, 1) << "only the outbox itself";
    int shares = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path() / "outbox")) ++shares;
    EXPECT_EQ(shares, 4) << "every share its own folder";
}

TEST(LocalShareOutbox, ThePictureIsCopiedAndAnUnopenedShareIsSavedOnly) {
    MuvraTest::TempDirectory dir;
    fs::path picture = dir.path() / "shared img.png";
    std::ofstream(picture) << "picture bytes";
    LocalShareOutbox outbox(dir.path() / "outbox", [](const fs::path&) { return false; });
    Outcome o = ShareWith(outbox, {picture.string(), "MUVRA", "hello", "other"});
    EXPECT_EQ(o.result, "Saved");
    std::ifstream copied(outbox.lastShare() / "shared img.png");
    std::string bytes;
    std::getline(copied, bytes);
    EXPECT_EQ(bytes, "picture bytes");
}

TEST(LocalShareOutbox, AMissingPictureIsAnError) {
    MuvraTest::TempDirectory dir;
    LocalShareOutbox outbox(dir.path() / "outbox", [](const fs::path&) { return true; });
    Outcome o = ShareWith(outbox, {(dir.path() / "gone.png").string(), "MUVRA", "hello", "com.whatsapp"});
    EXPECT_EQ(o.result, "Error");
    EXPECT_EQ(o.target, "com.whatsapp");
    // Either no outbox or an empty one will do, as long as no half-made share remains. The
    // existence test comes first because is_empty throws on a missing path.
    EXPECT_TRUE(!fs::exists(dir.path() / "outbox") || fs::is_empty(dir.path() / "outbox"));
}

}  // namespace
