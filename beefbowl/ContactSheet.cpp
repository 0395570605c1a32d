/*
 * Shows the resource pack's pictures and frames as pages of captioned thumbnails. init reads the
 * entries from the manifest once and opens the first page; a tap then moves one page on or back
 * through showPage, which rebuilds the grid under a single tagged node. Sprites are created only
 * for the page on show.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <sstream>
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {
constexpr int kColumns = 5;
constexpr int kRows = 7;
constexpr float kCell = 128;
constexpr float kThumb = 104;
constexpr int kTagPage = 1;
const char* kFont = "fonts/font_1_kokugl_1.15_rls.ttf";
}  // namespace

engine::RefPtr<engine::Scene> ContactSheet::createScene() {
    auto scene = engine::Scene::create();
    // Without a layer the scene is still returned, just empty.
    if (auto layer = engine::makeRef<ContactSheet>()) scene->addChild(layer.get());
    return scene;
}

bool ContactSheet::init() {
    if (!Layer::init()) return false;
    // The manifest lists the pack: "kind path size description"; pictures and frames show.
    std::istringstream manifest(engine::Director::getInstance()->getFileUtils().getStringFromFile("manifest.txt"));
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string kind, name;
        // Skips blank lines, lines with a single field and those starting with "#".
        if (!(fields >> kind >> name) || kind.empty() || kind[0] == '#') continue;
        if (kind == "picture" || kind == "frame") entries_.push_back({kind == "frame", name});
    }
    addChild(engine::LayerColor::create(engine::Color4B(40, 40, 48, 255)).get(), -1);
    auto touch = engine::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
        int step = t->getLocation().x >= getContentSize().width / 2 ? 1 : -1;
        // The inner max keeps the upper bound at 0 for an empty manifest; std::clamp is undefined
        // when it lies below the lower one.
        showPage(std::clamp(page_ + step, 0, std::max(0, getPageCount() - 1)));
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touch.get(), this);
    showPage(0);
    return true;
}

int ContactSheet::getPageCount() const {
    const int perPage = kColumns * kRows;
    // Rounds up: 35 entries give 69 / 35 = 1 page, 36 give 70 / 35 = 2, none give 0.
    return (static_cast<int>(entries_.size()) + perPage - 1) / perPage;
}

void ContactSheet::showPage(int page) {
    page_ = page;
    // Takes the old page's title, pictures and captions away together.
    removeChildByTag(kTagPage);
    auto sheet = engine::Node::create();
    addChild(sheet.get(), 0, kTagPage);
    const float top = getContentSize().height - 40;
    auto title = engine::Label::createWithTTF(
        "resource pack " + std::to_string(page + 1) + "/" + std::to_string(getPageCount()), kFont, 22);
    title->setPosition(getContentSize().width / 2, top + 20);
    sheet->addChild(title.get());
    const int perPage = kColumns * kRows;
    for (int i = 0; i < perPage; ++i) {
        size_t index = static_cast<size_t>(page * perPage + i);
        if (index >= entries_.size()) break;
        const Entry& e = entries_[index];
        // Cells fill row by row from the top: i = 7 is column 2, row 1, so x = 320 and y = top -
        // 212.
        float x = (i % kColumns) * kCell + kCell / 2;
        float y = top - (i / kColumns) * (kCell + 20) - kCell / 2;
        auto picture = e.frame ? engine::Sprite::createWithSpriteFrameName(e.name) : engine::Sprite::create(e.name);
        if (picture) {
            const auto& s = picture->getContentSize();
            // Shrinks but never enlarges: a 208-wide picture gets 0.5. The 1.f inside max avoids
            // dividing by zero.
            float scale = std::min(1.f, kThumb / std::max({s.width, s.height, 1.f}));
            picture->setScale(scale);
            picture->setPosition(x, y + 10);
            sheet->addChild(picture.get());
        }
        // Without a "/" npos + 1 wraps to 0 and the whole name shows.
        std::string shown = e.name.substr(e.name.find_last_of('/') + 1);
        auto caption = engine::Label::createWithTTF(shown, kFont, 11, kCell - 6);
        caption->setPosition(x, y - kCell / 2 + 2);
        // Red marks an entry whose picture could not be created.
        if (!picture) caption->setColor(engine::Color3B::red());
        sheet->addChild(caption.get());
    }
}
