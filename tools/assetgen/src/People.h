// Parametric chibi people: every customer, the manager, the part-timer, the robber and the
// striking staff are one Person with different hair, clothes and props.
#pragma once
#include "Canvas.h"
#include "Palette.h"

namespace assetgen {

enum class Hair { Short, Spiky, Long, Bun, Bald, Pigtails, Slick, Perm, Ponytail, Bob, Topknot, None };
enum class Hat { None, Helmet, Towel, Cap, ChefHat, YellowHat, Hood, Crown, Beret, Headband, Bandana, Antenna };
enum class Outfit { Suit, Vest, Tank, Gakuran, Sailor, Polo, Apron, Cardigan, Hoodie, Hawaiian, ChefCoat, Jacket,
                    Track, Dress, Ninja, Robot, Happi, Kimono, Sumo, Coat };
enum class Face { Neutral, Happy, Angry, Sad, Surprised, Troubled };

struct Person {
    Rgb skin{255, 222, 190};
    Rgb hairColour{70, 45, 30};
    Rgb top{80, 110, 170};
    Rgb accent{255, 255, 255};
    Hair hair = Hair::Short;
    Hat hat = Hat::None;
    Outfit outfit = Outfit::Suit;
    bool glasses = false, beard = false, stubble = false, lashes = false, lipstick = false, blush = false;
    bool tie = false, necklace = false, mask = false, moustache = false;
    double build = 1.0;      // body width factor
    double age = 0.0;        // 0 young .. 1 old (wrinkles)
    const char* sign = nullptr;    // text on a headband or sign
    const char* signEn = nullptr;  // the same in English, where it differs
};

// Draws the person standing, feet at the bottom of the box (x, y, w, h).
void drawPerson(const Canvas& c, const Person& p, Face face, double x, double y, double w, double h);
// The head's ellipse inside the same box, for expression overlays.
void headEllipse(const Person& p, double x, double y, double w, double h, double& cx, double& cy, double& rx,
                 double& ry);

// Customer kinds 0..29 and the story cast.
Person customer(int id);
Person storyCast(const std::string& name);

}  // namespace assetgen
