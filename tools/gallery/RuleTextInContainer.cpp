// Text that leaves its container: a label drawn on a picture (a balloon, window, card, panel
// or button: its nearest ancestor that draws) must lie on that picture's drawn, not
// transparent, area.
#include <sstream>

#include "Screen.h"

namespace {

// The nearest ancestor that draws something (a picture or a panel of colour), with its
// pieces; null when there is none.
const engine::Node* containerOf(const Screen& screen, const engine::Label* label, std::vector<const engine::Piece*>& pieces) {
    for (const engine::Node* n = label->getParent(); n && n->getParent(); n = n->getParent()) {
        for (const auto& p : screen.drawn.pieces())
            if (p.node == n) pieces.push_back(&p);
        if (!pieces.empty()) return n;
    }
    return nullptr;
}

}  // namespace

void checkTextInContainer(const Screen& screen, std::vector<Finding>& out) {
    for (const auto& text : screen.texts) {
        std::vector<const engine::Piece*> pieces;
        const engine::Node* container = containerOf(screen, text.label, pieces);
        if (!container || text.ink.empty()) continue;
        size_t outside = 0;
        engine::Vec2 first;
        for (engine::Vec2 p : text.ink) {
            bool on = false;
            for (const engine::Piece* piece : pieces) on = on || piece->alphaAt(p) > 0.05f;
            if (!on && outside++ == 0) first = p;
        }
        if (outside == 0) continue;
        std::ostringstream numbers;
        numbers << outside << " of " << text.ink.size() << " ink points of " << Screen::quoted(text.label)
                << " lie off its container " << Screen::pathOf(container) << " (first at " << first.x << ", "
                << first.y << ")";
        out.push_back(screen.finding("text-outside-container", text.label, numbers.str()));
    }
}
