#pragma once
// A developer screen: lists the scenario files of the writable directory and plays the one
// whose name is tapped. No other screen leads here; only its scene constructor does.
#include <string>
#include <vector>

#include "ScreenGeometry.h"
#include "ScreenRouter.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

class ClaimTest : public engine::LayerColor, protected ScreenGeometry {
public:
    static engine::RefPtr<ClaimTest> create() { return engine::makeRef<ClaimTest>(); }
    bool init() override;
    const char* typeName() const override { return "ClaimTest"; }

    // Entry names of a directory in the order the system reads them, "." and ".." among
    // them, without names beginning with "_skill" or "_area".
    static std::vector<std::string> getDirContents(const std::string& path);

    // The footer's buttons change screens through this router; without one they stay put.
    void setRouter(const ScreenRouter* router) { router_ = router; }

private:
    void play(const std::string& name);

    const ScreenRouter* router_ = nullptr;
};
