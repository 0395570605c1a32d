#pragma once
// An engine with a virtual clock plus a local server. Responses come back only while
// frames run, so tests pump the frame loop until what they wait for has happened; the
// wait is bounded in real time because the network is real.
#include <chrono>
#include <thread>
#include "EngineFixture.h"
#include "LocalHttpServer.h"

class NetFixture : public EngineFixture {
protected:
    template <class Done>
    bool pumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    LocalHttpServer server;
};
