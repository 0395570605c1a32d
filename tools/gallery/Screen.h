#pragma once
// One screen state as the layout rules see it: the pieces drawn, which of them are in front
// of the topmost veil (what the player can use now), the labels among them with their ink,
// and the screen rendered without any text (what lies behind the text).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "Finding.h"
#include "engine/Image.h"
#include "engine/Label.h"

struct Screen {
    static constexpr float kWidth = 640, kHeight = 1136;
    static constexpr float kStep = 2;  // sample grid, in points
    // Opaque enough to hide what lies behind, or to count as the text's ink.
    static constexpr float kOpaque = 0.5f;
    // Opaque enough that text on it reads against it alone (a modal's veil is not).
    static constexpr float kSolid = 0.75f;

    struct Text {
        const engine::Label* label = nullptr;
        size_t piece = 0;                 // its own piece in the drawing order
        std::vector<engine::Vec2> ink;    // sample points where its glyphs (outline included) show
    };

    std::string state;
    const engine::Node* root;
    engine::DrawList drawn;
    size_t activeFrom = 0;  // pieces before this are behind a veil
    std::vector<Text> texts;
    engine::Image withoutText;  // empty when it could not be drawn

    Screen(std::string state, const engine::Node& scene);

    // A label's text on one line, quoted.
    static std::string quoted(const engine::Label* label);
    // "Game/Area#86/ScrollView#72/Node/Label#127": type names, tags and picture names.
    static std::string pathOf(const engine::Node* node);
    static bool isWithin(const engine::Node* node, const engine::Node* ancestor);
    Finding finding(const char* rule, const engine::Node* node, const std::string& numbers) const {
        return {state, rule, pathOf(node), numbers};
    }
    // The topmost piece drawn before `before` that is solid at p (what text there is read
    // against), or -1.
    int pieceBehind(engine::Vec2 p, size_t before) const;
    // The topmost node drawn after `after`, not part of `own`'s subtree and not text, that
    // hides p; null when none does.
    const engine::Node* coverAt(engine::Vec2 p, size_t after, const engine::Node* own) const;
    bool coveredAfter(engine::Vec2 p, size_t after, const engine::Node* own) const { return coverAt(p, after, own); }
    // The colour of the screen without text at a point (y up).
    engine::Color3B backgroundAt(engine::Vec2 p) const;
};

// The node that accounts for the most points in a count.
const engine::Node* mostOf(const std::map<const engine::Node*, size_t>& counts);

// The rules, one a file. Each appends what it finds.
void checkTextInContainer(const Screen& screen, std::vector<Finding>& out);
void checkOverlaps(const Screen& screen, std::vector<Finding>& out);
void checkContrast(const Screen& screen, std::vector<Finding>& out);
void checkTappables(const Screen& screen, std::vector<Finding>& out);
void checkLineBreaks(const Screen& screen, std::vector<Finding>& out);
