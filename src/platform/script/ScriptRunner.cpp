/*
 * Turns a text script into checked commands and plays them one after another against a ScriptHost.
 * Parsing is all or nothing: a line's verb is looked up in a table that gives its argument count,
 * then its argument values are checked, and one bad line rejects the whole script before the host
 * is touched. Execution leans on that, indexing arguments and rereading numbers without testing
 * them again. Commands that need something on screen poll the host frame by frame until it appears
 * or the patience runs out. The first failing command ends the run, and its line number, source
 * and outcome become the failure text.
 */
#include "platform/script/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace Platform {
namespace {

// Takes off '\r' as well as blanks, so a script with Windows line endings reads the same. The
// result is a view into the caller's text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits at runs of whitespace, so repeated blanks never give empty words; quotes mean nothing
// here.
std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> out;
    std::istringstream in{std::string(s)};
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// True only when the whole text is one finite number: "5s" fails on the leftover "s", and "inf" or
// "nan" fail the finite test. A false return may still have written `out`.
bool Number(std::string_view text, double& out) {
    // std::from_chars does not accept a leading plus, which clock's "+60" carries.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

struct Shape {
    std::string_view verb;
    int words;  // arguments, -1: a name and then free text
};
// A new verb needs a row here and a branch in Execute, plus a rule in Check when its arguments are
// restricted. The count leaves out the verb itself: drag's 3 are the object, DX and DY.
constexpr Shape kShapes[] = {
    {"wait", 1},          {"tap", 1},          {"drag", 3},
    {"expect-scene", 1},  {"expect-popup", 1}, {"expect-no-popup", 1},
    {"expect-object", 1}, {"expect-text", -1}, {"screenshot", 1},
    {"bot", 1},           {"back", 0},         {"clock", 1},
    {"network", 1},       {"scroll", 2},       {"record-run", 4},
    {"ads", 1},           {"song", 1},         {"phone-clock", 1},
    {"census", 0},        {"fill-hearts", 0},  {"tap-twice", 1},
    {"background", 1},
};

// A screenshot's name becomes a file name in the chosen folder: nothing that leaves it.
bool PlainName(std::string_view name) {
    // The two dot names hold no separator, so they need their own tests.
    return !name.empty() && name != "." && name != ".." &&
           std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\'; });
}

// Reads "perfect" or "miss-after=N": "miss-after=3" gives perfect = false and missAfter = 3. A
// negative, overflowing or partly numeric N returns false and leaves `order` as it was.
bool ReadBot(std::string_view word, ScriptBotOrder& order) {
    if (word == "perfect") {
        order = {};
        return true;
    }
    constexpr std::string_view kMiss = "miss-after=";
    if (word.substr(0, kMiss.size()) != kMiss) return false;
    word.remove_prefix(kMiss.size());
    int n = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    if (ec != std::errc() || end != word.data() + word.size() || n < 0) return false;
    order.perfect = false;
    order.missAfter = n;
    return true;
}

// Returns the complaint about a command's argument values, or an empty string when they are fine.
// It indexes `args` directly, so the argument count must already match the verb's row in kShapes.
std::string Check(const ScriptCommand& c) {
    double n = 0;
    ScriptBotOrder bot;
    if (c.verb == "wait" && (!Number(c.args[0], n) || n < 0)) return "wait takes seconds (0 or more)";
    if (c.verb == "clock" && !Number(c.args[0], n)) return "clock takes +SECONDS or -SECONDS";
    if (c.verb == "phone-clock" && !Number(c.args[0], n)) return "phone-clock takes +SECONDS or -SECONDS";
    if (c.verb == "drag" && (!Number(c.args[1], n) || !Number(c.args[2], n)))
        return "drag takes OBJECT DX DY";
    if (c.verb == "network" && c.args[0] != "on" && c.args[0] != "off") return "network takes on or off";
    if (c.verb == "background" && c.args[0] != "on" && c.args[0] != "off")
        return "background takes on or off";
    if (c.verb == "scroll" && !Number(c.args[1], n)) return "scroll takes OBJECT NOTCHES";
    if (c.verb == "bot" && !ReadBot(c.args[0], bot)) return "bot takes perfect or miss-after=N";
    if (c.verb == "ads" && c.args[0] != "available" && c.args[0] != "unavailable" && c.args[0] != "fail")
        return "ads takes available, unavailable or fail";
    if (c.verb == "screenshot" && !PlainName(c.args[0])) return "a screenshot's name is a plain file name";
    if (c.verb == "record-run")
        for (size_t i = 1; i < 4; ++i)
            if (!Number(c.args[i], n) || n < 0 || n != std::floor(n))
                return "record-run takes SONG SCORE STARS CROWNS (whole numbers)";
    return {};
}

}  // namespace

std::vector<ScriptCommand> ScriptRunner::Parse(std::string_view text, std::string* error) {
    std::vector<ScriptCommand> out;
    int number = 0;
    // The `<=` gives the text after the last newline its own pass, even when it is empty. For
    // "back\n" (5 characters) the first pass leaves pos at 5, the second reads an empty line and
    // leaves it at 6, which ends the loop.
    for (size_t pos = 0; pos <= text.size();) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = Trim(text.substr(pos, nl - pos));
        pos = nl + 1;
        // Counted before blank lines and comments are skipped, so reported numbers match the
        // script as an editor shows it.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        ScriptCommand c;
        c.line = number;
        c.source = std::string(line);
        auto words = Words(line);
        c.verb = words[0];
        auto shape = std::find_if(std::begin(kShapes), std::end(kShapes),
                                  [&](const Shape& s) { return s.verb == c.verb; });
        std::string problem;
        if (shape == std::end(kShapes)) {
            problem = "unknown command '" + c.verb + "'";
        } else if (shape->words < 0) {
            if (words.size() < 3) {
                problem = c.verb + " takes OBJECT TEXT";
            } else {
                // The text is the rest of the line as written, quotes around it taken off.
                std::string_view rest = Trim(line.substr(c.verb.size()));
                // Cut from the raw line rather than joined from `words`, which would collapse
                // inner runs of blanks. Quotes come off after the trimming, so " hi " in quotes
                // keeps its outer spaces.
                rest = Trim(rest.substr(words[1].size()));
                if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
                    rest = rest.substr(1, rest.size() - 2);
                c.args = {words[1], std::string(rest)};
            }
        } else if (static_cast<int>(words.size()) - 1 != shape->words) {
            problem = c.verb + " takes " + std::to_string(shape->words) + " argument(s)";
        } else {
            c.args.assign(words.begin() + 1, words.end());
        }
        // Skipped after a count error, because Check would read arguments that are not there.
        if (problem.empty()) problem = Check(c);
        if (!problem.empty()) {
            if (error) *error = "line " + std::to_string(number) + ": " + problem + ": " + c.source;
            // Commands already read are dropped too, so an empty list always means failure to the
            // caller.
            return {};
        }
        out.push_back(std::move(c));
    }
    if (out.empty() && error) *error = "the script has no commands";
    return out;
}

template <class Condition>
bool ScriptRunner::Await(Condition condition) {
    // Tested before any frame runs, so a condition that already holds costs no game time, and a
    // patience of 0 still gets this one test.
    if (condition()) return true;
    // The floor keeps `waited` growing when the host reports a frame time of zero; otherwise the
    // loop might never end.
    const double step = std::max(host_.FrameSeconds(), 1e-3);
    for (double waited = 0; waited < patienceSeconds; waited += step) {
        host_.Frame();
        if (condition()) return true;
    }
    return false;
}

bool ScriptRunner::PopupOpen(std::string_view name) {
    auto popups = host_.OpenPopups();
    return std::find(popups.begin(), popups.end(), name) != popups.end();
}

// Expects a command that passed Parse: results of Number and ReadBot are ignored because Check has
// already accepted the same words. `outcome` carries the reason on failure and may carry a note on
// success.
bool ScriptRunner::Execute(const ScriptCommand& c, std::string& outcome) {
    const auto& a = c.args;
    double n = 0;
    auto popupList = [&] {
        std::string list;
        for (auto& p : host_.OpenPopups()) list += (list.empty() ? "" : ", ") + p;
        return list.empty() ? std::string("none") : list;
    };
    if (c.verb == "wait") {
        Number(a[0], n);
        host_.Run(n);
        return true;
    }
    if (c.verb == "tap" || c.verb == "drag" || c.verb == "tap-twice") {
        if (!Await([&] { return host_.IsShown(a[0]); })) {
            outcome = "no shown object " + a[0];
            return false;
        }
        if (c.verb == "tap") return host_.Tap(a[0], outcome);
        if (c.verb == "tap-twice") return host_.TapTwice(a[0], outcome);
        double dx = 0, dy = 0;
        Number(a[1], dx);
        Number(a[2], dy);
        return host_.Drag(a[0], static_cast<float>(dx), static_cast<float>(dy), outcome);
    }
    if (c.verb == "scroll") {
        if (!Await([&] { return host_.IsShown(a[0]); })) {
            outcome = "no shown object " + a[0];
            return false;
        }
        double notches = 0;
        Number(a[1], notches);
        return host_.Scroll(a[0], static_cast<float>(notches), outcome);
    }
    if (c.verb == "back") {
        host_.Back();
        return true;
    }
    if (c.verb == "expect-scene") {
        if (Await([&] { return host_.CurrentScene() == a[0]; })) return true;
        outcome = "the scene is " + host_.CurrentScene();
        return false;
    }
    if (c.verb == "expect-popup") {
        if (Await([&] { return PopupOpen(a[0]); })) return true;
        outcome = "open popups: " + popupList();
        return false;
    }
    if (c.verb == "expect-no-popup") {
        // Passes at the first moment the popup is absent, which includes the time before it has
        // opened; it does not watch that the popup stays away.
        if (Await([&] { return !PopupOpen(a[0]); })) return true;
        outcome = "still open; open popups: " + popupList();
        return false;
    }
    if (c.verb == "expect-object") {
        if (Await([&] { return host_.IsShown(a[0]); })) return true;
        outcome = "not shown";
        return false;
    }
    if (c.verb == "expect-text") {
        // An object without text gives an empty optional, which equals no string, so the wait goes
        // on until the object appears with exactly this text.
        if (Await([&] { return host_.TextOf(a[0]) == a[1]; })) return true;
        auto text = host_.TextOf(a[0]);
        outcome = text ? "the text is \"" + *text + "\"" : "no shown text object " + a[0];
        return false;
    }
    if (c.verb == "screenshot") return host_.Screenshot(a[0], outcome);
    if (c.verb == "bot") {
        ScriptBotOrder order;
        ReadBot(a[0], order);
        return host_.Bot(order, outcome);
    }
    if (c.verb == "song") return host_.OpenSong(a[0], outcome);
    if (c.verb == "clock") {
        // Time only passes forwards: a clock put back is the phone's alone.
        Number(a[0], n);
        if (n >= 0)
            host_.PassTime(n);
        else
            host_.MoveClock(n);
        return true;
    }
    if (c.verb == "phone-clock") {
        Number(a[0], n);
        host_.MoveClock(n);
        return true;
    }
    if (c.verb == "network") {
        host_.SetNetwork(a[0] == "on");
        return true;
    }
    if (c.verb == "background") return host_.Background(a[0] == "on", outcome);
    if (c.verb == "record-run") {
        double score = 0, stars = 0, crowns = 0;
        Number(a[1], score);
        Number(a[2], stars);
        Number(a[3], crowns);
        return host_.RecordRun(a[0], static_cast<int>(score), static_cast<int>(stars),
                               static_cast<int>(crowns), outcome);
    }
    if (c.verb == "ads") return host_.SetAds(a[0], outcome);
    if (c.verb == "census") return host_.Census(outcome);
    if (c.verb == "fill-hearts") return host_.FillHearts(outcome);
    // Each verb in kShapes has a branch above, so only a command that did not come from Parse gets
    // here.
    outcome = "unknown command";
    return false;
}

// An empty list passes here, while RunText reports an empty script as kBadScript.
int ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
    failure_.clear();
    for (auto& c : commands) {
        std::string outcome;
        const bool ok = Execute(c, outcome);
        if (!ok) {
            failure_ = "line " + std::to_string(c.line) + ": " + c.source + ": " + outcome;
            std::fprintf(out_, "FAIL %s\n", failure_.c_str());
            std::fflush(out_);
            return kFailed;
        }
        std::fprintf(out_, "ok   %s%s%s\n", c.source.c_str(), outcome.empty() ? "" : ": ", outcome.c_str());
        // Flushed after each command so its line is out before the next one starts, which may run
        // for a long time.
        std::fflush(out_);
    }
    return kPassed;
}

int ScriptRunner::RunText(std::string_view text) {
    std::string error;
    auto commands = Parse(text, &error);
    if (commands.empty()) {
        failure_ = error;
        std::fprintf(out_, "script: %s\n", error.c_str());
        return kBadScript;
    }
    return Run(commands);
}

}  // namespace Platform
