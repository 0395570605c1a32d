// Seats, the three ways customers appear, the doors and the crowd voices of a full shop.
#include <cstdio>
#include <vector>

#include "AudioManager.h"
#include "DataManager.h"
#include "Game.h"
#include "Mob.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"

namespace {

constexpr int kDoorActionTag = 2001;
constexpr int kGayaActionTag = 2002;
constexpr int kDoorCycleTag = 2003;
constexpr float kDoorSeconds = 0.2f;
constexpr float kDoorOpenX = 110;
constexpr float kDoorOpenWait = 0.5f;
constexpr float kGayaInterval = 10;

constexpr Game::MobPos seat(int k, float x, float y, float scale) { return {x, y, scale, k + Game::kFirstSeatTag}; }

}  // namespace

// The outer seats of the front and second rows stand far enough in that a whole customer (and
// the head band that is touched) is on the screen, swaying 10 to the right included. Seat 8,
// the only second-row seat of a small shop, stands beside the door rather than in front of it,
// where a lone customer would look as if standing in the doorway.
const std::array<Game::MobPos, Game::kSeatCount> Game::POS = {
    seat(0, 120, 768, 0.55f),  seat(1, 220, 768, 0.55f),  seat(2, 320, 768, 0.55f),  seat(3, 420, 768, 0.55f),
    seat(4, 520, 768, 0.55f),  seat(5, 62, 658, 0.67f),   seat(6, 163, 658, 0.67f),  seat(7, 264, 658, 0.67f),
    seat(8, 467, 658, 0.67f),  seat(9, 366, 658, 0.67f),  seat(10, 568, 658, 0.67f), seat(11, 100, 548, 0.79f),
    seat(12, 240, 548, 0.79f), seat(13, 380, 548, 0.79f), seat(14, 520, 548, 0.79f), seat(15, 82, 438, 0.91f),
    seat(16, 203, 438, 0.91f), seat(17, 325, 438, 0.91f), seat(18, 437, 438, 0.91f), seat(19, 548, 438, 0.91f),
};

const std::array<int, Game::kSeatCount> Game::SORT = {17, 16, 18, 15, 19, 13, 12, 14, 11, 8,
                                                      7,  6,  9,  5,  10, 2,  3,  1,  4,  0};

engine::RefPtr<Mob> Game::makeCustomer(int id) {
    return Mob::create(id, [this] {
        showGoalLabel();
        if (data_->getGoalNum() == 0) showSalary();
    });
}

bool Game::seatIsFree(int seatNumber) const { return getChildByTag(POS[seatNumber].tag) == nullptr; }

void Game::seatCustomer(int seatNumber, int id) {
    auto mob = makeCustomer(id);
    if (!mob) return;
    const MobPos& pos = POS[seatNumber];
    mob->setAnchorPoint({0.5f, 0});
    mob->setPosition(pos.x, pos.y - visibleOrigin_.y);
    mob->setScale(pos.scale);
    mob->stay();
    addChild(mob.get(), pos.tag, pos.tag);
}

void Game::spawn() {
    const int maximum = data_->getMaxCustomerNum();
    int chosen = -1;
    for (int i = 0; i < maximum && i < kSeatCount; ++i) {
        if (seatIsFree(SORT[i])) {
            chosen = SORT[i];
            break;
        }
    }
    if (chosen < 0) return;

    if (!data_->getFeverFlg()) {
        openDoor();
        data_->save();
    }
    auto mob = makeCustomer(data_->getSpawnCharaNum());
    if (!mob) return;
    const MobPos& pos = POS[chosen];
    mob->setAnchorPoint({0.5f, 0});
    mob->move({pos.x, pos.y - visibleOrigin_.y}, pos.scale, pos.tag);
    addChild(mob.get(), kTagWalkingZ, pos.tag);
}

void Game::initMob() {
    const int arrivals = data_->getInitMobNum();
    for (int i = 0; i < arrivals && i < kSeatCount; ++i) {
        if (seatIsFree(SORT[i])) seatCustomer(SORT[i], data_->getSpawnCharaNum());
    }
}

void Game::showMob() {
    int i = 0;
    for (int id : data_->getCharaNums()) {
        if (id == -1) continue;
        if (i >= kSeatCount) break;
        if (seatIsFree(SORT[i])) {
            seatCustomer(SORT[i], id);
            ++i;
        }
    }
    initMob();
}

namespace {

void slideDoor(engine::Node* door, float x, float y) {
    if (!door) return;
    door->stopActionByTag(kDoorActionTag);
    auto slide = engine::MoveTo::create(kDoorSeconds, {x, y});
    slide->setTag(kDoorActionTag);
    door->runAction(slide.get());
}

// Each panel moves `openX` away from the middle; 0 closes them.
void slideDoors(engine::Node* layer, float openX, float y) {
    slideDoor(layer->getChildByTag(Game::kTagDoorLeft), -openX, y);
    slideDoor(layer->getChildByTag(Game::kTagDoorRight), openX, y);
}

}  // namespace

void Game::openDoor(bool stayOpen) {
    if (!stayOpen) {
        openDoor();
        return;
    }
    // Open for good (the fever): the pending closes of arrivals just before must not shut them.
    while (getActionByTag(kDoorCycleTag)) stopActionByTag(kDoorCycleTag);
    slideDoors(this, kDoorOpenX, top());
}

void Game::closeDoor() { slideDoors(this, 0, top()); }

void Game::openDoor() {
    auto cycle = engine::Sequence::create(engine::CallFunc::create([this] { slideDoors(this, kDoorOpenX, top()); }),
                                          engine::DelayTime::create(kDoorOpenWait),
                                          engine::CallFunc::create([this] { closeDoor(); }));
    cycle->setTag(kDoorCycleTag);
    runAction(cycle.get());
}

void Game::gaya() {
    // One chain of voices at a time, even when the sign comes back within ten seconds.
    stopActionByTag(kGayaActionTag);
    if (data_->getCurrentCustomerNum() < data_->getMaxCustomerNum() || data_->getFeverFlg()) return;
    char voice[32];
    std::snprintf(voice, sizeof voice, "voice/gaya%02d.mp3", engine::randomInt() % 5);
    AudioManager::getInstance()->playVOICE(voice);
    auto again = engine::Sequence::create(engine::DelayTime::create(kGayaInterval),
                                          engine::CallFunc::create([this] { gaya(); }));
    again->setTag(kGayaActionTag);
    runAction(again.get());
}
