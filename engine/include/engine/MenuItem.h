#pragma once
// Menu items: things a Menu fires when a touch that began on them ends on them. Items
// cascade opacity and colour to their pictures.
#include <functional>
#include <string>
#include <vector>
#include "engine/Node.h"

namespace engine {

class Label;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;
    bool init() override;
    bool init(Callback callback);
    const char* typeName() const override { return "MenuItem"; }

    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    // The item's rectangle in its parent's space.
    Rect rect() const { return getBoundingBox(); }

protected:
    Callback callback_;
    bool selected_ = false, enabled_ = true;
};

// Pictures for the normal, selected and disabled looks (any nodes, usually sprites).
// Without a selected or disabled picture the normal one shows. Pictures are centred in
// the item, so a picture scaled to 0.95 shrinks about its centre.
class MenuItemSprite : public MenuItem {
public:
    static RefPtr<MenuItemSprite> create(Node* normal, Node* selected = nullptr, Node* disabled = nullptr,
                                         Callback callback = nullptr);
    static RefPtr<MenuItemSprite> create(Node* normal, Node* selected, Callback callback) {
        return create(normal, selected, nullptr, std::move(callback));
    }
    using MenuItem::init;
    bool init(Node* normal, Node* selected, Node* disabled, Callback callback);
    const char* typeName() const override { return "MenuItemSprite"; }

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selectedImage_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;
    std::string getPictureName() const override;

protected:
    void place(Node* image);
    void updateLook();

    RefPtr<Node> normal_, selectedImage_, disabled_;
};

// The same with pictures named by file; null (logged) when the normal one is missing.
// An empty name means no such picture.
class MenuItemImage : public MenuItemSprite {
public:
    static RefPtr<MenuItemImage> create(const std::string& normal, const std::string& selected = "",
                                        const std::string& disabled = "", Callback callback = nullptr);
    static RefPtr<MenuItemImage> create(const std::string& normal, const std::string& selected, Callback callback) {
        return create(normal, selected, "", std::move(callback));
    }
    using MenuItemSprite::init;
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled, Callback callback);
    const char* typeName() const override { return "MenuItemImage"; }
};

// A label as an item: it grows a little while selected and greys when disabled. The item
// takes over the label's anchor point.
class MenuItemLabel : public MenuItem {
public:
    static RefPtr<MenuItemLabel> create(Node* label, Callback callback = nullptr);
    using MenuItem::init;
    bool init(Node* label, Callback callback);
    const char* typeName() const override { return "MenuItemLabel"; }
    Node* getLabel() const { return label_.get(); }
    void setLabel(Node* label);
    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;

private:
    RefPtr<Node> label_;
    Color3B colorBeforeDisabled_;
};

// Cycles through its items on each activation, then fires.
class MenuItemToggle : public MenuItem {
public:
    static RefPtr<MenuItemToggle> createWithCallback(Callback callback, std::vector<RefPtr<MenuItem>> items);
    template <class... Items>
    static RefPtr<MenuItemToggle> createWithCallback(Callback callback, const RefPtr<Items>&... items) {
        return createWithCallback(std::move(callback), std::vector<RefPtr<MenuItem>>{RefPtr<MenuItem>(items.get())...});
    }
    using MenuItem::init;
    bool init(Callback callback, std::vector<RefPtr<MenuItem>> items);
    const char* typeName() const override { return "MenuItemToggle"; }

    void addSubItem(MenuItem* item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return items_; }
    unsigned getSelectedIndex() const { return index_; }
    void setSelectedIndex(unsigned index);
    MenuItem* getSelectedItem() const { return items_.empty() ? nullptr : items_[index_].get(); }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;
    std::string getPictureName() const override;

private:
    std::vector<RefPtr<MenuItem>> items_;
    unsigned index_ = 0;
};

}  // namespace engine
