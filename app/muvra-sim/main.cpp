#include <cstdio>
#include <string>
#include <vector>

#include "Command.h"
#include "platform/Log.h"

namespace MuvraSim {
namespace {
std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}
}  // namespace

bool RegisterCommand(Command command) {
    Registry().push_back(std::move(command));
    return true;
}

const std::vector<Command>& Commands() {
    return Registry();
}

}  // namespace MuvraSim

int main(int argc, char** argv) {
    using namespace MuvraSim;
    // stdout carries the results; the game's log goes to stderr, warnings and worse only unless a
    // command is given --verbose.
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
    if (argc < 2) {
        std::fprintf(stderr, "usage: muvra-sim COMMAND [ARGS]\n");
        for (auto& c : Commands()) std::fprintf(stderr, "  muvra-sim %s\n", c.usage.c_str());
        return 2;
    }
    std::string name = argv[1];
    for (auto& c : Commands())
        if (c.name == name) return c.run(std::vector<std::string>(argv + 2, argv + argc));
    std::fprintf(stderr, "muvra-sim: unknown command '%s'\n", name.c_str());
    return 2;
}
