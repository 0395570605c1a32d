#pragma once
// Page 0 of the history screen: one icon for every kind of customer, the count of kinds met,
// and on a tap the kind's window or, while it cannot come yet, the lock notice.
#include "HistoryBase.h"

class Customer : public HistoryBase {
public:
    static constexpr float kListHeight = 970;
    static constexpr int kTagWindow = 252;

    static engine::RefPtr<Customer> create() { return engine::makeRef<Customer>(); }
    bool init() override;
    const char* typeName() const override { return "Customer"; }

    void showTitle(engine::Node* list);
    void showAchievement(engine::Node* list);
    void showIcon(engine::Node* list);
    void showCustomerWindow(int index);
    void showLockWindow();

    // The list grows by whole rows when the master data holds more kinds than its fixed
    // height can show.
    float listHeight() const;

private:
    void onIconTapped(int index);
    // A modal window on the history screen with a black square and the close button.
    engine::Node* openWindow(float width, float height);

};
