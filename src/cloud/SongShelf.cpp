/*
 * Loads the song catalogue and each song's tile document into memory, then serves lookups from the
 * map. Load is all or nothing: a missing catalogue, an odd id or one absent document gives no
 * shelf.
 */
#include "cloud/SongShelf.h"

#include <fstream>
#include <sstream>

#include "content/catalogue/StoreDataParser.h"

namespace Cloud {

namespace fs = std::filesystem;

namespace {
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    // An empty file yields an empty string; nullopt means only that the file could not be opened.
    s << in.rdbuf();
    return s.str();
}
}  // namespace

// Ids become file names, so dots and slashes are kept out: "../x" could otherwise lead outside the
// content folders.
bool SongShelf::IsStoreID(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

std::optional<SongShelf> SongShelf::Load(const std::vector<fs::path>& folders, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<SongShelf> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::optional<std::string> catalogue;
    // Folder order is precedence: the first store.csv that opens is used and later ones are not
    // merged in.
    for (const auto& folder : folders)
        if ((catalogue = ReadFile(folder / "store.csv"))) break;
    if (!catalogue) return fail("no store.csv in the content folders");
    Vantu::Keyfall::StoreDataModel store;
    std::string why;
    if (Vantu::Keyfall::StoreDataParser::Parse(*catalogue, store, &why) !=
        Vantu::Keyfall::StoreDataParser::Result::Parsed)
        return fail("the catalogue cannot be read: " + why);
    SongShelf shelf;
    for (const auto& record : store.listAllSongs) {
        // The catalogue is the operator's own file, but its ids still name files: only plain ones do.
        if (!IsStoreID(record.storeID)) return fail("the catalogue names a song \"" + record.storeID + "\"");
        std::optional<std::string> document;
        for (const auto& folder : folders) {
            // The same precedence holds per song: an earlier folder's copy, directly in it or
            // under songs, beats a later folder's.
            for (const fs::path& dir : {folder, folder / "songs"})
                if ((document = ReadFile(dir / (record.storeID + ".bytes")))) break;
            if (document) break;
        }
        if (!document) return fail("no tile document for the song \"" + record.storeID + "\"");
        shelf.songs_[record.storeID] = {record, std::move(*document)};
    }
    return shelf;
}

// The pointer leads into songs_, so it is valid only while this shelf lives.
const SongShelf::Song* SongShelf::Find(const std::string& storeID) const {
    if (!IsStoreID(storeID)) return nullptr;
    auto it = songs_.find(storeID);
    return it == songs_.end() ? nullptr : &it->second;
}

}  // namespace Cloud
