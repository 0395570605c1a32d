#pragma once
// The signals that end a desktop game from outside: SIGTERM, SIGINT, SIGHUP (the terminal
// closed) and SIGQUIT. While the object lives each is caught and only noted; the host's frame
// loop asks and ends the game the way closing it does, saving first. One object at a time,
// made by the program's main before any host runs.
#include <csignal>

namespace engine {

class StopSignals {
public:
    static constexpr int kCaught[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

    // Installs the handler for each; the ones before come back when the object goes. Not
    // restarted: a read that waits (a script on standard input) returns, so the loop can ask.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal caught first; 0 while none was.
    int caught() const;
    // The process exit status that tells the signal, as the shell reports one that killed.
    static int exitStatusFor(int signal) { return 128 + signal; }
};

}  // namespace engine
