/*
 * Checks how a tree of nodes orders, finds, places, tints and releases its children. The tests
 * build small trees, change a property and read the result back through the nodes' getters,
 * without drawing. Tests about entering the stage and about visibility hang their nodes under the
 * fixture's running scene; the others work on trees that are never attached to it. Order is
 * compared through lists of child tags, and a node that counts its calls shows when the stage is
 * entered and left.
 */
#include <gtest/gtest.h>
#include "EngineFixture.h"
#include "engine/Layer.h"
#include "engine/Node.h"

using namespace engine;

namespace {
// Records stage entry and exit.
class Probe : public Node {
public:
    static RefPtr<Probe> create() { return makeRef<Probe>(); }
    // The base version runs first, so the node still does its own entering work and the counter
    // only adds to it.
    void onEnter() override { Node::onEnter(); ++entered; }
    void onExit() override { Node::onExit(); ++exited; }
    int entered = 0, exited = 0;
};

// Gives the children in the order getChildren holds them, so one comparison covers the whole
// order.
std::vector<int> tagsOf(const Node& n) {
    std::vector<int> tags;
    for (auto& c : n.getChildren()) tags.push_back(c->getTag());
    return tags;
}
}  // namespace

using NodeTree = EngineFixture;

TEST_F(NodeTree, ChildrenSortByZThenInsertionAndResortOnZChange) {
    auto parent = Node::create();
    parent->addChild(Node::create().get(), 5, 1);
    parent->addChild(Node::create().get(), 0, 2);
    parent->addChild(Node::create().get(), 5, 3);
    parent->addChild(Node::create().get(), -1, 4);
    parent->addChild(Node::create().get(), 0, 5);
    // Depth -1 comes first, then tags 2 and 5 at depth 0, then 1 and 3 at depth 5, each pair in
    // the order it was added.
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{4, 2, 5, 1, 3}));

    // Raising a label above a window and back, as the tutorial does.
    parent->getChildByTag(2)->setLocalZOrder(254);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{4, 5, 1, 3, 2}));
    // Coming back to depth 0 does not restore the old place: tag 2 now stands behind tag 5, last
    // among its equals.
    parent->getChildByTag(2)->setLocalZOrder(0);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{4, 5, 2, 1, 3}));
}

TEST_F(NodeTree, LookupByTagAndNameFindsFirstMatchOrNull) {
    auto parent = Node::create();
    parent->addChild(Node::create().get(), 0, 72);
    parent->addChild(Node::create().get(), 0, std::string("areasc"));
    EXPECT_NE(parent->getChildByTag(72), nullptr);
    EXPECT_EQ(parent->getChildByTag(73), nullptr);
    // A child added by name gets no tag, so the two kinds of lookup don't find each other's
    // children by accident.
    EXPECT_EQ(parent->getChildByName("areasc")->getTag(), Node::kInvalidTag);
    EXPECT_EQ(parent->getChildByName("nope"), nullptr);
}

TEST_F(NodeTree, AnchorsPlaceNodesAndWorldPositionsCompose) {
    auto parent = Node::create();
    parent->setPosition(100, 200);
    parent->setContentSize({50, 50});
    auto child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0, 1});  // top-left anchored, as the backdrops are
    child->setPosition(10, 30);
    parent->addChild(child.get());

    // The anchor is the top left corner, so a box 20 high placed at y 30 has its bottom edge at
    // 10.
    Rect box = child->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 10);
    EXPECT_FLOAT_EQ(box.origin.y, 10);
    EXPECT_FLOAT_EQ(box.size.width, 40);

    // The child's own origin is its bottom left corner, (10, 10) in the parent, and the parent's
    // position adds (100, 200).
    Vec2 world = child->convertToWorldSpace({0, 0});
    EXPECT_FLOAT_EQ(world.x, 110);
    EXPECT_FLOAT_EQ(world.y, 210);
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);

    // Scale about the anchor, rotation clockwise on screen.
    child->setAnchorPoint({0.5f, 0.5f});
    child->setScale(2);
    box = child->getBoundingBox();
    EXPECT_FLOAT_EQ(box.size.width, 80);
    // Growing from 40 to 80 about the centre leaves the middle at x 10 and moves the left edge to
    // -30.
    EXPECT_FLOAT_EQ(box.getMidX(), 10);
    child->setScale(1);
    child->setRotation(90);
    // The point lies 20 right of the centre. A quarter turn clockwise puts it 20 below, at (10,
    // 10) in the parent and (110, 210) in the world.
    Vec2 right = child->convertToWorldSpace({40, 10});  // the right middle turns down
    EXPECT_NEAR(right.x, 110, 1e-3);
    EXPECT_NEAR(right.y, 230 - 20, 1e-3);
}

TEST_F(NodeTree, LayersIgnoreTheirAnchorAndDefaultToTheWindow) {
    auto layer = LayerColor::create(Color4B(0, 0, 0, 150));
    EXPECT_EQ(layer->getContentSize(), Size(640, 1136));
    layer->setPosition(0, 10);
    // The position is the layer's lower left corner. An anchor in the middle, if it counted, would
    // put the edge at 10 - 568 = -558.
    EXPECT_FLOAT_EQ(layer->getBoundingBox().origin.y, 10);
    EXPECT_EQ(layer->getOpacity(), 150);
}

TEST_F(NodeTree, OpacityCascadesOnlyWhenEnabled) {
    auto modal = LayerColor::create(Color4B(0, 0, 0, 150));
    auto window = Node::create();
    modal->addChild(window.get());
    EXPECT_EQ(window->getDisplayedOpacity(), 255);  // a modal does not fade its window

    auto menu = Node::create();
    menu->setCascadeOpacityEnabled(true);
    menu->setCascadeColorEnabled(true);
    auto item = Node::create();
    menu->addChild(item.get());
    menu->setOpacity(0);
    // The item's own opacity is untouched; what it displays is scaled by the menu's, and that
    // gives 0.
    EXPECT_EQ(item->getDisplayedOpacity(), 0);
    menu->setOpacity(255);
    menu->setColor(Color3B::gray());
    EXPECT_EQ(item->getDisplayedColor(), Color3B::gray());
}

TEST_F(NodeTree, EnterAndExitFollowTheStage) {
    auto layer = Layer::create();
    auto probe = Probe::create();
    layer->addChild(probe.get());
    // Joining a parent that is not on the stage does not count as entering; that comes when the
    // layer joins the scene, and it reaches the whole subtree.
    EXPECT_EQ(probe->entered, 0);
    scene->addChild(layer.get());
    EXPECT_EQ(probe->entered, 1);
    EXPECT_TRUE(probe->isRunning());
    layer->removeFromParent();
    EXPECT_EQ(probe->exited, 1);
    EXPECT_FALSE(probe->isRunning());
}

TEST_F(NodeTree, InvisibleAncestorHidesTheSubtreeFromTheStage) {
    auto a = Node::create();
    auto b = Node::create();
    a->addChild(b.get());
    scene->addChild(a.get());
    EXPECT_TRUE(b->isVisibleOnStage());
    a->setVisible(false);
    EXPECT_FALSE(b->isVisibleOnStage());
}

TEST_F(NodeTree, RemovingAChildReleasesIt) {
    auto parent = Node::create();
    // A plain pointer that adds no reference, so the count below shows what the tree holds. The
    // node may be gone after the removal, so raw must not be read from there on.
    Node* raw;
    {
        auto child = Node::create();
        raw = child.get();
        parent->addChild(child.get(), 0, 9);
    }
    EXPECT_EQ(raw->getReferenceCount(), 1);  // the tree holds the only reference
    parent->removeChildByTag(9);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}
