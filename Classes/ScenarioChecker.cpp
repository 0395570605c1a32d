#include "ScenarioChecker.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/Plist.h"

namespace {

const char* typeName(const engine::Value& v) {
    switch (v.getType()) {
        case engine::Value::Type::Null: return "nothing";
        case engine::Value::Type::Boolean: return "a boolean";
        case engine::Value::Type::Integer: return "an integer";
        case engine::Value::Type::Real: return "a real";
        case engine::Value::Type::String: return "a string";
        case engine::Value::Type::Vector: return "an array";
        case engine::Value::Type::Map: return "a dictionary";
    }
    return "unknown";
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Keys whose value names a picture under "claim/".
bool isPictureKey(const std::string& key) { return key != "r_text" && key != "l_text"; }

}  // namespace

ScenarioChecker::ScenarioChecker(ResourceLookup lookup) : lookup_(std::move(lookup)) {}

const std::vector<std::string>& ScenarioChecker::stepKeys() {
    static const std::vector<std::string> keys = {"chara", "r_balloon", "r_text", "l_balloon",
                                                  "l_text", "emotion", "look"};
    return keys;
}

std::set<std::string> ScenarioChecker::readManifest(const std::string& text) {
    std::set<std::string> names;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, path;
        if (!(words >> kind >> path) || kind[0] == '#') continue;
        // Sheet frames are not files; the player loads its pictures from files.
        if (kind == "picture") names.insert(path);
    }
    return names;
}

std::vector<std::string> ScenarioChecker::checkFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {"cannot be read"};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    auto root = engine::plist::parse(bytes.str());
    if (!root) return {"is not a property list"};
    return checkScenario(*root);
}

std::vector<std::string> ScenarioChecker::checkScenario(const engine::Value& root) const {
    std::vector<std::string> problems;
    if (root.getType() != engine::Value::Type::Map) {
        problems.push_back(std::string("the root is ") + typeName(root) + ", not a dictionary");
        return problems;
    }
    const auto& map = root.asValueMap();
    for (const auto& [key, value] : map) {
        (void)value;
        if (key != "cutin" && key != "shutter" && key != "scenario")
            problems.push_back("unknown key " + quoted(key));
    }
    for (const char* key : {"cutin", "shutter"}) {
        auto it = map.find(key);
        if (it == map.end()) {
            problems.push_back(std::string("missing key ") + quoted(key));
        } else if (it->second.getType() != engine::Value::Type::Integer) {
            problems.push_back(quoted(key) + " is " + typeName(it->second) + ", not an integer");
        }
    }
    auto cutin = map.find("cutin");
    if (cutin != map.end() && cutin->second.getType() == engine::Value::Type::Integer) {
        int64_t n = cutin->second.asInt64();
        if (n >= 0) {
            checkPicture("\"cutin\"", "main_cutin_bg_" + std::to_string(n) + ".png", problems);
            checkPicture("\"cutin\"", "main_cutin_" + std::to_string(n) + ".png", problems);
        } else if (n != -1) {
            problems.push_back("\"cutin\" is " + std::to_string(n) + ": neither -1 nor a cut-in number");
        }
    }
    auto steps = map.find("scenario");
    if (steps == map.end()) {
        problems.push_back("missing key \"scenario\"");
    } else if (steps->second.getType() != engine::Value::Type::Vector) {
        problems.push_back(std::string("\"scenario\" is ") + typeName(steps->second) + ", not an array");
    } else if (steps->second.asValueVector().empty()) {
        problems.push_back("\"scenario\" has no steps");
    } else {
        const auto& list = steps->second.asValueVector();
        for (size_t i = 0; i < list.size(); ++i) checkStep(list[i], i + 1, problems);
    }
    return problems;
}

void ScenarioChecker::checkStep(const engine::Value& step, size_t index, std::vector<std::string>& problems) const {
    const std::string where = "step " + std::to_string(index);
    if (step.getType() != engine::Value::Type::Map) {
        problems.push_back(where + " is " + typeName(step) + ", not a dictionary");
        return;
    }
    const auto& map = step.asValueMap();
    const auto& known = stepKeys();
    size_t knownCount = 0;
    for (const auto& [key, value] : map) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            problems.push_back(where + ": unknown key " + quoted(key));
            continue;
        }
        ++knownCount;
        if (value.getType() != engine::Value::Type::String) {
            problems.push_back(where + ": " + quoted(key) + " is " + typeName(value) + ", not a string");
            continue;
        }
        if (isPictureKey(key) && !value.asString().empty())
            checkPicture(where + ": " + quoted(key), value.asString(), problems);
    }
    if (knownCount == 0) problems.push_back(where + " has no known key and shows nothing");
    // A text is read only together with its balloon in the same step.
    for (auto [text, balloon] : {std::pair{"r_text", "r_balloon"}, std::pair{"l_text", "l_balloon"}}) {
        if (!map.count(text)) continue;
        auto b = map.find(balloon);
        if (b == map.end() || b->second.asString().empty())
            problems.push_back(where + ": " + quoted(text) + " without a " + quoted(balloon) + " is never shown");
    }
}

void ScenarioChecker::checkPicture(const std::string& where, const std::string& name,
                                   std::vector<std::string>& problems) const {
    const std::string full = "claim/" + name;
    if (!lookup_ || !lookup_(full)) problems.push_back(where + ": the resource pack has no picture " + quoted(full));
}
