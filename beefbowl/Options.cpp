/*
 * Turns the command line into an Options value, or into one error text when something does not
 * fit. The parser first takes off a leading save command, then walks the remaining arguments and
 * checks single values on the spot. Which options go together is checked only after that, since
 * they may come in any order. The language is picked in a separate step, because it also depends
 * on the environment.
 */
#include "Options.h"

#include <cerrno>
#include <cstdlib>
#include "engine/Clock.h"
#include "engine/FileUtils.h"

namespace {
// Takes the whole string as a decimal number or fails: strtoll stops at the first character it
// cannot use, so "12x" leaves end at "x" and is refused. errno is cleared first because strtoll
// sets it on overflow but does not reset it; an older ERANGE would otherwise spoil a good number.
// out is written only on success.
bool toInt64(const std::string& s, int64_t& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end || errno == ERANGE) return false;
    out = v;
    return true;
}
}  // namespace

const char* usageText() {
    return "usage: beefbowl [options]\n"
           "       beefbowl save check [DIR] | save export FILE | save import FILE  [--data-dir DIR]\n"
           "  --headless            run without a window on a virtual clock (needs --script)\n"
           "  --script FILE         headless command script; '-' reads standard input\n"
           "  --data-dir DIR        writable directory (default $XDG_DATA_HOME/beefbowl/); one game\n"
           "                        per directory: a second one exits with status 3\n"
           "  --resources DIR       extra resource directory, searched first (repeatable)\n"
           "  --record FILE         record the run (input, frame steps, digests) into FILE; the\n"
           "                        window also records when BEEFBOWL_RECORD names a file\n"
           "  --record-limit BYTES  stop recording at this size (default 64 MiB, at most 256 MiB)\n"
           "  --replay FILE         headless: replay a recording frame for frame and check it;\n"
           "                        --script then runs after its last frame\n"
           "  --until FRAME         replay up to frame FRAME only\n"
           "  --time EPOCH          headless start time, seconds since the epoch (1970 to 9999)\n"
           "  --seed N              seed of the random numbers (default 1)\n"
           "  --bot DAYS            headless: a bot plays DAYS simulated days and checks invariants\n"
           "  --scene claimtest     open the scenario test viewer (a developer screen)\n"
           "  --scene contactsheet  pages of thumbnails of every picture of the resource pack\n"
           "  --lang en|zh          the language of the game's texts (also BEEFBOWL_LANG); by\n"
           "                        default the system's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG):\n"
           "                        English when it is English, otherwise Chinese\n"
           "  --strict              headless: a tap or swipe that reaches nothing stops the script\n"
           "  --verbose             print debug lines too (or BEEFBOWL_LOG=debug)\n"
           "  --version             the version\n"
           "  --help                this text\n"
           "save: check says whether the save and its backup read and sums it up; export copies\n"
           "the save to FILE; import checks FILE and makes it the save, the old one its backup.\n";
}

// The form "return error = ..., std::nullopt" uses the comma operator: it stores the message, then
// returns the empty optional. The first problem found ends the parsing.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    int first = 1;
    // save counts as a command only as the very first argument; after a complete option it is
    // refused as an unknown one.
    if (argc > 1 && std::string(argv[1]) == "save") {
        if (argc < 3) return error = "save takes check, export or import", std::nullopt;
        o.saveCommand = argv[2];
        if (o.saveCommand != "check" && o.saveCommand != "export" && o.saveCommand != "import")
            return error = "save takes check, export or import", std::nullopt;
        first = 3;
        // For "save export my.sav --data-dir d", argv[3] is my.sav, so first moves from 3 to 4 and
        // the loop starts at --data-dir. A word beginning with a dash is left to the loop, which
        // lets save check go without a folder.
        if (argc > 3 && argv[3][0] != '-') o.saveArgument = argv[first++];
        if (o.saveCommand != "check" && o.saveArgument.empty())
            return error = "save " + o.saveCommand + " takes FILE", std::nullopt;
    }
    for (int i = first; i < argc; ++i) {
        std::string a = argv[i];
        // Hands over the next argument and moves i past it, so that the loop does not read the
        // value as an option. The value is taken whatever it looks like, which is how --script
        // gets its lone dash.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--strict") {
            o.strict = true;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(o.record)) return std::nullopt;
        } else if (a == "--replay") {
            if (!value(o.replay)) return std::nullopt;
        } else if (a == "--record-limit" || a == "--until") {
            int64_t n;
            // The tests run from left to right: n has no value until toInt64 has succeeded, so it
            // must be compared last. The message here replaces the one set by value.
            if (!value(v) || !toInt64(v, n) || n <= 0) return error = a + " takes a positive integer", std::nullopt;
            // No replay reads a recording larger than this.
            if (a == "--record-limit" && uint64_t(n) > engine::ReadLimit::kRecording)
                return error = "--record-limit takes at most " + std::to_string(engine::ReadLimit::kRecording) +
                               " bytes",
                       std::nullopt;
            if (a == "--until") o.until = uint64_t(n);
            else o.recordLimit = uint64_t(n);
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--resources") {
            if (!value(v)) return std::nullopt;
            // Appends, so repeated --resources options keep their order; the other options that
            // take a value keep the last one given.
            o.resourceDirs.push_back(v);
        } else if (a == "--time") {
            int64_t t;
            if (!value(v) || !toInt64(v, t) || t < engine::kEarliestTime || t > engine::kLatestTime)
                return error = "--time takes seconds since the epoch, from 0 to " +
                               std::to_string(engine::kLatestTime) + " (the end of 9999)",
                       std::nullopt;
            o.time = t;
        } else if (a == "--seed") {
            int64_t s;
            // The upper bound is the largest uint32_t, 4294967295, so the cast below loses
            // nothing.
            if (!value(v) || !toInt64(v, s) || s < 0 || s > 0xffffffffLL)
                return error = "--seed takes a non-negative integer", std::nullopt;
            o.seed = static_cast<uint32_t>(s);
        } else if (a == "--bot") {
            char* end = nullptr;
            if (!value(v)) return std::nullopt;
            o.botDays = std::strtod(v.c_str(), &end);
            // Written as not greater than zero so that NaN, which strtod accepts, is refused too;
            // infinity falls to the upper bound. Fractions pass: 0.5 is half a day.
            if (v.empty() || *end || !(o.botDays > 0) || o.botDays > 36500)
                return error = "--bot takes a positive number of days", std::nullopt;
        } else if (a == "--lang") {
            if (!value(v)) return std::nullopt;
            if (v != "en" && v != "zh") return error = "--lang takes en or zh", std::nullopt;
            o.language = languageFromTag(v);
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
            if (o.scene != "claimtest" && o.scene != "contactsheet")
                return error = "--scene takes claimtest or contactsheet", std::nullopt;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (!o.saveCommand.empty()) {
        if (o.headless || !o.script.empty() || o.botDays > 0)
            return error = "save runs on its own, without --headless, --script or --bot", std::nullopt;
        // For check, DIR names the data folder itself, so the two would compete.
        if (o.saveCommand == "check" && !o.saveArgument.empty() && !o.dataDir.empty())
            return error = "save check takes DIR or --data-dir, not both", std::nullopt;
        return o;
    }
    if (o.botDays > 0 && !o.headless) {
        error = "--bot runs headless: add --headless";
        return std::nullopt;
    }
    if (!o.replay.empty() && (!o.headless || !o.record.empty() || o.botDays > 0))
        return error = "--replay runs headless (add --headless), without --record or --bot", std::nullopt;
    if (o.until && o.replay.empty()) return error = "--until goes with --replay", std::nullopt;
    if (!o.record.empty() && o.botDays > 0) return error = "--record does not go with --bot", std::nullopt;
    // Nobody plays a headless run, so something has to drive it: a script, a recording or the bot.
    if (o.headless && o.script.empty() && o.botDays == 0 && o.replay.empty()) {
        error = "--headless needs --script FILE (or - for standard input), --replay FILE or --bot DAYS";
        return std::nullopt;
    }
    return o;
}

// Asks the sources in order and stops at the first that names a language. The environment comes in
// as a function, so a caller can pass its own lookup. warning is left untouched unless
// BEEFBOWL_LANG holds an unknown value.
Language chosenLanguage(const Options& options, const std::function<const char*(const char*)>& getenv,
                        std::string& warning) {
    if (options.language) return *options.language;
    // A variable set to the empty string counts as unset and gives no warning.
    if (const char* asked = getenv("BEEFBOWL_LANG"); asked && *asked) {
        if (auto language = languageFromTag(asked)) return *language;
        warning = std::string("BEEFBOWL_LANG takes en or zh; not '") + asked + "'";
    }
    return languageFromEnvironment(getenv);
}
