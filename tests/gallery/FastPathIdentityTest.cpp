// Every state of the screen gallery drawn with the renderer's fast paths and without gives
// the same picture, but for SDL's own blend rounding where an untinted picture at a steady
// scale is blitted from its scaled copy: SDL blends 1:1 blits with a blitter of its own that
// rounds up to 2 of 255 away from its stretching one (3 where two such pictures overlap, 5
// where three do, as among the late game's twenty customers). That is far inside the
// screenshot tolerance (mean channel difference under 3). Our own vector blending is held to
// SDL's fast paths: the same formulas, so the same pixels.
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
            struct Pair {
                const char* what;
                FastPathCheck::Blending blending;
                FastPathCheck::Against against;
                int max;
                double mean;
            };
            const Pair pairs[] = {
                {"SDL's fast paths", FastPathCheck::Blending::Sdl, FastPathCheck::Against::Plain, 5, 0.5},
                {"vector blending", FastPathCheck::Blending::Vectors, FastPathCheck::Against::SdlFastPaths, 4, 0.1},
            };
            for (const Pair& pair : pairs) {
                FastPathCheck check(pair.blending, pair.against);
                ASSERT_TRUE(check.ready()) << name;
                PictureDifference d = check.compare(keep + name + "-" + (pair.mean < 0.5 ? "vectors" : "sdl"));
                EXPECT_LE(d.maxChannel, pair.max) << name << " (" << pair.what << "): " << d.pixels << " pixels differ (see " << keep << ")";
                EXPECT_LT(d.meanChannel, pair.mean) << name << " (" << pair.what << ")";
                EXPECT_GE(d.pixels, 0) << name << ": the pictures could not be read";
            }
            ++states;
        });
    }
    EXPECT_GE(states, 40) << "the gallery reaches every screen state";
}
