#pragma once
// The font file of every label in the game, unless a screen chooses another.
inline constexpr const char* kGameFont = "fonts/font_1_kokugl_1.15_rls.ttf";
