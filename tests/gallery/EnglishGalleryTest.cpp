// The English gallery: every screen state played in English shows no Chinese. Each label
// drawn is read for Chinese characters; each picture the resource manifest describes with
// words ("[words]") must come from the English folder ("en/").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ChineseText.h"
#include "GalleryStates.h"
#include "Screen.h"
#include "Stage.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace {

// Pictures and sheet frames the manifest marks as carrying words: the base name of each.
std::set<std::string> picturesWithWords() {
    std::set<std::string> names;
    std::ifstream in(std::string(BEEFBOWL_SOURCE_RESOURCES) + "/manifest.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string kind, path, size;
        if (!(fields >> kind >> path >> size) || (kind != "picture" && kind != "frame")) continue;
        std::string description;
        std::getline(fields, description);
        if (description.find("[words]") != std::string::npos) names.insert(path.substr(path.find_last_of('/') + 1));
    }
    return names;
}

}  // namespace

TEST(EnglishGalleryTest, NoScreenStateShowsChinese) {
    ASSERT_TRUE(std::filesystem::is_directory(std::string(BEEFBOWL_GENERATED_RESOURCES) + "/en"))
        << "the English pictures are built with the others";
    const std::set<std::string> withWords = picturesWithWords();
    ASSERT_FALSE(withWords.empty()) << "the manifest names the pictures that carry words";
    Stage stage({BEEFBOWL_GENERATED_RESOURCES, BEEFBOWL_SOURCE_RESOURCES}, Language::English);
    int states = 0;
    std::set<std::string> chinesePictures;
    for (const auto& walk : galleryWalks()) {
        walk.walk(stage, [&](const std::string& name) {
            ++states;
            const Screen screen(name, *engine::Director::getInstance()->getRunningScene());
            for (const auto& text : screen.texts)
                EXPECT_FALSE(hasChinese(text.label->getString()))
                    << name << ": " << Screen::pathOf(text.label) << " shows " << Screen::quoted(text.label);
            for (const auto& piece : screen.drawn.pieces()) {
                auto* sprite = dynamic_cast<const engine::Sprite*>(piece.node);
                if (!sprite || !sprite->getTexture()) continue;
                const std::string picture = sprite->getPictureName();
                if (!withWords.count(picture.substr(picture.find_last_of('/') + 1))) continue;
                // The texture keeps the name it was asked by; where it was found tells the language.
                const std::string found = engine::Director::getInstance()->getFileUtils().fullPathForFilename(
                    sprite->getTexture()->getPath());
                if (found.find("/en/") == std::string::npos)
                    chinesePictures.insert(name + ": " + picture);
            }
        });
    }
    EXPECT_GE(states, 40) << "the gallery reaches every screen state";
    for (const auto& p : chinesePictures) ADD_FAILURE() << p << " is drawn from the Chinese pictures";
}
