#pragma once
// Shared by the history and statistics screen tests: launching a screen over a written save
// (optionally with a customer table of the test's own), and reading what the pages show.
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "History.h"
#include "HistoryBase.h"
#include "SceneFixture.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

class HistoryFixture : public SceneFixture {
protected:
    // A customer kind of a test's own table.
    struct Kind {
        int rare = 1;
        int area = 0;
        std::string collabo;
    };

    void SetUp() override {
        SceneFixture::SetUp();
        director()->setAudio(std::make_unique<engine::RecordingAudio>());
        captureLog();
    }

    // The save of a finished tutorial with the test's keys on top.
    static engine::ValueMap saveWith(const engine::ValueMap& keys) {
        engine::ValueMap save = finishedTutorialSave();
        for (const auto& [key, value] : keys) save[key] = value;
        return save;
    }
    template <class T>
    static engine::Value array(const std::vector<T>& values) {
        engine::ValueVector v;
        for (const T& x : values) v.emplace_back(x);
        return engine::Value(v);
    }
    // Area levels with the given areas opened at level 1.
    static engine::Value areasOpen(std::initializer_list<int> opened) {
        std::vector<int> levels(10, 0);
        for (int a : opened) levels[static_cast<size_t>(a)] = 1;
        return array(levels);
    }

    void launch(SceneFactory factory, const engine::ValueMap& save) {
        writeSave(save);
        launchScene(std::move(factory));
        host->frames(1);
    }
    void launchHistory(const engine::ValueMap& save = finishedTutorialSave()) { launch([this] { return GameScreen::createScene<History>(router()); }, save); }

    // The history screen over a customer table of the test's own, found before the shipped one.
    void launchHistoryWithKinds(const std::vector<Kind>& kinds, const engine::ValueMap& save) {
        const std::string dir = dataDir + "kinds/";
        engine::ValueVector table;
        for (size_t i = 0; i < kinds.size(); ++i) {
            engine::ValueMap entry;
            entry["name"] = "客人" + std::to_string(i);
            entry["detail"] = "说明" + std::to_string(i);
            entry["rare"] = kinds[i].rare;
            entry["area"] = kinds[i].area;
            entry["collabo"] = kinds[i].collabo;
            table.emplace_back(entry);
        }
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(engine::FileUtils::writeFileAtomically(dir + "customer.plist",
                                                           engine::plist::toXml(engine::Value(table))));
        std::vector<std::string> paths = searchPaths();
        paths.insert(paths.begin(), dir);
        launch(
            [this, paths] {
                engine::Director::getInstance()->getFileUtils().setSearchPaths(paths);
                DataManager::destroyInstance();
                DataManager::getInstance()->load();
                return GameScreen::createScene<History>(router());
            },
            save);
    }

    History* history() const { return dynamic_cast<History*>(layer()); }
    engine::Node* page() const { return find({History::kTagPage}); }
    engine::ScrollView* scrollView() const {
        return page() ? page()->getChildByTag<engine::ScrollView>(HistoryBase::kTagScrollView) : nullptr;
    }
    engine::Node* list() const { return scrollView() ? scrollView()->getChildByTag(HistoryBase::kTagList) : nullptr; }
    engine::Node* window() const { return find({History::kTagWindow}); }

    template <class T>
    static std::vector<T*> childrenOf(const engine::Node* parent) {
        std::vector<T*> found;
        if (!parent) return found;
        for (const auto& child : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(child.get())) found.push_back(t);
        return found;
    }
    static std::vector<std::string> textsIn(const engine::Node* parent) {
        std::vector<std::string> texts;
        for (auto* label : childrenOf<engine::Label>(parent)) texts.push_back(label->getString());
        return texts;
    }
    // Picture names of the node's direct sprites, in child order.
    static std::vector<std::string> picturesIn(const engine::Node* parent) {
        std::vector<std::string> names;
        for (auto* sprite : childrenOf<engine::Sprite>(parent))
            if (!sprite->getPictureName().empty()) names.push_back(sprite->getPictureName());
        return names;
    }
    // Every menu item found one level inside the node's menus.
    static std::vector<engine::MenuItem*> menuItemsIn(const engine::Node* parent) {
        std::vector<engine::MenuItem*> items;
        for (auto* menu : childrenOf<engine::Menu>(parent))
            for (auto* item : childrenOf<engine::MenuItem>(menu)) items.push_back(item);
        return items;
    }
    // The untextured square a window stands on.
    static engine::Size windowSquare(const engine::Node* window) {
        for (auto* sprite : childrenOf<engine::Sprite>(window))
            if (sprite->getPictureName().empty()) return sprite->getContentSize();
        return {};
    }

    int effectCount(const std::string& path) const {
        int n = 0;
        for (const auto& p : audio().effectsPlayed()) n += p == path ? 1 : 0;
        return n;
    }

    // Lets a window's opening or closing and any scroll settle.
    void settle() { host->wait(0.5); }
};
