#pragma once
// What the screens read right after a load, with the values the save put there.
#include "DataManager.h"

namespace fuzz {

inline void readWhatScreensRead(DataManager* dm) {
    (void)dm->getFormatCoinNum();
    (void)dm->getFormatDeposit();
    (void)dm->getFormatTotalSalary();
    (void)dm->getTotalUnitPrice();
    (void)dm->getSceneryId();
    (void)dm->getInteriorId();
    (void)dm->getMaxCustomerNum();
    (void)dm->getSkyName();
    (void)dm->getNorma();
    (void)dm->getGoalPer();
    (void)dm->getFormatTotalCustomerNum();
    (void)dm->getOpenCustomerNum();
    (void)dm->getOpenedGirlNum();
    (void)dm->getStartDate();
    for (int area = 0; area < DataManager::kAreaCount; ++area) (void)dm->getFormatAddAreaCoinNum(area);
}

}  // namespace fuzz
