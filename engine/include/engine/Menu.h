#pragma once
// A layer of menu items, placed by its lower-left corner at (0, 0), so item positions are
// screen positions. It claims a touch only when it begins on an enabled, visible item;
// that item shows its selected look while the finger is on it and fires when the touch
// ends on it. A disabled menu claims nothing. Opacity and colour cascade to the items.
#include <vector>
#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"

namespace engine {

class Menu : public Layer {
public:
    static RefPtr<Menu> create() { return createWithArray({}); }
    static RefPtr<Menu> createWithArray(std::vector<RefPtr<MenuItem>> items);
    template <class... Items>
    static RefPtr<Menu> create(const RefPtr<Items>&... items) {
        return createWithArray(std::vector<RefPtr<MenuItem>>{RefPtr<MenuItem>(items.get())...});
    }
    template <class... Items>
    static RefPtr<Menu> create(Items*... items) {
        return createWithArray(std::vector<RefPtr<MenuItem>>{RefPtr<MenuItem>(items)...});
    }
    bool init() override;
    bool init(std::vector<RefPtr<MenuItem>> items);
    const char* typeName() const override { return "Menu"; }

    void setEnabled(bool e);
    bool isEnabled() const { return enabled_; }
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);
    MenuItem* getSelectedItem() const { return selected_; }
    void onExit() override;

private:
    MenuItem* itemAt(Vec2 worldPoint) const;
    bool began(Touch* touch);
    void moved(Touch* touch);
    void ended(Touch* touch);
    void cancelled();

    RefPtr<EventListenerTouchOneByOne> listener_;
    MenuItem* selected_ = nullptr;  // a child while the touch lasts
    RefPtr<MenuItem> keepSelected_;
    bool enabled_ = true;
    bool tracking_ = false;
};

}  // namespace engine
