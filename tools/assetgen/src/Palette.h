// The one palette of the game: warm wood, shop red and orange, cream paper, soft brown outlines.
#pragma once
#include "Canvas.h"

namespace assetgen::pal {
// Bodies, hair and hats in People.cpp are contoured with this brown, so a change here reaches the
// whole cast.
inline constexpr Rgb outline{92, 54, 34};
// Darker than the outline, so that eyes and mouths stand out from the contours; the ground shadow
// uses it thinly.
inline constexpr Rgb ink{60, 36, 24};
inline constexpr Rgb cream{255, 246, 226};
inline constexpr Rgb paper{252, 236, 204};
inline constexpr Rgb wood{201, 138, 75};
inline constexpr Rgb woodLight{230, 180, 120};
inline constexpr Rgb woodDark{142, 85, 43};
inline constexpr Rgb red{217, 59, 43};
inline constexpr Rgb redDark{168, 42, 30};
inline constexpr Rgb orange{243, 139, 42};
// The helmet's brim and ridge are derived from this with darker and lighter, so they follow a
// change.
inline constexpr Rgb yellow{251, 201, 61};
inline constexpr Rgb gold{242, 184, 47};
inline constexpr Rgb green{108, 184, 74};
inline constexpr Rgb teal{64, 170, 160};
// A lightened form colours the tears of sad faces.
inline constexpr Rgb blue{77, 157, 224};
inline constexpr Rgb navy{52, 66, 120};
inline constexpr Rgb pink{242, 143, 177};
inline constexpr Rgb pinkLight{252, 214, 226};
inline constexpr Rgb purple{150, 102, 190};
inline constexpr Rgb grey{154, 146, 138};
inline constexpr Rgb greyLight{214, 208, 200};
inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb night{30, 36, 72};
inline constexpr Rgb silhouette{58, 48, 70};
inline constexpr Rgb rice{255, 252, 244};
inline constexpr Rgb beef{166, 92, 58};
inline constexpr Rgb onion{246, 226, 168};
}  // namespace assetgen::pal
