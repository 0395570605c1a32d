#pragma once
// Checks scenario files the way the scenario player reads them, for content authors: the
// three top-level keys and their types, every step's keys, and that each picture a step
// names under "claim/" is one the resource pack draws.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Value.h"

class ScenarioChecker {
public:
    // Answers whether a resource (a name such as "claim/main_talk_bg.png") exists.
    using ResourceLookup = std::function<bool(const std::string& name)>;

    explicit ScenarioChecker(ResourceLookup lookup);

    // The picture files a manifest lists (lines "kind path size description", "#" comments).
    static std::set<std::string> readManifest(const std::string& text);

    // Problems of one file, each a line of plain text; empty when the file is sound.
    std::vector<std::string> checkFile(const std::string& path) const;
    // Problems of an already-read scenario.
    std::vector<std::string> checkScenario(const engine::Value& root) const;

    // The keys a step may carry.
    static const std::vector<std::string>& stepKeys();

private:
    void checkStep(const engine::Value& step, size_t index, std::vector<std::string>& problems) const;
    void checkPicture(const std::string& where, const std::string& name, std::vector<std::string>& problems) const;

    ResourceLookup lookup_;
};
