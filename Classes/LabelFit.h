#pragma once
// Labels whose text can outgrow their room (money, sales, the deposit, salaries, costs): the
// size given while the text fits, otherwise shrunk into the room, every digit kept.
#include "engine/Label.h"

// Up to 30 digits a fitted label keeps at least this share of its size where it is given
// room for it.
inline constexpr float kSmallestFitShare = 0.6f;

inline void fitLabelWidth(engine::Label& label, float room) {
    label.setFitWidth(room, label.getFontSize() * kSmallestFitShare);
}
