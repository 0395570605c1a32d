// Findings name both nodes, "LABEL|OTHER", so an allowed pair excuses nothing else.
// Labels over each other, and a label over a picture that is not its own background: the
// picture right behind some of its ink is neither its container (an ancestor) nor one that
// lies behind all of its ink (nor, for text on a window, anything showing through the veil);
// or a picture drawn over part of it.
#include <map>
#include <set>
#include <sstream>

#include "Screen.h"

namespace {

constexpr size_t kMinPoints = 3;  // a touching anti-aliased edge is not an overlap

void overlappingLabels(const Screen& screen, std::vector<Finding>& out) {
    for (size_t a = 0; a < screen.texts.size(); ++a) {
        for (size_t b = a + 1; b < screen.texts.size(); ++b) {
            const auto& upper = screen.texts[b];
            const auto& lower = screen.texts[a];
            if (Screen::isWithin(upper.label, lower.label) || Screen::isWithin(lower.label, upper.label)) continue;
            size_t shared = 0;
            for (engine::Vec2 p : upper.ink) {
                // Where a picture hides the lower text, the two do not meet on the screen.
                if (screen.coveredAfter(p, lower.piece, lower.label)) continue;
                for (size_t i = screen.activeFrom; i <= lower.piece; ++i) {
                    const engine::Piece& piece = screen.drawn.pieces()[i];
                    if (piece.node == lower.label && piece.alphaAt(p) >= Screen::kOpaque) {
                        ++shared;
                        break;
                    }
                }
            }
            if (shared < kMinPoints) continue;
            std::ostringstream numbers;
            numbers << Screen::quoted(upper.label) << " overlaps " << Screen::quoted(lower.label) << " (" << Screen::pathOf(lower.label)
                    << ") at " << shared << " of " << upper.ink.size() << " ink points";
            out.push_back({screen.state, "label-overlap", Screen::pathOf(upper.label) + "|" + Screen::pathOf(lower.label), numbers.str()});
        }
    }
}

void labelOverPictures(const Screen& screen, std::vector<Finding>& out) {
    const auto& pieces = screen.drawn.pieces();
    for (const auto& text : screen.texts) {
        std::map<const engine::Node*, size_t> behind;  // picture node -> ink points it is right behind
        std::map<const engine::Node*, size_t> covers;
        // Pictures of the screen behind a window's veil (not the veil itself) are never the
        // text's background.
        std::set<const engine::Node*> throughVeil;
        for (engine::Vec2 p : text.ink) {
            int i = screen.pieceBehind(p, text.piece);
            if (i >= 0) ++behind[pieces[size_t(i)].node];
            if (i >= 0 && size_t(i) + 1 < screen.activeFrom) throughVeil.insert(pieces[size_t(i)].node);
            if (const engine::Node* cover = screen.coverAt(p, text.piece, text.label)) ++covers[cover];
        }
        for (const auto& [node, count] : behind) {
            // Behind (nearly) all of the ink it is the text's background; behind a few points
            // only, an edge the text touches.
            const bool background = count + kMinPoints > text.ink.size() && !throughVeil.count(node);
            if (background || count < kMinPoints || Screen::isWithin(text.label, node)) continue;
            std::ostringstream numbers;
            numbers << Screen::quoted(text.label) << " lies over " << Screen::pathOf(node) << " (" << count << " of "
                    << text.ink.size() << " ink points" << (throughVeil.count(node) ? ", seen through the veil" : "") << ")";
            out.push_back({screen.state, "label-over-picture", Screen::pathOf(text.label) + "|" + Screen::pathOf(node), numbers.str()});
        }
        for (const auto& [cover, count] : covers) {
            if (count < kMinPoints) continue;
            std::ostringstream numbers;
            numbers << Screen::quoted(text.label) << " is drawn over by " << Screen::pathOf(cover) << " at " << count << " of "
                    << text.ink.size() << " ink points";
            out.push_back({screen.state, "label-covered", Screen::pathOf(text.label) + "|" + Screen::pathOf(cover), numbers.str()});
        }
    }
}

}  // namespace

void checkOverlaps(const Screen& screen, std::vector<Finding>& out) {
    overlappingLabels(screen, out);
    labelOverPictures(screen, out);
}
