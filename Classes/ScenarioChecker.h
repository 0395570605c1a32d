#pragma once
// Checks scenario files the way the scenario player reads them, for content authors: the
// three top-level keys and their types, every step's keys, and that each picture a step
// names under "claim/" is one the resource pack draws. checkFit plays the file through the
// game's scenario player and measures every balloon text as the game lays it out.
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

    // Texts that do not fit their balloons: each step is shown by the scenario player itself
    // (the game's font, label width and line breaking), and every point of a text's glyphs
    // must lie on its balloon's drawn area, kMargin points in from its edge; a text may also
    // take at most lineBudget(balloon) lines. Needs the engine set up with the resource pack.
    static std::vector<std::string> checkFit(const std::string& path);
    static constexpr float kMargin = 8;
    // Lines a balloon may hold: three, upper and lower alike.
    static size_t lineBudget(const std::string& balloonPicture);

    // The keys a step may carry.
    static const std::vector<std::string>& stepKeys();

private:
    void checkStep(const engine::Value& step, size_t index, std::vector<std::string>& problems) const;
    void checkPicture(const std::string& where, const std::string& name, std::vector<std::string>& problems) const;

    ResourceLookup lookup_;
};
