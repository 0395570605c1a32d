/*
 * Turns a scene into the data the layout rules query. The constructor takes the draw list, finds
 * where the topmost veil ends, and gathers the labels in front of it with their ink points. The
 * point queries then walk the same list from the top down, so an index into the pieces doubles as
 * a depth: higher is nearer the viewer. backgroundAt reads the picture without text instead, which
 * the constructor leaves empty for the caller to fill.
 */
#include "Screen.h"

#include <algorithm>

#include "engine/Sprite.h"

namespace {

// Something over (nearly) the whole screen that dims or hides what lies behind it: a modal's
// veil, a help picture, a full-screen background.
bool isVeil(const engine::Piece& p) {
    // The box is cut to the screen first, so parts hanging outside add no area. The threshold is
    // 0.95 * 640 * 1136 = 690688: a full-width piece 1080 points high (691200) passes, one of 1079
    // (690560) does not. Opacity is sampled at the centre alone, and 100/255 is about 0.39, below
    // kOpaque, so a veil that only dims still counts.
    const engine::Rect& b = p.worldBox;
    const float x0 = std::max(0.f, b.getMinX()), x1 = std::min(Screen::kWidth, b.getMaxX());
    const float y0 = std::max(0.f, b.getMinY()), y1 = std::min(Screen::kHeight, b.getMaxY());
    return x1 > x0 && y1 > y0 && (x1 - x0) * (y1 - y0) >= 0.95f * Screen::kWidth * Screen::kHeight &&
           p.alphaAt({(x0 + x1) / 2, (y0 + y1) / 2}) >= 100 / 255.f;
}

}  // namespace

Screen::Screen(std::string stateName, const engine::Node& scene) : state(std::move(stateName)), root(&scene), drawn(scene) {
    const auto& pieces = drawn.pieces();
    // The last veil wins. activeFrom is one past it, so the veil itself counts as behind; with no
    // veil it stays 0 and everything is active.
    for (size_t i = 0; i < pieces.size(); ++i)
        if (isVeil(pieces[i])) activeFrom = i + 1;
    for (size_t i = activeFrom; i < pieces.size(); ++i) {
        auto* label = dynamic_cast<const engine::Label*>(pieces[i].node);
        if (!label || label->getString().empty()) continue;
        // Consecutive pieces of one label become one text whose piece is the last of them: cells
        // at 5, 6 and 7 give piece 7, and the ink loop below gathers all three.
        if (!texts.empty() && texts.back().label == label) {  // a character map draws cell by cell
            texts.back().piece = i;
            continue;
        }
        texts.push_back({label, i, {}});
    }
    for (auto& t : texts) {
        for (size_t i = activeFrom; i <= t.piece; ++i) {
            if (pieces[i].node != t.label) continue;
            auto points = pieces[i].opaquePoints(kStep, kOpaque);
            t.ink.insert(t.ink.end(), points.begin(), points.end());
        }
    }
}

std::string Screen::quoted(const engine::Label* label) {
    std::string s = label->getString();
    for (size_t at; (at = s.find('\n')) != std::string::npos;) s.replace(at, 1, "\\n");
    return "\"" + s + "\"";
}

// The root has no parent and is left out, so the scene itself, like null, gives an empty path. A
// picture name without a slash is kept whole, since npos + 1 wraps to 0.
std::string Screen::pathOf(const engine::Node* node) {
    std::string path;
    for (const engine::Node* n = node; n && n->getParent(); n = n->getParent()) {
        std::string part = n->typeName();
        if (n->getTag() != engine::Node::kInvalidTag) part += "#" + std::to_string(n->getTag());
        if (dynamic_cast<const engine::Sprite*>(n)) {
            std::string picture = n->getPictureName();
            if (!picture.empty()) part += "[" + picture.substr(picture.find_last_of('/') + 1) + "]";
        }
        path = path.empty() ? part : part + "/" + path;
    }
    return path;
}

// A node counts as within itself.
bool Screen::isWithin(const engine::Node* node, const engine::Node* ancestor) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// Starts at before - 1 and does not stop at activeFrom, so through a veil less opaque than kSolid
// it can return a piece of the screen behind.
int Screen::pieceBehind(engine::Vec2 p, size_t before) const {
    const auto& pieces = drawn.pieces();
    for (size_t i = std::min(before, pieces.size()); i-- > 0;) {
        if (dynamic_cast<const engine::Label*>(pieces[i].node)) continue;
        if (pieces[i].alphaAt(p) >= kSolid) return int(i);
    }
    return -1;
}

const engine::Node* Screen::coverAt(engine::Vec2 p, size_t after, const engine::Node* own) const {
    const auto& pieces = drawn.pieces();
    // Visits the last piece down to after + 1: with 10 pieces and after = 7, it looks at 9 and
    // then 8.
    for (size_t i = pieces.size(); i-- > after + 1;) {
        const engine::Piece& piece = pieces[i];
        if (dynamic_cast<const engine::Label*>(piece.node) || isWithin(piece.node, own)) continue;
        if (piece.alphaAt(p) >= kOpaque) return piece.node;
    }
    return nullptr;
}

// Null for an empty map; on a tie the first node in the map's order stays.
const engine::Node* mostOf(const std::map<const engine::Node*, size_t>& counts) {
    const engine::Node* most = nullptr;
    size_t best = 0;
    for (const auto& [node, n] : counts)
        if (n > best) most = node, best = n;
    return most;
}

engine::Color3B Screen::backgroundAt(engine::Vec2 p) const {
    const engine::Image& s = withoutText;
    if (s.empty()) return {};
    // Scales points to pixels and flips y, as image rows run downwards: in a 1280x2272 shot, (101,
    // 1036) reads column 202, row 200. At p.y = 0 the row would equal the height, so the clamp
    // keeps it inside.
    int x = std::clamp(int(p.x * s.width / kWidth), 0, s.width - 1);
    int y = std::clamp(int((kHeight - p.y) * s.height / kHeight), 0, s.height - 1);
    const uint8_t* px = s.row(y) + size_t(x) * 4;
    return {px[0], px[1], px[2]};
}
