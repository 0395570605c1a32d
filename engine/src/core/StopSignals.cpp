#include "engine/StopSignals.h"

#include <atomic>
#include <iterator>

namespace engine {

namespace {
// The one thing a handler may touch: a lock-free atomic. Which signal came first.
std::atomic<int> caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// What was installed before, put back when the object goes.
struct sigaction before[std::size(StopSignals::kCaught)];

extern "C" void noteSignal(int signal) {
    int none = 0;
    caughtSignal.compare_exchange_strong(none, signal);
}
}  // namespace

StopSignals::StopSignals() {
    caughtSignal = 0;
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: see the header
    for (size_t i = 0; i < std::size(kCaught); ++i) sigaction(kCaught[i], &action, &before[i]);
}

StopSignals::~StopSignals() {
    for (size_t i = 0; i < std::size(kCaught); ++i) sigaction(kCaught[i], &before[i], nullptr);
}

int StopSignals::caught() const { return caughtSignal.load(); }

}  // namespace engine
