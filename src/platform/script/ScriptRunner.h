#pragma once
// Runs a script of one command a line against a ScriptHost, printing each command's outcome:
//   wait SECONDS | tap OBJECT | drag OBJECT DX DY | scroll OBJECT NOTCHES | back | clock +SECONDS
//   network on|off
//   expect-scene NAME | expect-popup NAME | expect-no-popup NAME | expect-object OBJECT
//   expect-text OBJECT TEXT | screenshot NAME | bot perfect|miss-after=N | song STOREID
//   ads available|unavailable|fail
//   record-run SONG SCORE STARS CROWNS (a finished run's result, as the results screen keeps it)
// Blank lines and lines starting with '#' are skipped. An expectation (and a tap's or drag's object)
// is given up to `patienceSeconds` of game time to come true, so a script need not know how long a
// fade or a download takes; the first one that does not stops the script.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/ScriptHost.h"

namespace Platform {

struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;  // expect-text keeps its whole text as the second argument
    std::string source;             // the line as written
};

class ScriptRunner {
public:
    static constexpr int kPassed = 0;
    static constexpr int kFailed = 1;     // an expectation or an action failed
    static constexpr int kBadScript = 2;  // the script does not read; nothing was run

    // The commands, or an empty list with *error naming the line that does not read.
    static std::vector<ScriptCommand> Parse(std::string_view text, std::string* error);

    explicit ScriptRunner(ScriptHost& host, std::FILE* out = stdout) : host_(host), out_(out) {}
    double patienceSeconds = 10.0;

    // Every command in order; the exit code above. `failure` gets the failed command's outcome.
    int Run(const std::vector<ScriptCommand>& commands);
    int RunText(std::string_view text);
    const std::string& failure() const { return failure_; }

private:
    bool Execute(const ScriptCommand& c, std::string& outcome);
    // Frames until the condition holds or the patience runs out.
    template <class Condition>
    bool Await(Condition condition);
    bool PopupOpen(std::string_view name);

    ScriptHost& host_;
    std::FILE* out_;
    std::string failure_;
};

}  // namespace Platform
