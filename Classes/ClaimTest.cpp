/*
 * Builds a menu from the files in the writable directory and starts a scenario player on top of it
 * when a name is tapped. init makes the directory searchable, which lets play pass the bare file
 * name to the player. Just names beginning with an underscore get a menu entry.
 */
#include "ClaimTest.h"

#include <dirent.h>

#include <algorithm>

#include "Claim.h"
#include "UI.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"

using namespace engine;

std::vector<std::string> ClaimTest::getDirContents(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (!dir) return names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        if (name.rfind("_skill", 0) == 0 || name.rfind("_area", 0) == 0) continue;
        names.push_back(std::move(name));
    }
    closedir(dir);
    return names;
}

bool ClaimTest::init() {
    if (!LayerColor::init(Color4B(255, 255, 255, 255))) return false;

    // Plain file names are looked up in the writable directory too, after everything else.
    auto& files = Director::getInstance()->getFileUtils();
    const std::string writable = files.getWritablePath();
    const auto& paths = files.getSearchPaths();
    if (std::find(paths.begin(), paths.end(), writable) == paths.end()) files.addSearchPath(writable);

    UI::addTo(this, UI::kSceneHistory, [this](ScreenName name) { ScreenRouter::go(router_, name); });

    int row = 0;
    for (const auto& name : getDirContents(writable)) {
        if (name.empty() || name[0] != '_') continue;
        auto label = Label::createWithSystemFont(name, Claim::kFont, 50);
        if (!label) continue;
        label->setTextColor(Color4B(0, 0, 0, 255));
        auto item = MenuItemLabel::create(label.get(), [this, name](Ref*) { play(name); });
        auto menu = Menu::create(item);
        // row counts listed entries alone, so skipped names leave no gaps. At a height of 1136,
        // row 2 stands at 1136 - 100 - 160 = 876.
        menu->setPosition(visibleSize_.width / 2, visibleSize_.height - 100 - 80 * static_cast<float>(row));
        addChild(menu.get());
        ++row;
    }
    return true;
}

void ClaimTest::play(const std::string& name) {
    auto player = Claim::create();
    if (!player) return;
    player->loadFile(name);
    addChild(player.get(), Claim::kTag, Claim::kTag);
    // Comes last because an empty scenario already ends inside this call.
    player->start();
}
