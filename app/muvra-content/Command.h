#pragma once
// muvra-content's commands. Each command lives in its own file and registers itself:
//   static const bool registered = RegisterCommand({"serve", "serve --root DIR --port P", RunServe});
// Exit codes: 0 done, 2 bad arguments or unreadable input (after a one-line error on stderr).
#include <string>
#include <vector>

namespace MuvraContent {

struct Command {
    std::string name;
    std::string usage;
    int (*run)(const std::vector<std::string>& args);  // args after the command's name
};

bool RegisterCommand(Command command);
const std::vector<Command>& Commands();

}  // namespace MuvraContent
