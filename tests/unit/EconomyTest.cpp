// Prices, costs, salary, goals, complaints and the arrival decision.
#include <gtest/gtest.h>

#include "DataManagerFixture.h"
#include "Money.h"
#include "Utils.h"

#include <functional>
#include <set>

// The cost is the initial cost times the growth factor once per level, rounded up: 1000 at level
// 10 is about 13785.8 and becomes 13786. The factor is the float nearest 1.3, slightly below it,
// and at high levels that small gap grows into the difference noted in the table.
TEST(LevelCost, FollowsTheSinglePrecisionGrowthFactor) {
    struct Case {
        int64_t initCost;
        int level;
        const char* cost;
    } cases[] = {
        {100, 0, "100"},
        {100, 1, "130"},
        {100, 2, "169"},
        {1000, 10, "13786"},
        // With exactly 1.3 these would be tens of millions higher.
        {100, 90, "1798457891853"},
        {100, 99, "19071739290590"},
        {1000, 99, "190717392905896"},
        {1000, 100, "247932601683550"},
    };
    for (const auto& c : cases) EXPECT_EQ(money::levelCost(c.initCost, c.level), Money(c.cost)) << c.level;
}

// The float nearest 0.05 lies slightly above it, so a total of 20 gives just over 1 and the
// ceiling makes it 2, and 100 gives 6 instead of 5. The 31-digit total shows the float's exact
// value in its result, which needs big-number arithmetic rather than a double.
TEST(Salary, IsTheCeilingOfTheSinglePrecisionRate) {
    struct Case {
        const char* total;
        const char* salary;
    } cases[] = {
        {"0", "0"},
        {"1", "1"},
        {"19", "1"},
        {"20", "2"},
        {"100", "6"},
        {"1000000000000000000000000000000", "50000000745058059692382812500"},
        {"12345678901234567890123", "617283954259975962246"},
    };
    for (const auto& c : cases) EXPECT_EQ(money::salaryFor(Money(c.total)), Money(c.salary)) << c.total;
}

class EconomyTest : public DataManagerFixture {
protected:
    // Reads the shipped table afresh, so the expected costs follow the data instead of being
    // repeated in the tests.
    int64_t initCost(int area) {
        auto areas = files().getValueVectorFromFile("area.plist");
        return areas.at(area).asValueMap().at("initcost").asInt64();
    }
    int64_t unitPrice(int area) {
        auto areas = files().getValueVectorFromFile("area.plist");
        return areas.at(area).asValueMap().at("unitprice").asInt64();
    }
    // Each call is one visit. It advances both the customer's own visit count and the shop's goal
    // count, so the tests below have to plan the two together.
    void serve(int customer, int times) {
        for (int i = 0; i < times; ++i) dm->subCustomerNum(customer);
    }
};

TEST_F(EconomyTest, FirstLevelCostsTheInitialCost) {
    for (int area = 0; area < DataManager::kAreaCount; ++area) {
        EXPECT_EQ(dm->getAddAreaCoinNum(area), Money(initCost(area))) << area;
        dm->setAreaNum(area, 1);
        EXPECT_EQ(dm->getAddAreaCoinNum(area), money::levelCost(initCost(area), 1)) << area;
    }
}

TEST_F(EconomyTest, TenLevelCostSumsEachRoundedLevel) {
    // Area 0's first level costs 1000 in the shipped data; the sums come from an exact
    // rational computation of the same rule.
    ASSERT_EQ(initCost(0), 1000);
    // From level 0 the sum covers levels 0 to 9, each rounded up before adding: 1000 + 1300 + 1690
    // + 2197 + 2857 + 3713 + 4827 + 6275 + 8158 + 10605 = 42622. Rounding only the total would
    // give a smaller number.
    struct Case {
        int level;
        const char* cost;
    } cases[] = {{0, "42622"}, {90, "766493531047623"}, {100, "10566760344358548"}};
    for (const auto& c : cases) {
        dm->setAreaNum(0, c.level);
        EXPECT_EQ(dm->getAdd10AreaCoinNum(0), Money(c.cost)) << c.level;
    }
}

// Level 99 is the last with a price to show. From 100 on the text is a dash, although the numeric
// costs are still computed there.
TEST_F(EconomyTest, FormattedCostStopsAtLevelOneHundred) {
    ASSERT_EQ(initCost(0), 1000);
    struct Case {
        int level;
        const char* text;
    } cases[] = {{0, "1,000"}, {99, "190,717,392,905,896"}, {100, "-"}, {101, "-"}};
    for (const auto& c : cases) {
        dm->setAreaNum(0, c.level);
        EXPECT_EQ(dm->getFormatAddAreaCoinNum(0), c.text) << c.level;
    }
}

TEST_F(EconomyTest, UnitPriceIsPricePerLevelSummedOverAreas) {
    EXPECT_EQ(dm->getTotalUnitPrice(), 0);
    dm->setAreaNum(0, 3);
    dm->setAreaNum(9, 2);
    EXPECT_EQ(dm->getUnitPrice(0), Money(unitPrice(0) * 3));
    EXPECT_EQ(dm->getTotalUnitPrice(), Money(unitPrice(0) * 3) + Money(unitPrice(9) * 2));
}

// Goal, seats, scenery and interior follow from which dishes are open. The highest goal applies,
// so with 4 and 7 open it is 300, not 200 or a sum. Area 4 alone brings the second interior and
// the twenty seats, which is why 2 and 7 together still give ten.
TEST_F(EconomyTest, ShopGrowsWithTheDishes) {
    struct Case {
        std::vector<int> openAreas;
        int norma, maxCustomers, scenery, interior;
    } cases[] = {
        {{}, 50, 10, 0, 0},
        {{0, 1}, 50, 10, 0, 0},
        {{2}, 100, 10, 1, 0},
        {{4}, 200, 20, 0, 1},
        {{4, 7}, 300, 20, 2, 1},
        {{2, 7}, 300, 10, 2, 0},
    };
    for (const auto& c : cases) {
        // No save has been written, so loading returns the areas to level 0 and nothing carries
        // over from the previous case.
        dm->load();
        for (int area : c.openAreas) dm->setAreaNum(area, 1);
        EXPECT_EQ(dm->getNorma(), c.norma);
        EXPECT_EQ(dm->getMaxCustomerNum(), c.maxCustomers);
        EXPECT_EQ(dm->getSceneryId(), c.scenery);
        EXPECT_EQ(dm->getInteriorId(), c.interior);
    }
}

// From 50000 the balance goes to 51000, 11000 and 11010. The lifetime total counts only coins
// added, 1000 + 10, leaving out the starting money and ignoring spending. The peak stays at 51000.
TEST_F(EconomyTest, CoinsTrackLifetimeAndPeak) {
    dm->addCoinNum(Money(1000));
    dm->subCoinNum(Money(40000));
    dm->addCoinNum(Money(10));
    EXPECT_EQ(dm->getCoinNum(), Money(11010));
    EXPECT_EQ(dm->getFormatTotalCoinNum(), "1,010");
    EXPECT_EQ(dm->getFormatMaxCoinNum(), "51,000");
}

// The visits are arranged so that the fiftieth customer of the goal is also customer 0's twentieth
// visit. A salary and a complaint then fall due on the same call, which shows that the goal takes
// precedence.
TEST_F(EconomyTest, GoalWrapsSetsTheCutInAndPaysASalary) {
    finishTutorial();
    dm->setAreaNum(1, 1);  // total unit price 100: salary 6
    ASSERT_EQ(dm->getTotalUnitPrice(), 100);
    serve(0, 19);  // 19 visits of customer 0, then customer 12 (never complains) up to the 49th
    serve(12, 30);
    EXPECT_EQ(dm->getGoalNum(), 49);
    EXPECT_FALSE(dm->getNormaCutInFlg());
    EXPECT_EQ(dm->getSalarySize(), 0);
    EXPECT_EQ(dm->getFormatGoalNum(), "049");
    // 49 of 50 is 98 percent.
    EXPECT_FLOAT_EQ(dm->getGoalPer(), 98.0f);

    dm->subCustomerNum(0);  // the 50th customer, and customer 0's 20th visit
    EXPECT_EQ(dm->getGoalNum(), 0);
    EXPECT_TRUE(dm->getNormaCutInFlg());
    EXPECT_EQ(dm->getSalarySize(), 1);
    EXPECT_EQ(dm->getTotalSalary(), 6);
    EXPECT_EQ(dm->getClaim(), -1) << "a reached goal cannot also schedule a complaint";
    EXPECT_TRUE(logged("給料発生"));
    EXPECT_TRUE(logged("給料  6"));
}

// The tenth salary is dropped. So is the one added after area 0 opens: the list is full, and the
// later deposit shows that its amount was not counted either.
TEST_F(EconomyTest, SalariesWaitAtMostNine) {
    for (int goal = 0; goal < 10; ++goal) dm->addSalary();
    EXPECT_EQ(dm->getSalarySize(), 9);
    EXPECT_EQ(dm->getTotalSalary(), 0) << "unit price 0 pays 0";
    dm->setAreaNum(0, 1);
    dm->addSalary();
    EXPECT_EQ(dm->getSalarySize(), 9);
    // Paying out empties the list, which makes room for new salaries. These nine were worth 0, so
    // the deposit stays at 500.
    dm->addDeposit();
    EXPECT_EQ(dm->getSalarySize(), 0);
    dm->addSalary();
    EXPECT_EQ(dm->getSalarySize(), 1);
    EXPECT_EQ(dm->getTotalSalary(), money::salaryFor(dm->getTotalUnitPrice()));
    dm->addDeposit();
    EXPECT_EQ(dm->getDeposit(), Money(500) + money::salaryFor(dm->getTotalUnitPrice()));
    // The amount stays readable after the payout, although the salary has already gone into the
    // deposit.
    EXPECT_EQ(dm->getFormatTotalSalary(), Utils::formatNumber(money::salaryFor(dm->getTotalUnitPrice())));
    // Adds a fixed 150 to the deposit.
    dm->Reward();
    EXPECT_EQ(dm->getDeposit(), Money(650) + money::salaryFor(dm->getTotalUnitPrice()));
}

// Each case makes 19 visits, changes one condition and then makes the twentieth. A complaint must
// come only if every condition holds at that last visit.
TEST_F(EconomyTest, ComplaintNeedsEveryCondition) {
    struct Case {
        const char* name;
        int customer;
        std::function<void()> before;  // runs before the 20th visit
        int expected;
        bool tutorialDone = true;
    };
    // The lambdas capture this rather than the pointer, so they act on the instance created for
    // their own case. In the goal case, 19 + 30 visits make the twentieth one the fiftieth
    // customer. In the hour case the total is only 40, so the goal cannot be what stops the
    // complaint.
    const Case cases[] = {
        {"all hold", 3, [] {}, 3},
        {"customer 11 is the last with a story", 11, [] {}, 11},
        {"customer 12 has no story", 12, [] {}, -1},
        {"fever running", 3, [this] { dm->startFeverTime(nullptr); }, -1},
        {"tutorial unfinished", 3, [] {}, -1, false},
        {"goal reached on that visit", 3, [this] { serve(20, 30); }, -1},
        {"a complaint within the hour", 3,
         [this] {
             serve(5, 20);  // schedules one for customer 5
             dm->resetClaim();
             clock->advance(3600);  // spacing must be more than an hour
         },
         -1},
    };
    for (const auto& c : cases) {
        // Visit counts must start from zero in each case, so the instance is replaced.
        DataManager::destroyInstance();
        dm = DataManager::getInstance();
        dm->load();
        if (c.tutorialDone) finishTutorial();
        serve(c.customer, 19);
        c.before();
        dm->subCustomerNum(c.customer);
        EXPECT_EQ(dm->getClaim(), c.expected) << c.name;
    }
}

// Forty visits stay below the goal of 50, so no goal gets in the way of the second complaint.
TEST_F(EconomyTest, ComplaintComesOnEveryTwentiethVisitOnly) {
    finishTutorial();
    serve(2, 19);
    EXPECT_EQ(dm->getClaim(), -1);
    dm->subCustomerNum(2);
    EXPECT_EQ(dm->getClaim(), 2);
    dm->resetClaim();
    // One second past the hour, since exactly 3600 would still block the next complaint.
    clock->advance(3601);
    serve(2, 19);
    EXPECT_EQ(dm->getClaim(), -1) << "visits 21 to 39";
    dm->subCustomerNum(2);
    EXPECT_EQ(dm->getClaim(), 2) << "visit 40";
}

// Customers take the first free entries, giving 4, 4, 6. Serving 4 clears only the first match and
// does not move the others up, so entry 0 is empty and 1 and 2 keep their customers.
TEST_F(EconomyTest, ServedCustomerLeavesOnlyOneSeat) {
    dm->setCharaNum(4);
    dm->setCharaNum(4);
    dm->setCharaNum(6);
    dm->subCustomerNum(4);
    std::vector<int> expected(20, -1);
    expected[1] = 4;
    expected[2] = 6;
    EXPECT_EQ(dm->getCharaNums(), expected);
    EXPECT_EQ(dm->getTotalCustomerNum(), 1);
    // More calls than free entries: the list fills up and the surplus is ignored.
    for (int i = 0; i < 30; ++i) dm->setCharaNum(1);
    const auto seats = dm->getCharaNums();
    EXPECT_EQ(std::count(seats.begin(), seats.end(), -1), 0);
}

class ArrivalTest : public DataManagerFixture {};

TEST_F(ArrivalTest, DuringTheTutorialOnlyDishWashingBringsCustomers) {
    // Long past the arrival interval, so the refusal comes from the tutorial and not from the
    // waiting time.
    clock->advance(100);
    EXPECT_FALSE(dm->getSpawnFlg());
    dm->setWashSpawnFlg(true);
    EXPECT_TRUE(dm->getSpawnFlg());
    EXPECT_FALSE(dm->getSpawnFlg()) << "the flag is used up";
}

// The full-shop check comes before the wash flag is used up, so the flag survives until a seat is
// free. An arrival through the flag does not record an arrival time, which lets the next check
// pass on the interval. That one does record it, so the third is refused.
TEST_F(ArrivalTest, FullShopKeepsTheWashFlag) {
    finishTutorial();
    dm->setCurrentCustomerNum(10);
    dm->setWashSpawnFlg(true);
    clock->advance(100);
    EXPECT_FALSE(dm->getSpawnFlg());
    dm->setCurrentCustomerNum(9);
    EXPECT_TRUE(dm->getSpawnFlg()) << "the kept wash flag";
    EXPECT_TRUE(dm->getSpawnFlg()) << "the interval, last arrival still 0";
    EXPECT_FALSE(dm->getSpawnFlg());
}

// The wait is counted from the last arrival, and refused checks do not extend it: 1 + 9 seconds is
// exactly 10 and fails, and the eleventh second succeeds.
TEST_F(ArrivalTest, ArrivalsAreMoreThanTenSecondsApart) {
    finishTutorial();
    EXPECT_TRUE(dm->getSpawnFlg());
    struct Step {
        double advance;
        bool arrives;
    } steps[] = {{1, false}, {9, false}, {1, true}, {10, false}, {1, true}};
    for (const auto& s : steps) {
        clock->advance(s.advance);
        EXPECT_EQ(dm->getSpawnFlg(), s.arrives) << clock->now() - kStart;
    }
}

// A fever lifts the waiting time but not the seat limit. It is still running after 14 seconds and
// over at 15.
TEST_F(ArrivalTest, FeverGrantsEveryCheckAndRunsItsEndOnce) {
    finishTutorial();
    int ended = 0;
    dm->startFeverTime([&] { ++ended; });
    EXPECT_TRUE(logged("start fever"));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(dm->getSpawnFlg());
    dm->setCurrentCustomerNum(10);
    EXPECT_FALSE(dm->getSpawnFlg()) << "full even in a fever";
    clock->advance(14);
    EXPECT_TRUE(dm->getFeverFlg());
    clock->advance(1);
    EXPECT_FALSE(dm->getFeverFlg());
    EXPECT_EQ(dm->getSkyName().find("niji"), std::string::npos);
    // The end callback is counted after these two arrival checks, and the second must not run it
    // again.
    dm->getSpawnFlg();
    dm->getSpawnFlg();
    EXPECT_EQ(ended, 1);
}

// The callback refers to objects of whoever started the fever. Once reset, it must not run even
// though 20 seconds is past the fever's end.
TEST_F(ArrivalTest, ResetCallbackDropsTheFeverEnd) {
    finishTutorial();
    int ended = 0;
    dm->startFeverTime([&] { ++ended; });
    dm->resetCallback();
    clock->advance(20);
    dm->getSpawnFlg();
    EXPECT_EQ(ended, 0);
}

// One customer is seated for every full ten seconds away, up to the seat limit: 95 seconds give 9,
// and 3600 would give 360 but stop at 10, or 20 with area 4 open. A clock set back behind the last
// arrival gives 0, not a negative number.
TEST_F(ArrivalTest, CustomersSeatedOnReturn) {
    finishTutorial();
    ASSERT_TRUE(dm->getSpawnFlg());  // last arrival = now
    const int64_t lastArrival = clock->now();
    struct Case {
        int64_t away;
        int openInterior;
        int seated;
    } cases[] = {{0, 0, 0}, {95, 0, 9}, {3600, 0, 10}, {3600, 1, 20}, {-1, 0, 0}, {-3600, 1, 0}};
    for (const auto& c : cases) {
        dm->setAreaNum(4, c.openInterior);
        clock->setNow(lastArrival + c.away);
        EXPECT_EQ(dm->getInitMobNum(), c.seated) << c.away;
    }
    clock->setNow(lastArrival + 95);
    dm->getInitMobNum();
    EXPECT_EQ(dm->getInitMobNum(), 9) << "the last arrival time is not changed";
}

TEST_F(ArrivalTest, ArrivingCustomerIsUnlockedAndBooked) {
    dm->setAreaNum(0, 1);
    std::set<int> seen;
    // Enough draws for each of the twelve unlocked customers to turn up. The seed is fixed by
    // SetUp, so the result is repeatable.
    for (int i = 0; i < 200; ++i) {
        int id = dm->getSpawnCharaNum();
        ASSERT_GE(id, 0);
        EXPECT_FALSE(dm->isLockCustomer(id)) << id;
        EXPECT_TRUE(dm->isOpenCustomer(id));
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 12u) << "only the twelve customers that need no later dish";
    EXPECT_EQ(dm->getOpenCustomerNum(), 12);
    auto seats = dm->getCharaNums();
    EXPECT_EQ(std::count(seats.begin(), seats.end(), -1), 0) << "the first twenty took every entry";
    // Opening area 9 unlocks further customers, so the set must grow beyond twelve.
    dm->setAreaNum(9, 1);
    for (int i = 0; i < 400; ++i) seen.insert(dm->getSpawnCharaNum());
    EXPECT_GT(seen.size(), 12u);
}

// The count returns to 0 on the thirtieth tap, so the percentage never shows 100. The taps in the
// table are running totals: the loop adds only the difference from the previous case.
TEST_F(ArrivalTest, DishWashingCycles) {
    struct Case {
        int taps;
        int num;
        float percent;
    } cases[] = {{0, 0, 0.0f}, {1, 1, 100.0f / 30}, {29, 29, 96.666664f}, {30, 0, 0.0f}, {60, 0, 0.0f}, {61, 1, 100.0f / 30}};
    int taps = 0;
    for (const auto& c : cases) {
        while (taps < c.taps) {
            dm->addDishWashingNum();
            ++taps;
        }
        EXPECT_EQ(dm->getDishWashingNum(), c.num);
        EXPECT_NEAR(dm->getDishWashingPer(), c.percent, 1e-4);
    }
}

// The hours tested lie on both sides of each change: night to day at 5, day to evening at 16,
// evening to night at 19.
TEST_F(ArrivalTest, SkyFollowsTheLocalHour) {
    struct Case {
        int hour;
        const char* sky;
    } cases[] = {{0, "main_bg/main_bg_n.png"},  {4, "main_bg/main_bg_n.png"},  {5, "main_bg/main_bg_d.png"},
                 {15, "main_bg/main_bg_d.png"}, {16, "main_bg/main_bg_e.png"}, {18, "main_bg/main_bg_e.png"},
                 {19, "main_bg/main_bg_n.png"}, {23, "main_bg/main_bg_n.png"}};
    // kStart is 09:00 local.
    for (const auto& c : cases) {
        // Subtracting nine hours gives local midnight, and the extra 1800 seconds put the time in
        // the middle of the hour.
        clock->setNow(kStart - 9 * 3600 + c.hour * 3600 + 1800);
        EXPECT_EQ(dm->hour(), c.hour);
        EXPECT_EQ(dm->getSkyName(), c.sky);
    }
    // The clock is still at 23:30, so the fever sky must replace the night one.
    dm->startFeverTime(nullptr);
    EXPECT_EQ(dm->getSkyName(), "main_bg/main_bg_niji.png");
}
