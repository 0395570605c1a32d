// The SDL font loader reads a font file once and opens every size from memory, and a font
// opened again (a game started again on the same loader) is the one already open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/FontLoader.h"
#include "sdl/SdlBackend.h"

namespace {
const std::string kGameFont = std::string(BEEFBOWL_GENERATED_RESOURCES) + "/fonts/font_1_kokugl_1.15_rls.ttf";
}  // namespace

TEST(SdlFontLoaderTest, ReadsTheFileOnceAndOpensEverySizeFromMemory) {
    const auto dir = std::filesystem::temp_directory_path() / ("font-loader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string copy = (dir / "font.ttf").string();
    std::filesystem::copy_file(kGameFont, copy, std::filesystem::copy_options::overwrite_existing);

    auto loader = engine::makeSdlFontLoader();
    ASSERT_TRUE(loader->unavailable().empty()) << loader->unavailable();
    auto first = loader->open(copy, 24, 0);
    ASSERT_TRUE(first);
    std::filesystem::remove_all(dir);  // from here on only the bytes in memory exist

    auto reference = engine::makeSdlFontLoader();
    const std::string texts[] = {"Beef Bowl", "牛丼の日々", "12,345,678"};
    for (auto [size, outline] : {std::pair{24, 0}, {36, 0}, {24, 2}}) {
        auto font = loader->open(copy, size, outline);
        auto fresh = reference->open(kGameFont, size, outline);
        ASSERT_TRUE(font && fresh) << size << "/" << outline;
        EXPECT_EQ(font->lineSkip(), fresh->lineSkip());
        for (const std::string& text : texts) {
            // Measured twice: the second from the widths kept.
            EXPECT_EQ(font->textWidth(text), fresh->textWidth(text)) << text;
            EXPECT_EQ(font->textWidth(text), fresh->textWidth(text)) << text;
            EXPECT_EQ(font->fittingCharacters(text, 40), fresh->fittingCharacters(text, 40)) << text;
            auto line = font->renderLine(text, {255, 255, 255, 255});
            auto freshLine = fresh->renderLine(text, {255, 255, 255, 255});
            ASSERT_TRUE(line && freshLine) << text;
            EXPECT_EQ(line->width, freshLine->width);
            EXPECT_EQ(line->pixels, freshLine->pixels) << text;
        }
    }
    // A file never read is not found in memory either.
    EXPECT_FALSE(loader->open((dir / "other.ttf").string(), 24, 0));
}
