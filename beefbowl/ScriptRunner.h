#pragma once
// The headless runner's scripts (`beefbowl --headless --script FILE`): one command a line,
// run on the headless host (the commands are in README.md).
#include <iosfwd>
#include <string>

namespace engine {
class HeadlessHost;
}

class ScriptRunner {
public:
    // Strict: a tap or swipe that no listener takes is an error.
    explicit ScriptRunner(engine::HeadlessHost& host, bool strict = false) : host_(host), strict_(strict) {}

    // Runs a command script until its end, `quit` or the game's end. Returns the process
    // exit status.
    int run(std::istream& in, std::ostream& out, std::ostream& err);
    // Runs one script line; false with a message on a bad line.
    bool runCommand(const std::string& line, std::ostream& out, std::string& error);

private:
    bool ended() const;

    engine::HeadlessHost& host_;
    bool strict_;
    bool quit_ = false;
};
