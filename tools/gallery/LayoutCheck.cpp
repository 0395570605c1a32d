/*
 * Renders one screen state a second time with its labels hidden, stores that picture in a Screen
 * beside the list of drawn pieces, and hands the Screen to the five rules, which append to one
 * shared list of findings. The Screen is built first, from the scene with its text showing. Hiding
 * the labels is temporary and is undone before any rule runs.
 */
#include "LayoutCheck.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "Screen.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/PictureDecoder.h"

namespace {

// Stops at an invisible node, so a label that is hidden, or sits under a hidden parent, is not
// collected. renderWithoutText relies on this: setting the collected labels visible again restores
// the earlier state and reveals nothing that was hidden before.
void collectLabels(engine::Node* n, std::vector<engine::Node*>& out) {
    if (!n->isVisible()) return;
    if (dynamic_cast<engine::Label*>(n)) out.push_back(n);
    for (const auto& c : n->getChildren()) collectLabels(c.get(), out);
}

// The screen drawn with every label hidden: what each text is read against.
engine::Image renderWithoutText(engine::HeadlessHost& host, engine::Scene& scene) {
    std::vector<engine::Node*> labels;
    collectLabels(&scene, labels);
    for (auto* l : labels) l->setVisible(false);
    // The process id keeps two galleries running at once from writing to the same file.
    const auto file = std::filesystem::temp_directory_path() / ("beefbowl-gallery-notext-" + std::to_string(getpid()) + ".png");
    std::string error;
    std::optional<engine::Image> image;
    if (host.shot(file.string(), error)) {
        auto* director = engine::Director::getInstance();
        const auto* decoder = director->getPictureDecoder();
        auto bytes = director->getFileUtils().getDataFromFile(file.string());
        if (!decoder) error = "no picture decoder installed";
        else if (!bytes) error = "the shot is gone";
        else image = decoder->decode(*bytes, error);
    }
    if (!image) std::cerr << "beefbowl-gallery: cannot draw the screen without text: " << error << "\n";
    std::error_code ec;
    std::filesystem::remove(file, ec);
    // Reached after a failed shot or decode too, so the scene gets its text back either way.
    for (auto* l : labels) l->setVisible(true);
    return image ? std::move(*image) : engine::Image();
}

}  // namespace

std::vector<Finding> checkLayout(const std::string& state, engine::HeadlessHost& host, engine::Scene& scene) {
    Screen screen(state, scene);
    screen.withoutText = renderWithoutText(host, scene);
    if (const char* debug = std::getenv("BEEFBOWL_GALLERY_PIECES"); debug && state == debug) {
        for (size_t i = 0; i < screen.drawn.pieces().size(); ++i) {
            const auto& p = screen.drawn.pieces()[i];
            std::cerr << i << (i < screen.activeFrom ? " behind " : " ") << Screen::pathOf(p.node) << " box " << p.worldBox.getMinX()
                      << "," << p.worldBox.getMinY() << " " << p.worldBox.size.width << "x" << p.worldBox.size.height << "\n";
        }
    }
    std::vector<Finding> findings;
    checkTextInContainer(screen, findings);
    checkOverlaps(screen, findings);
    checkContrast(screen, findings);
    checkTappables(screen, findings);
    checkLineBreaks(screen, findings);
    return findings;
}
