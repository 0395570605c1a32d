#pragma once
// A customer: walks in through the doors, sits at its seat and sways there until a touch on
// its head collects its payment; then it walks out. While on stage it counts towards the
// shop's current customer count.
#include <functional>

#include "engine/ActionInterval.h"
#include "engine/EventListener.h"
#include "engine/Sprite.h"

class Mob final : public engine::Sprite {
public:
    static constexpr int kTagCoin = 78;  // the coin that rises from a served customer

    // Null when the customer's picture cannot be loaded. onServed runs once the customer has
    // been served and paid, before it leaves.
    static engine::RefPtr<Mob> create(int id, std::function<void()> onServed = {});
    ~Mob() override;

    void onExit() override;
    // The band around the head, in the parent's coordinates: only there can it be served.
    engine::Rect getBoundingBox() const override;
    const char* typeName() const override { return "Mob"; }

    void addEvents();
    // Walks to a seat, taking the seat's z-order on the way in, then sits and sways.
    void move(const engine::Vec2& target, float scale, int tag);
    // For a customer placed straight on its seat.
    void stay();
    static engine::RefPtr<engine::Action> getStayAction();
    static engine::BezierConfig getBezierConfig();

    bool isPickable() const { return pickable_; }
    int getCustomerId() const { return customerId_; }

private:
    void onRemoveMob(engine::EventCustom* event);
    void showPickedCoin();

    std::function<void()> onServed_;
    bool pickable_ = false;
    int customerId_ = -1;
    engine::RefPtr<engine::EventListenerCustom> listener_;
    bool counted_ = false;
};
