#pragma once
// The scene-graph node. Children are kept ordered by z-order, equal z in insertion order.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    Node();
    static RefPtr<Node> create() { return makeRef<Node>(); }
    virtual bool init() { return true; }
    ~Node() override;

    // Name of the node's kind in tree dumps ("Node", "Sprite", "Label", ...).
    virtual const char* typeName() const { return "Node"; }

    // --- tree ---------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByTag(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Removing stops the child's actions, timers and listeners when cleanup is true.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // The running scene this node belongs to, or null.
    Scene* getScene() const;

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getLocalZOrder() const { return localZ_; }
    // Re-sorts the node among its siblings (equal z keeps the order of arrival).
    void setLocalZOrder(int z);

    // --- geometry -----------------------------------------------------------------
    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& p) { position_ = p; transformDirty_ = true; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }
    // Normalised in the content size; (0.5, 0.5) is the middle.
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(const Vec2& a) { anchor_ = a; transformDirty_ = true; }
    Vec2 getAnchorPointInPoints() const;
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& s) { contentSize_ = s; transformDirty_ = true; }
    // Scenes and layers are placed by their lower-left corner whatever their anchor.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorPointForPosition(bool v) { ignoreAnchor_ = v; transformDirty_ = true; }

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }
    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    virtual void setScaleX(float s) { scaleX_ = s; transformDirty_ = true; }
    virtual void setScaleY(float s) { scaleY_ = s; transformDirty_ = true; }
    // Degrees, positive turns clockwise on screen.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; transformDirty_ = true; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The content rectangle in the parent's coordinates.
    virtual Rect getBoundingBox() const;

    // --- appearance -----------------------------------------------------------------
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o);
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& c);
    // What is drawn: own value times the parent's displayed value when cascading.
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool v);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool v);

    // --- stage ----------------------------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Visible only when this node and every ancestor are visible.
    bool isVisibleOnStage() const;

    // --- actions and timers -----------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Per-frame update(dt) while the node is on stage.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    // Timers bound to the node's life, paused while it is off stage.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Stops actions, timers and the node's event listeners, for the subtree.
    virtual void cleanup();

    // --- drawing and observation --------------------------------------------------------
    // Draws the subtree: children with negative z, the node, the other children.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*nodeToWorld*/) {}
    // For tree dumps: the picture a node is drawn from, a label's text.
    virtual std::string getPictureName() const { return {}; }
    virtual std::string getDescriptionText() const { return {}; }

    // Order of arrival among siblings; exposed for the event dispatcher's ordering.
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

protected:
    void updateDisplayedOpacity(uint8_t parentOpacity);
    void updateDisplayedColor(const Color3B& parentColor);
    void insertChild(Node* child, int z);

    friend class Director;
    std::vector<RefPtr<Node>> children_;
    Node* parent_ = nullptr;

private:
    int tag_ = kInvalidTag;
    std::string name_;
    int localZ_ = 0;
    uint64_t orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;

    bool visible_ = true;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

    bool running_ = false;
};

// The node's content rectangle in world (design) coordinates: its lower-left and upper-right
// corners converted, so scale and flips count (rotation does not).
Rect worldRect(const Node* node);

}  // namespace engine
