#pragma once
// The shop's backdrop, drawn the same way behind every screen that shows the shop. Each call
// replaces the nodes it draws, so it can be called again after a new look or a fever.
namespace engine {
class Node;
}

class Common {
public:
    // Scenery, the two door panels, the interior and the counters.
    static void showBg(engine::Node* layer);
    // The sky through the windows: rainbow during a fever, otherwise by the hour.
    static void showSky(engine::Node* layer);
};
