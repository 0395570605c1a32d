// Things the player taps (buttons, menu items, a seated customer's head band) must show at
// least 80% of their drawn area and lie wholly on the 640-point screen. Only what is in front
// of the topmost veil counts: the rest is behind a window and cannot be tapped now. Text drawn
// over a button does not hide it; an item a scroll view clips is seen by scrolling, unless
// the view cannot scroll any further that way. A hidden thing's finding names what hides most
// of it, "TAPPABLE|COVER".
#include <map>
#include <sstream>

#include "Mob.h"
#include "Screen.h"
#include "engine/Button.h"
#include "engine/MenuItem.h"
#include "engine/ScrollView.h"

namespace {

constexpr float kMinVisible = 0.8f;
constexpr float kHeadBand = 0.35f;  // the top of a customer's picture: the head

bool isTappable(const engine::Node* n) {
    return dynamic_cast<const engine::MenuItem*>(n) || dynamic_cast<const engine::Button*>(n) ||
           dynamic_cast<const Mob*>(n);
}

void collect(const engine::Node* n, std::vector<const engine::Node*>& out) {
    if (!n->isVisible()) return;
    if (isTappable(n)) {
        out.push_back(n);
        return;  // a toggle's or item's own pictures are part of it
    }
    for (const auto& c : n->getChildren()) collect(c.get(), out);
}

engine::Rect unite(const engine::Rect& a, const engine::Rect& b) {
    if (a.size.width <= 0) return b;
    float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
    return {x0, y0, std::max(a.getMaxX(), b.getMaxX()) - x0, std::max(a.getMaxY(), b.getMaxY()) - y0};
}

// An item its scroll view cuts is seen by scrolling, unless the view is scrolled as far as it
// goes that way already.
void cutAtScrollEnd(const Screen& screen, const engine::Node* tappable, const engine::Rect& whole, std::vector<Finding>& out) {
    const engine::ScrollView* view = nullptr;
    for (const engine::Node* n = tappable->getParent(); n && !view; n = n->getParent())
        view = dynamic_cast<const engine::ScrollView*>(n);
    if (!view) return;
    const engine::Rect v = view->getViewRectInWorld();
    const engine::Vec2 at = view->getContentOffset(), lo = view->minContainerOffset(), hi = view->maxContainerOffset();
    const bool stuck = (whole.getMinY() < v.getMinY() - 1 && at.y >= hi.y - 0.5f) ||
                       (whole.getMaxY() > v.getMaxY() + 1 && at.y <= lo.y + 0.5f) ||
                       (whole.getMinX() < v.getMinX() - 1 && at.x >= hi.x - 0.5f) ||
                       (whole.getMaxX() > v.getMaxX() + 1 && at.x <= lo.x + 0.5f);
    if (!stuck || !whole.intersectsRect(v)) return;
    std::ostringstream numbers;
    numbers << "cut by its scroll view at the end of scrolling: y " << whole.getMinY() << " to " << whole.getMaxY()
            << ", view y " << v.getMinY() << " to " << v.getMaxY();
    out.push_back(screen.finding("tappable-cut-by-scroll", tappable, numbers.str()));
}

void checkOne(const Screen& screen, const engine::Node* tappable, std::vector<Finding>& out) {
    const auto& pieces = screen.drawn.pieces();
    std::vector<size_t> own;
    bool clipped = false;
    engine::Rect box, whole;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!Screen::isWithin(pieces[i].node, tappable) || dynamic_cast<const engine::Label*>(pieces[i].node)) continue;
        if (i < screen.activeFrom) return;  // behind a veil
        own.push_back(i);
        box = unite(box, pieces[i].worldBox);
        const engine::Rect full = pieces[i].toWorld.applyToRect(pieces[i].quad.rect);
        whole = unite(whole, full);
        if (pieces[i].clip && (full.getMinX() < pieces[i].clip->getMinX() - 1 || full.getMaxX() > pieces[i].clip->getMaxX() + 1 ||
                               full.getMinY() < pieces[i].clip->getMinY() - 1 || full.getMaxY() > pieces[i].clip->getMaxY() + 1))
            clipped = true;
    }
    if (own.empty()) return;
    if (clipped) {
        cutAtScrollEnd(screen, tappable, whole, out);
        return;
    }
    if (dynamic_cast<const Mob*>(tappable)) box = {box.getMinX(), box.getMaxY() - box.size.height * kHeadBand, box.size.width, box.size.height * kHeadBand};
    size_t drawnPoints = 0, hidden = 0;
    std::map<const engine::Node*, size_t> covers;
    for (float y = std::floor(box.getMinY()) + Screen::kStep / 2; y < box.getMaxY(); y += Screen::kStep) {
        for (float x = std::floor(box.getMinX()) + Screen::kStep / 2; x < box.getMaxX(); x += Screen::kStep) {
            int hit = -1;
            for (size_t i : own)
                if (pieces[i].alphaAt({x, y}) >= Screen::kOpaque) hit = int(i);
            if (hit < 0) continue;
            ++drawnPoints;
            if (!screen.coveredAfter({x, y}, size_t(hit), tappable)) continue;
            ++hidden;
            ++covers[screen.coverAt({x, y}, size_t(hit), tappable)];
        }
    }
    if (drawnPoints > 0 && 1 - float(hidden) / float(drawnPoints) < kMinVisible) {
        std::ostringstream numbers;
        numbers << int(100 - 100.f * float(hidden) / float(drawnPoints)) << "% visible (" << hidden << " of " << drawnPoints
                << " points hidden, most by " << Screen::pathOf(mostOf(covers)) << ")";
        out.push_back({screen.state, "tappable-hidden", Screen::pathOf(tappable) + "|" + Screen::pathOf(mostOf(covers)), numbers.str()});
    }
    if (whole.getMinX() < -0.5f || whole.getMaxX() > Screen::kWidth + 0.5f || whole.getMinY() < -0.5f ||
        whole.getMaxY() > Screen::kHeight + 0.5f) {
        std::ostringstream numbers;
        numbers << "lies partly off the screen: x " << whole.getMinX() << " to " << whole.getMaxX() << ", y "
                << whole.getMinY() << " to " << whole.getMaxY();
        out.push_back(screen.finding("tappable-off-screen", tappable, numbers.str()));
    }
}

}  // namespace

void checkTappables(const Screen& screen, std::vector<Finding>& out) {
    std::vector<const engine::Node*> tappables;
    for (const auto& c : screen.root->getChildren()) collect(c.get(), tappables);
    for (const auto* t : tappables) checkOne(screen, t, out);
}
