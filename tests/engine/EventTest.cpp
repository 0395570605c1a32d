/*
 * Drives the event dispatcher over a real scene tree with touches, custom events and key events,
 * and checks who hears them and in what order. A touch is offered from the topmost node down; a
 * listener that claims its start hears the rest of it, and one that also swallows keeps it from
 * those beneath. Most touch tests build logging squares with makeTarget, feed the dispatcher
 * directly and compare the logs. The last test instead checks the asking order against a separate
 * walk of the tree, before and after the tree changes.
 */
#include <gtest/gtest.h>
#include "EngineFixture.h"
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"

using namespace engine;

namespace {
// A touchable square that records what reached it.
struct Target {
    // Counted references keep node and listener alive after the node leaves the tree, so a test
    // can still inspect them.
    RefPtr<Node> node;
    RefPtr<EventListenerTouchOneByOne> listener;
    std::vector<std::string> log;
};

// The area is in the parent's coordinates. With claim false the target logs "began" for a hit but
// turns the touch down, so it should hear no more of it.
Target makeTarget(Node* parent, Rect area, int z, bool swallow, bool claim = true) {
    Target t;
    t.node = Node::create();
    t.node->setPosition(area.origin);
    t.node->setContentSize(area.size);
    parent->addChild(t.node.get(), z);
    t.listener = EventListenerTouchOneByOne::create();
    t.listener->setSwallowTouches(swallow);
    auto* log = &t.log;
    Node* n = t.node.get();
    t.listener->onTouchBegan = [log, n, claim](Touch* touch, Event*) {
        // A node's bounding box is in its parent's space, so the touch is converted to that space
        // and not to the node's own.
        Vec2 p = n->getParent()->convertToNodeSpace(touch->getLocation());
        // A miss leaves no trace: "began" in a log means the touch was offered and lay inside.
        if (!n->getBoundingBox().containsPoint(p)) return false;
        log->push_back("began");
        return claim;
    };
    t.listener->onTouchMoved = [log](Touch*, Event*) { log->push_back("moved"); };
    t.listener->onTouchEnded = [log](Touch*, Event*) { log->push_back("ended"); };
    // Ties the listener to the node: its turn follows the node's place in the tree, and it is
    // dropped when the node is removed.
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(t.listener.get(), n);
    return t;
}
}  // namespace

using Events = EngineFixture;

// The point (150, 150) lies in both: the button spans 100 to 200 each way and the modal the whole
// 640 by 1136. Only the z-order, 252 over 10, decides who is asked first.
TEST_F(Events, FullScreenLayerAboveSwallowsTheTouchFromAButtonBeneath) {
    auto& events = director->getEventDispatcher();
    Target button = makeTarget(scene.get(), {100, 100, 100, 100}, 10, true);
    Target modal = makeTarget(scene.get(), {0, 0, 640, 1136}, 252, true);
    events.touchBegan(0, {150, 150});
    events.touchEnded(0, {150, 150});
    EXPECT_EQ(modal.log, (std::vector<std::string>{"began", "ended"}));
    EXPECT_TRUE(button.log.empty());

    // Once the modal is gone the button works again.
    modal.node->removeFromParent();
    events.touchBegan(0, {150, 150});
    events.touchEnded(0, {150, 150});
    EXPECT_EQ(button.log, (std::vector<std::string>{"began", "ended"}));
}

// Z-orders count among siblings only: the child's 0 is not weighed against the modal's 252. A
// child with z 0 or more is drawn over its parent, so it is asked first, and by swallowing it
// leaves the modal's log empty.
TEST_F(Events, ChildrenOfTheModalAreAskedBeforeTheModalItself) {
    auto& events = director->getEventDispatcher();
    Target modal = makeTarget(scene.get(), {0, 0, 640, 1136}, 252, true);
    Target ok = makeTarget(modal.node.get(), {200, 200, 80, 40}, 0, true);
    events.touchBegan(0, {210, 210});
    events.touchEnded(0, {210, 210});
    EXPECT_EQ(ok.log, (std::vector<std::string>{"began", "ended"}));
    EXPECT_TRUE(modal.log.empty());
}

// Dialogs sharing one z-order stack by the order they were added. The two entries are "began" and
// "ended".
TEST_F(Events, EqualZKeepsTheLaterNodeOnTop) {
    auto& events = director->getEventDispatcher();
    Target first = makeTarget(scene.get(), {0, 0, 100, 100}, 252, true);
    Target second = makeTarget(scene.get(), {0, 0, 100, 100}, 252, true);
    events.touchBegan(0, {50, 50});
    events.touchEnded(0, {50, 50});
    EXPECT_TRUE(first.log.empty());
    EXPECT_EQ(second.log.size(), 2u);
}

// The order asked is refuser (3), button (2), list (1). The refuser's swallow flag has no effect
// because it does not claim; the button claims without swallowing, so the list gets its chance and
// claims too. Both then hear the move and the end.
TEST_F(Events, MovedAndEndedGoOnlyToTheClaimersAndNonSwallowersPassItOn) {
    auto& events = director->getEventDispatcher();
    Target list = makeTarget(scene.get(), {0, 0, 640, 600}, 1, true);
    Target button = makeTarget(scene.get(), {0, 0, 100, 100}, 2, false);        // inside a list: no swallow
    Target refuser = makeTarget(scene.get(), {0, 0, 640, 1136}, 3, true, false);  // looks, does not claim
    events.touchBegan(0, {50, 50});
    events.touchMoved(0, {60, 80});
    events.touchEnded(0, {60, 80});
    EXPECT_EQ(refuser.log, (std::vector<std::string>{"began"}));
    EXPECT_EQ(button.log, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_EQ(list.log, (std::vector<std::string>{"began", "moved", "ended"}));
}

// The touch lies inside the square, so an empty log means the hidden node was not even asked. The
// count falling by one on removal shows that hiding alone had left the listener registered.
TEST_F(Events, HiddenOrRemovedNodesHearNothingAndListenersGoWithThem) {
    auto& events = director->getEventDispatcher();
    Target a = makeTarget(scene.get(), {0, 0, 100, 100}, 1, true);
    a.node->setVisible(false);
    events.touchBegan(0, {50, 50});
    events.touchEnded(0, {50, 50});
    EXPECT_TRUE(a.log.empty());
    size_t before = events.getListenerCount();
    a.node->removeFromParent();
    EXPECT_EQ(events.getListenerCount(), before - 1);
    EXPECT_FALSE(a.listener->isRegistered());
}

// Listeners of one name run in the order they were added, so the first can remove the second
// before its turn.
TEST_F(Events, ListenersMayBeAddedAndRemovedWhileDispatching) {
    auto& events = director->getEventDispatcher();
    int first = 0, second = 0, late = 0;
    // Set only after the first listener is added; that listener captures it by reference and so
    // reads the final value when dispatched.
    EventListenerCustom* secondListener = nullptr;
    events.addCustomEventListener("removeMob", [&](EventCustom*) {
        ++first;
        events.removeEventListener(secondListener);
        events.addCustomEventListener("removeMob", [&](EventCustom*) { ++late; });
    });
    secondListener = events.addCustomEventListener("removeMob", [&](EventCustom*) { ++second; });
    events.dispatchCustomEvent("removeMob");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(late, 0);  // joined after the dispatch began
    // This round adds one more late listener, which again has to wait for the next dispatch, so
    // the count is 1 and not 2.
    events.dispatchCustomEvent("removeMob");
    EXPECT_EQ(late, 1);
}

// User data is a bare pointer that the receiver casts back, so sender and listener must agree on
// the type behind a name, and the object must outlive the dispatch, as the local does here.
TEST_F(Events, CustomEventsCarryUserDataAndGoByName) {
    auto& events = director->getEventDispatcher();
    Vec2 received;
    int bdok = 0;
    events.addCustomEventListener("removeMob", [&](EventCustom* e) { received = *static_cast<Vec2*>(e->getUserData()); });
    events.addCustomEventListener("BDOK", [&](EventCustom*) { ++bdok; });
    Vec2 where(12, 34);
    events.dispatchCustomEvent("removeMob", &where);
    EXPECT_EQ(received, where);
    EXPECT_EQ(bdok, 0);
    events.removeCustomEventListeners("BDOK");
    // Dispatching a name that has no listeners left does nothing.
    events.dispatchCustomEvent("BDOK");
    EXPECT_EQ(bdok, 0);
}

TEST_F(Events, BackKeyArrivesAsAReleaseToNodesOnStage) {
    auto& events = director->getEventDispatcher();
    auto layer = Layer::create();
    scene->addChild(layer.get());
    int released = 0, pressed = 0;
    auto keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode, Event*) { ++pressed; };
    // The comparison adds 1 for the back key and 0 for another key.
    keys->onKeyReleased = [&](KeyCode k, Event*) { released += k == KeyCode::Back; };
    events.addEventListenerWithSceneGraphPriority(keys.get(), layer.get());
    events.keyEvent(KeyCode::Back, true);
    events.keyEvent(KeyCode::Back, false);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(released, 1);
    layer->removeFromParent();
    // The test still holds the listener, but with its layer off the stage it hears no more keys.
    events.keyEvent(KeyCode::Back, false);
    EXPECT_EQ(released, 1);
}

namespace {
// Every node in drawing order: children with negative z, the node, the other children.
void drawingOrder(const Node* node, std::vector<const Node*>& out) {
    const auto& children = node->getChildren();
    size_t i = 0;
    // Stopping at the first child that is not negative relies on getChildren being sorted by z,
    // with equal ones in the order they were added.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) drawingOrder(children[i].get(), out);
    out.push_back(node);
    for (; i < children.size(); ++i) drawingOrder(children[i].get(), out);
}
}  // namespace

// Touch listeners are asked topmost first, over a tree of nested, negative and equal z-orders
// and after it changes: the exact reverse of the drawing order.
TEST_F(Events, ListenersAreAskedInReverseDrawingOrderHoweverDeep) {
    auto& events = director->getEventDispatcher();
    std::vector<const Node*> asked;
    std::vector<RefPtr<EventListenerTouchOneByOne>> listeners;
    // Returns a bare pointer; the parent keeps the node alive.
    auto add = [&](Node* parent, int z) {
        auto node = Node::create();
        parent->addChild(node.get(), z);
        auto listener = EventListenerTouchOneByOne::create();
        Node* n = node.get();
        // Neither the node's size nor the touch's place is looked at, so the point used below does
        // not matter.
        listener->onTouchBegan = [&asked, n](Touch*, Event*) {
            asked.push_back(n);
            return false;  // not taken: every listener is asked
        };
        events.addEventListenerWithSceneGraphPriority(listener.get(), n);
        listeners.push_back(listener);
        return n;
    };
    auto expectReverseDrawingOrder = [&](const char* when) {
        SCOPED_TRACE(when);
        std::vector<const Node*> drawn;
        drawingOrder(scene.get(), drawn);
        std::vector<const Node*> expected;
        // The scene is drawn like the rest but has no listener here, so it is left out.
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
            if (*it != scene.get()) expected.push_back(*it);
        asked.clear();
        events.touchBegan(0, {10, 10});
        events.touchEnded(0, {10, 10});
        EXPECT_EQ(asked, expected);
    };

    Node* a = add(scene.get(), 0);
    Node* a1 = add(a, -1);
    Node* a2 = add(a, 0);
    add(a2, 5);
    add(a2, 5);  // equal z: the later one on top
    Node* b = add(scene.get(), -2);
    add(b, 3);
    add(add(b, -1), -4);
    Node* c = add(scene.get(), 0);
    add(c, -5);
    // The last node of z 2 has a child of z -1, which is drawn before it. That node is therefore
    // drawn last of the whole tree and must be asked first.
    add(add(add(c, 2), 2), -1);
    expectReverseDrawingOrder("as built");

    // Moves b from beneath the scene to the top, so its child of z 3 is now asked first.
    b->setLocalZOrder(7);
    add(a1, 0);
    // Now below a1's -1, so a2 and its two children are drawn before a1 and its new child.
    a2->setLocalZOrder(-3);
    // Takes the whole subtree of five nodes along; none of their listeners may be asked again.
    c->removeFromParent();
    expectReverseDrawingOrder("after reordering, adding and removing");
}
