#pragma once
// The single owner of the game's state: the save file, the master data and every economy
// rule (prices, costs, customers, goals, complaints, salary, girls, coupons).
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Money.h"
#include "Present.h"
#include "StoryFile.h"
#include "Talk.h"
#include "engine/Value.h"

struct SaveField;

class DataManager {
public:
    static DataManager* getInstance();
    // Drops the instance so the next getInstance builds a fresh one (tests and tools only).
    static void destroyInstance();

    static const std::vector<StoryFile> STORY_FILE_NAME;
    static constexpr std::array<int, 15> INTIMACY{100,   300,   900,   2100,   4100,   8100,   14100, 22100,
                                                  32100, 52100, 82100, 110000, 150000, 200000, 250000};

    static constexpr int kAreaCount = 10;
    static constexpr int kCharaSlots = 20;
    static constexpr int kGirlCount = 15;
    static constexpr int kMaxSalaries = 9;
    static constexpr int kMaxCoupons = 9;
    static constexpr int kRewardDeposit = 150;
    static constexpr int kSpawnInterval = 10;
    static constexpr int kFeverSeconds = 15;
    static constexpr int kClaimSpacing = 3600;
    static constexpr int kClaimVisitStep = 20;
    static constexpr int kLastClaimCustomer = 11;
    static constexpr int kDishWashingCycle = 30;
    static constexpr int kMaxShownLevel = 100;
    static constexpr int kMaxAreaLevel = 100;  // the panel makes no more
    static constexpr int kLargestNorma = 300;
    // Counts stop here: far beyond any play, and with room to add to without overflow.
    static constexpr int kMaxCount = 1'000'000'000;
    // 9999-12-31 23:59:59 UTC: the latest moment a save may hold, so dates stay printable.
    static constexpr int64_t kLatestTime = 253402300799;
    static constexpr int kAdmobSpacing = 60;
    static constexpr const char* kSaveFile = "data.plist";
    // The data folder's files that are the game's own, the save (which a recording's digests
    // cover) first, then its backup and the stored settings. A recording carries exactly these;
    // the save tool writes over none of them.
    static const std::vector<std::string>& gameFiles();

    // A count after adding to it, held within 0 to kMaxCount.
    static int countUp(int count, int by = 1) {
        return static_cast<int>(std::clamp<int64_t>(int64_t{count} + by, 0, kMaxCount));
    }

    // --- save file ---
    void save();
    // Told when a save could not be written, so the player learns of it; answers whether the
    // player was told. Told again when a save fails after one that worked, and at most once
    // a minute (on the engine's clock) while saves keep failing; otherwise only logged.
    static constexpr int64_t kSaveFailureRetellSeconds = 60;
    void setSaveFailureHandler(std::function<bool()> handler) { saveFailureHandler_ = std::move(handler); }
    // The last save was not written: the file on disk is older than the state in memory.
    bool getSaveFailedFlg() const { return saveFailedFlg_; }
    void load();
    // The part of load after the file is read: the fields from a save's root dictionary,
    // over the state load has reset (the fuzz targets feed it without files).
    void loadFromMap(const engine::ValueMap& dict);
    // Why the file at `path` is not a save of this game; empty when it reads as one. Reads
    // only: the save tool asks before it exports or imports.
    static std::string checkSaveFile(const std::string& path);
    int today() const;
    int hour() const;

    // --- plain stored values ---
    int getTutorialState() const { return tutorialState_; }
    void incTutorialState() { tutorialState_ = countUp(tutorialState_); }
    // The tutorial's table knows where it ends (TutorialStep.h).
    bool getTutorialEndFlg() const;
    int getStartNum() const { return startNum_; }
    void incStartNum() { startNum_ = countUp(startNum_); }
    int getSpStartNum() const { return spStartNum_; }
    void incSpStartNum() { spStartNum_ = countUp(spStartNum_); }
    int getReviewVersion() const { return reviewVersion_; }
    void setReviewVersion(int version) { reviewVersion_ = version; }
    int getPopupVersion() const { return popupVersion_; }
    void setPopupVersion(int version) { popupVersion_ = version; }
    int getAreaNum(int area) const;
    void setAreaNum(int area, int level);
    std::vector<int> getCharaNums() const { return charaNums_; }
    int getCurrentCustomerNum() const { return currentCustomerNum_; }
    void setCurrentCustomerNum(int count) { currentCustomerNum_ = count; }
    int64_t getShowStoryDate(int story) const;
    void setShowStoryDate(int story);
    int getTotalClaimNum() const { return totalClaimNum_; }
    void incTotalClaimNum() { totalClaimNum_ = countUp(totalClaimNum_); }
    std::string getFormatTotalClaimNum() const;
    bool getVoiceFlg() const { return voiceFlg_; }
    void setVoiceFlg(bool on) { voiceFlg_ = on; }
    bool getForgroundFlg() const { return forgroundFlg_; }
    void setForgroundFlg(bool on) { forgroundFlg_ = on; }
    bool getShowItemNumFlg() const { return showItemNumFlg_; }
    void resetShowItemNumFlg() { showItemNumFlg_ = false; }

    // --- master data ---
    int getCustomerNum() const { return static_cast<int>(customers_.size()); }
    std::string getCustomerName(int customer) const;
    std::string getCustomerDetail(int customer) const;
    int getCustomerRarity(int customer) const;
    bool isRareCustomer(int customer) const { return getCustomerRarity(customer) > 4; }
    std::string getCustomerUrlScheme(int customer) const;
    std::string getCustomerStoreUrl(int customer) const;
    bool isOpenCustomer(int customer) const;
    int getOpenCustomerNum() const;
    bool isLockCustomer(int customer) const;

    std::string getAreaName(int area) const;
    std::string getAreaDetail(int area) const;
    std::string getAreaUndevelopedDetail(int area) const;
    std::string getAreaSuffix(int area) const;

    std::string getSceneryName(int scenery) const;
    std::string getSceneryDetail(int scenery) const;
    std::string getInteriorName(int interior) const;
    std::string getInteriorDetail(int interior) const;

    Present getPresent(int present) const;
    int getPresentNum() const { return static_cast<int>(presents_.size()); }

    void loadGirlConfig();
    std::string getGirlName() const;
    std::string getGirlName(int girl) const;
    std::string getGirlBookText(int girl) const;
    Talk getGirlDefaultTalk();
    Talk getGirlPresentTalk() const;
    Talk getGirlEndTalk() const;

    std::vector<StoryFile> getStoryfiles() const { return STORY_FILE_NAME; }
    std::string getStoryName(int story) const;
    std::string getStoryFileName(int story) const;
    int getStoryKey(const std::string& path) const;

    // --- coins, prices and costs ---
    const Money& getCoinNum() const { return coinNum_; }
    void addCoinNum(const Money& amount);
    void subCoinNum(const Money& amount) { coinNum_ -= amount; }
    std::string getFormatCoinNum() const;
    std::string getFormatTotalCoinNum() const;
    std::string getFormatMaxCoinNum() const;
    Money getUnitPrice(int area) const;
    Money getTotalUnitPrice() const;
    Money getAddAreaCoinNum(int area) const;
    Money getAdd10AreaCoinNum(int area) const;
    std::string getFormatAddAreaCoinNum(int area) const;

    // --- shop appearance and capacity ---
    int getSceneryId() const;
    int getInteriorId() const;
    int getMaxCustomerNum() const;
    std::string getSkyName() const;

    // --- customers ---
    bool getSpawnFlg();
    int getInitMobNum() const;
    int getSpawnCharaNum();
    void setCharaNum(int customer);
    void subCustomerNum(int customer);
    void setWashSpawnFlg(bool on) { washSpawnFlg_ = on; }
    int getTotalCustomerNum() const;
    std::string getFormatTotalCustomerNum() const;

    // --- goal ---
    int getNorma() const;
    int getGoalNum() const;
    std::string getFormatGoalNum() const;
    float getGoalPer() const;
    bool getNormaCutInFlg() const { return normaCutInFlg_; }
    void setNormaCutInFlg(bool on) { normaCutInFlg_ = on; }

    // --- fever ---
    void startFeverTime(std::function<void()> onFeverEnd);
    bool getFeverFlg() const;
    void resetCallback() { feverEndCallback_ = nullptr; }
    // A pending fever-end call goes to onFeverEnd instead (the shop floor on stage takes it).
    void takeOverFeverEnd(std::function<void()> onFeverEnd) {
        if (feverEndCallback_) feverEndCallback_ = std::move(onFeverEnd);
    }

    // --- complaints ---
    int getClaim() const { return claim_; }
    void resetClaim() { claim_ = -1; }

    // --- dish washing ---
    void addDishWashingNum() { ++dishWashingNum_; }
    int getDishWashingNum() const { return dishWashingNum_ % kDishWashingCycle; }
    float getDishWashingPer() const;

    std::string getStartDate() const;

    // --- salary and deposit ---
    void addSalary();
    int getSalarySize() const { return static_cast<int>(salary_.size()); }
    Money getTotalSalary() const;
    std::string getFormatTotalSalary() const;
    void addDeposit();
    const Money& getDeposit() const { return deposit_; }
    void subDeposit(const Money& amount) { deposit_ -= amount; }
    std::string getFormatDeposit() const;
    void Reward() { deposit_ += kRewardDeposit; }

    // --- girl ---
    int getCurrentGirlId() const { return girlId_; }
    int getGirlLv() const { return girlLv_; }
    void addGirlIntimacy(int points) { intimacy_ = countUp(intimacy_, points); }
    int getGirlIntimacy();
    void girlLvup();
    void changeGirl();
    bool isOpenedGirl(int girl) const;
    int getOpenedGirlNum() const;

    // --- coupons ---
    int getCouponNum() const { return couponNum_; }
    void addCouponNum(int count);
    void subCouponNum() { --couponNum_; }
    void receivedMovieBonus();

    // --- ads and the daily prop ---
    bool getAdmobFlg();
    void setGoodADTime();
    bool ReFresh();
    int getDailyStamp() const { return dailyStamp_; }
    void setDailyStamp(int day) { dailyStamp_ = day; }

    // The save's keys and the fields below they hold (DataManagerSaveFields.cpp). Constant
    // data, never destroyed: a save at the end of the process still has it.
    static std::span<const SaveField> saveFields();

private:
    DataManager();
    void loadMasterData();
    std::string savePath() const;
    std::optional<engine::ValueMap> readSave() const;
    void holdTimesToNow();
    bool writeSave(const std::string& path);
    void tellSaveFailure();
    void moveCorruptSaveAside(const std::string& path) const;
    Talk pickTalk(const char* kind) const;
    const engine::ValueMap& customerEntry(int customer) const;
    const engine::ValueMap& areaEntry(int area) const;

    // Stored in the save file, each under its key in SaveFields.
    Money coinNum_ = 50000;
    Money totalCoinNum_ = 0;
    Money maxCoinNum_ = 0;
    Money deposit_ = 500;
    Money totalSalary_ = 0;
    std::vector<Money> salary_;
    int goalNum_ = 0;
    std::vector<int> charaNums_;
    std::vector<bool> customerBook_;
    std::vector<int> totalCustomerNums_;
    std::vector<int> areaNums_;
    int64_t lastSpawnTime_ = 0;
    int64_t lastClaimTime_ = 0;
    int totalClaimNum_ = 0;
    std::vector<int64_t> showStoryDate_;
    int tutorialState_ = 0;
    int startNum_ = 0;
    int spStartNum_ = 0;
    int64_t startDate_ = 0;
    int girlId_ = 0;
    int girlLv_ = 0;
    int intimacy_ = 0;
    std::vector<bool> girlFlgs_;
    int couponNum_ = 0;
    int itemGetDate_ = 0;
    int64_t showVideoTime_ = 0;
    int64_t goodAdTime_ = 0;
    int reviewNo_ = 0;
    int reviewVersion_ = 0;
    int popupVersion_ = 0;
    // Keys of the save this game does not know (a newer game's), written back as they were.
    engine::ValueMap unknownSaveKeys_;

    // Held in memory only.
    int currentCustomerNum_ = 0;
    int64_t feverStart_ = 0;
    std::function<void()> feverEndCallback_;
    int dishWashingNum_ = 0;
    bool washSpawnFlg_ = false;
    int claim_ = -1;
    bool voiceFlg_ = false;
    bool forgroundFlg_ = false;
    bool normaCutInFlg_ = false;
    bool showItemNumFlg_ = false;
    int64_t admobGate_ = 0;
    int dailyStamp_ = 0;
    std::function<bool()> saveFailureHandler_;
    // When the player was last told of a failing save; cleared by a save that works.
    std::optional<int64_t> saveFailureToldAt_;
    bool saveFailedFlg_ = false;
    // The bytes of the last save written whole (synced and in place); none before the first.
    std::optional<std::string> lastWrittenSave_;

    // Master data.
    engine::ValueVector customers_;
    engine::ValueVector areas_;
    engine::ValueMap store_;
    engine::ValueVector presents_;
    engine::ValueMap girl_;

    static std::unique_ptr<DataManager> instance_;
};
