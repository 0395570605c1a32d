#pragma once
// The screen states of the gallery, grouped into walks: each walk launches the game once and
// names a state (`snap`) whenever the screen shows one.
#include <functional>
#include <string>
#include <vector>

class Stage;

struct GalleryWalk {
    using Snap = std::function<void(const std::string& name)>;
    std::string name;
    std::function<void(Stage&, const Snap&)> walk;
};

// Every walk: the first hours' states, then the late game's.
const std::vector<GalleryWalk>& galleryWalks();
// The late game's walks (GalleryLateStates.cpp).
const std::vector<GalleryWalk>& lateGameWalks();
