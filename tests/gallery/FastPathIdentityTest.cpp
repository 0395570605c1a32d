// Every state of the screen gallery drawn with the renderer's fast paths and without gives
// the same picture, but for SDL's own blend rounding where an untinted picture at a steady
// scale is blitted from its scaled copy: SDL blends 1:1 blits with a blitter of its own that
// rounds up to 2 of 255 away from its stretching one (3 where two such pictures overlap).
// That is far inside the screenshot tolerance (mean channel difference under 3). The fast
// paths are checked twice: blending with our own vector code, and with SDL's blitters.
#include <gtest/gtest.h>

#include <filesystem>

#include "FastPathCheck.h"
#include "GalleryStates.h"
#include "Stage.h"

TEST(FastPathIdentityTest, EveryGalleryStateDrawsTheSamePixels) {
    const std::string keep = std::string(BEEFBOWL_TEST_OUTPUT) + "/fast-path-differences/";
    std::filesystem::create_directories(keep);
    Stage stage({BEEFBOWL_GENERATED_RESOURCES, BEEFBOWL_SOURCE_RESOURCES});
    int states = 0;
    for (const auto& walk : galleryWalks()) {
        walk.walk(stage, [&](const std::string& name) {
            for (auto blending : {FastPathCheck::Blending::Vectors, FastPathCheck::Blending::Sdl}) {
                const std::string kind = blending == FastPathCheck::Blending::Vectors ? "vectors" : "sdl";
                FastPathCheck check(blending);
                ASSERT_TRUE(check.ready()) << name;
                PictureDifference d = check.compare(keep + name + "-" + kind);
                EXPECT_LE(d.maxChannel, 4) << name << " (" << kind << "): " << d.pixels << " pixels differ (see " << keep << ")";
                EXPECT_LT(d.meanChannel, 0.1) << name << " (" << kind << ")";
                EXPECT_GE(d.pixels, 0) << name << ": the pictures could not be read";
            }
            ++states;
        });
    }
    EXPECT_GE(states, 40) << "the gallery reaches every screen state";
}
