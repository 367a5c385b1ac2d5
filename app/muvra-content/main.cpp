/*
 * Runs the command named by the first argument, taken from a registry filled through
 * RegisterCommand, and returns that command's result as the exit code. A missing or unknown name
 * is reported on stderr and gives 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "Command.h"

namespace MuvraContent {
namespace {
// Built on first use, so a registration made while another file's statics are being initialized
// still finds the vector ready.
std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}
}  // namespace

bool RegisterCommand(Command command) {
    Registry().push_back(std::move(command));
    return true;
}

const std::vector<Command>& Commands() { return Registry(); }

}  // namespace MuvraContent

int main(int argc, char** argv) {
    using namespace MuvraContent;
    if (argc < 2) {
        std::fprintf(stderr, "usage: muvra-content COMMAND [ARGS]\n");
        for (auto& c : Commands()) std::fprintf(stderr, "  muvra-content %s\n", c.usage.c_str());
        return 2;
    }
    std::string name = argv[1];
    for (auto& c : Commands()) {
        if (c.name == name) return c.run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "muvra-content: unknown command '%s'\n", name.c_str());
    return 2;
}
