/*
 * Dispatches to the simulator's commands, which add themselves to a registry from static
 * initializers before main starts. main answers help requests itself and otherwise returns the
 * chosen command's exit code.
 */
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Command.h"
#include "platform/Log.h"

namespace MuvraSim {
namespace {
// A static inside a function is built on first use, so registrations work in whatever order the
// files are initialized.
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
    auto isHelp = [](std::string_view a) { return a == "--help" || a == "-h"; };
    auto usage = [](FILE* to) {
        std::fprintf(to,
                     "usage: muvra-sim COMMAND [ARGS]   (muvra-sim COMMAND --help: the command's usage)\n");
        for (auto& c : Commands()) std::fprintf(to, "  muvra-sim %s\n", c.usage.c_str());
    };
    // Help that was asked for goes to stdout with code 0; the same text for a missing command goes
    // to stderr with code 2.
    if (argc >= 2 && isHelp(argv[1])) {
        usage(stdout);
        return 0;
    }
    if (argc < 2) {
        usage(stderr);
        return 2;
    }
    std::string name = argv[1];
    for (auto& c : Commands()) {
        if (c.name != name) continue;
        std::vector<std::string> args(argv + 2, argv + argc);
        // Looks at each argument before the command sees them, so --help wins wherever it stands,
        // even in the place of an option's value.
        for (auto& a : args)
            if (isHelp(a)) {
                std::printf("usage: muvra-sim %s\n", c.usage.c_str());
                return 0;
            }
        return c.run(args);
    }
    std::fprintf(stderr, "muvra-sim: unknown command '%s'\n", name.c_str());
    return 2;
}
