// Without libFuzzer, a fuzz target replays every file of its seed corpus (and any extra paths given),
// so the normal test run still proves that each target builds and survives its seeds. A path that is
// missing, cannot be read or holds no file fails the run: a replay of nothing proves nothing.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool RunFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", p.c_str());
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::fprintf(stderr, "cannot read %s\n", p.c_str());
        return false;
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER_OR_FILE...\n", argv[0]);
        return 2;
    }
    int runs = 0;
    bool failed = false;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path p(argv[i]);
        std::error_code ec;
        int found = 0;
        if (std::filesystem::is_directory(p, ec)) {
            for (auto it = std::filesystem::recursive_directory_iterator(p, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                if (!it->is_regular_file()) continue;
                ++found;
                if (RunFile(it->path()))
                    ++runs;
                else
                    failed = true;
            }
            if (ec) {
                std::fprintf(stderr, "cannot list %s: %s\n", p.c_str(), ec.message().c_str());
                failed = true;
            }
        } else if (std::filesystem::is_regular_file(p, ec)) {
            ++found;
            if (RunFile(p))
                ++runs;
            else
                failed = true;
        } else {
            std::fprintf(stderr, "no corpus at %s\n", p.c_str());
            failed = true;
            continue;
        }
        if (found == 0) {
            std::fprintf(stderr, "no inputs in %s\n", p.c_str());
            failed = true;
        }
    }
    LLVMFuzzerTestOneInput(nullptr, 0);
    std::printf("replayed %d inputs and the empty one\n", runs);
    return failed ? 1 : 0;
}
