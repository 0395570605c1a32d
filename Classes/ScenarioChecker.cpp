/*
 * Collects problems in scenario files as lines of text, in two independent ways. checkFile()
 * parses a file and hands it to checkScenario(), which goes through the steps with checkStep() and
 * asks the resource lookup about pictures through checkPicture(). checkFit() uses no lookup: it
 * plays the file step by step in a real scenario player and compares the drawn glyphs with the
 * drawn balloon. Both gather as many problems as they can and return early only when nothing
 * further can be examined.
 */
#include "ScenarioChecker.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Claim.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Label.h"
#include "engine/Plist.h"

namespace {

// The names carry their article so they fit sentences such as "is a string, not an integer".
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

// Glyph points (every 2 points) of `label` that lie off the drawn area of `balloon` or closer
// than the margin to its edge, both as drawn in the balloon's parent's space.
size_t pointsOff(const engine::Node& balloon, const engine::Label& label, size_t& total) {
    // Drawing the balloon also yields the pieces of its children, the label among them. Only
    // pieces of the balloon node itself count as background, or the text would be found lying on
    // itself.
    engine::DrawList drawn(balloon);
    std::vector<const engine::Piece*> under;
    for (const auto& p : drawn.pieces())
        if (p.node == &balloon) under.push_back(&p);
    // A point counts as on the balloon where one of its pieces is at least half opaque, so
    // transparent corners of the picture are off it.
    auto onBalloon = [&](engine::Vec2 q) {
        for (const auto* p : under)
            if (p->alphaAt(q) >= 0.5f) return true;
        return false;
    };
    const float m = ScenarioChecker::kMargin;
    size_t off = 0;
    total = 0;
    for (const auto& p : drawn.pieces()) {
        if (p.node != &label) continue;
        for (engine::Vec2 q : p.opaquePoints(2, 0.5f)) {
            ++total;
            // The point and its four neighbours at the margin must all lie on the balloon. With a
            // margin of 8, a glyph point at (100, 50) also tests (92, 50), (108, 50), (100, 42)
            // and (100, 58). A point is counted once, however many of these fail.
            if (!onBalloon(q) || !onBalloon({q.x - m, q.y}) || !onBalloon({q.x + m, q.y}) || !onBalloon({q.x, q.y - m}) ||
                !onBalloon({q.x, q.y + m}))
                ++off;
        }
    }
    return off;
}

// Keys whose value names a picture under "claim/".
bool isPictureKey(const std::string& key) { return key != "r_text" && key != "l_text"; }

}  // namespace

ScenarioChecker::ScenarioChecker(ResourceLookup lookup) : lookup_(std::move(lookup)) {}

const std::vector<std::string>& ScenarioChecker::stepKeys() {
    static const std::vector<std::string> keys = {"chara", "r_balloon", "r_text", "l_balloon",
                                                  "l_text", "emotion", "look"};
    return keys;
}

// Only the first two words of a line matter: "picture claim/a.png 64x64 band" adds "claim/a.png".
// Words are split at white space, so a path cannot contain a blank. Empty lines and lines with a
// single word are skipped.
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
    // Binary mode hands the parser the bytes unchanged, without line-end conversion.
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
    // Nothing below can be looked up without a dictionary, so this is the one problem that ends
    // the check.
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
    // A missing or mistyped "cutin" was reported above, so here only an integer is followed up.
    // The number 3 needs both main_cutin_bg_3.png and main_cutin_3.png, -1 needs no picture, and
    // -2 is a problem.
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
        // Steps are numbered from 1 in the messages, as in checkFit().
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
        // Counted before the type is checked, so a step whose only known key has the wrong type is
        // not also said to show nothing.
        ++knownCount;
        if (value.getType() != engine::Value::Type::String) {
            problems.push_back(where + ": " + quoted(key) + " is " + typeName(value) + ", not a string");
            continue;
        }
        // An empty picture name is allowed and not looked up.
        if (isPictureKey(key) && !value.asString().empty())
            checkPicture(where + ": " + quoted(key), value.asString(), problems);
    }
    if (knownCount == 0) problems.push_back(where + " has no known key and shows nothing");
    // A text is read only together with its balloon in the same step.
    for (auto [text, balloon] : {std::pair{"r_text", "r_balloon"}, std::pair{"l_text", "l_balloon"}}) {
        // The presence of the text key decides, even if the text is empty. A balloon with an empty
        // name counts as none.
        if (!map.count(text)) continue;
        auto b = map.find(balloon);
        if (b == map.end() || b->second.asString().empty())
            problems.push_back(where + ": " + quoted(text) + " without a " + quoted(balloon) + " is never shown");
    }
}

size_t ScenarioChecker::lineBudget(const std::string&) { return 3; }

std::vector<std::string> ScenarioChecker::checkFit(const std::string& path) {
    std::vector<std::string> problems;
    auto player = Claim::create();
    if (!player) return {"the scenario player cannot be made"};
    // The file is read twice: the player shows the steps, while the plain dictionary below tells
    // which step brings a text of its own.
    player->loadFile(path);
    // A balloon keeps its text until a step brings a new one: each text is measured once.
    auto root = engine::Director::getInstance()->getFileUtils().getValueFromFile(path);
    const engine::Value* list = nullptr;
    if (root && root->getType() == engine::Value::Type::Map) {
        auto it = root->asValueMap().find("scenario");
        if (it != root->asValueMap().end() && it->second.getType() == engine::Value::Type::Vector) list = &it->second;
    }
    if (!list) return {"has no array \"scenario\" to measure"};
    const int steps = player->getStepCount();
    for (int step = 1; step <= steps; ++step) {
        // Called once per turn, before anything is skipped, so that the player stays level with
        // the list: its step 1 belongs to entry 0.
        player->story();
        const engine::Value& shown = list->asValueVector()[size_t(step - 1)];
        for (auto [tag, key] : {std::pair{int(Claim::kTagUpperBalloon), "r_text"}, std::pair{int(Claim::kTagLowerBalloon), "l_text"}}) {
            if (shown.getType() != engine::Value::Type::Map || !shown.asValueMap().count(key)) continue;
            const engine::Node* balloon = player->getTalkLayer()->getChildByTag(tag);
            const engine::Label* label = nullptr;
            // A missing balloon gives an empty list of children, so `label` stays null and the
            // text is skipped; past that test the balloon is known to exist. If several labels
            // hold text, the last one is measured.
            for (const auto& c : balloon ? balloon->getChildren() : std::vector<engine::RefPtr<engine::Node>>{})
                if (auto* l = dynamic_cast<const engine::Label*>(c.get()); l && !l->getString().empty()) label = l;
            if (!label) continue;
            const std::string where = "step " + std::to_string(step) + ": " + quoted(key) + " ";
            const std::string picture = balloon->getPictureName();
            // Leaves the file name for the message: "claim/a.png" becomes "a.png". Without a
            // slash, npos + 1 wraps to 0 and the whole name stays.
            const std::string name = picture.substr(picture.find_last_of('/') + 1);
            const size_t budget = lineBudget(picture);
            // Lines and area are judged separately, so one text can give two problems.
            if (label->getLineCount() > budget)
                problems.push_back(where + "takes " + std::to_string(label->getLineCount()) + " lines; " + name + " holds " +
                                   std::to_string(budget));
            size_t total = 0;
            // The call also fills `total`, which the message needs, and a result of 0 skips the
            // report.
            if (size_t off = pointsOff(*balloon, *label, total))
                problems.push_back(where + "spills out of " + name + ": " + std::to_string(off) + " of " +
                                   std::to_string(total) + " glyph points lie off it or within " +
                                   std::to_string(int(kMargin)) + " points of its edge");
        }
    }
    return problems;
}

void ScenarioChecker::checkPicture(const std::string& where, const std::string& name,
                                   std::vector<std::string>& problems) const {
    // Scenario files name pictures without their folder, while the lookup expects it: "a.png" is
    // asked for as "claim/a.png". With an empty lookup each picture is reported as absent.
    const std::string full = "claim/" + name;
    if (!lookup_ || !lookup_(full)) problems.push_back(where + ": the resource pack has no picture " + quoted(full));
}
