#pragma once
// The settings window: four switches bound to the player's stored settings and a close
// button. It is its own modal layer, so nothing beneath it reacts.
#include <array>
#include "Modal.h"
#include "ScreenGeometry.h"

class Setting : public Modal, protected ScreenGeometry {
public:
    static constexpr uint8_t kAlpha = 120;

    struct Row {
        const char* labelName;  // "setting/setting_bar_<name>.png"
        const char* key;
        float height;           // above the window's centre
    };
    static constexpr const char* kKeyPush = "key_push";
    static const std::array<Row, 4> ROWS;

    static engine::RefPtr<Setting> create() { return engine::makeRef<Setting>(); }
    bool init() override;
    const char* typeName() const override { return "Setting"; }

    void showWindow();

private:
    void onToggle(const Row& row);
    void close();
};
