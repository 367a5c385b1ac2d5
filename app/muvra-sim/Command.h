#pragma once
// muvra-sim's commands, each in its own file, registering itself:
//   static const bool registered = RegisterCommand({"run", "run --tiles FILE ...", RunRun});
// Exit codes: 0 done, 2 bad arguments or unreadable input (after a one-line error on stderr).
#include <string>
#include <vector>

namespace MuvraSim {

struct Command {
    std::string name;
    std::string usage;
    int (*run)(const std::vector<std::string>& args);  // args after the command's name
};

bool RegisterCommand(Command command);
const std::vector<Command>& Commands();

}  // namespace MuvraSim
