// The balance report run on the shipped dishes.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Money.h"
#include "engine/FileUtils.h"

namespace {

// Runs the built beefbowl-balance program through a shell and checks its exit status and standard
// output. The CSV test splits that output into rows and cells and compares them with the shipped
// area.plist, so the report and the game's data must agree; the salary test compares whole
// outputs. The status is the raw wait status from pclose, where 0 means a normal exit with code 0.
struct ReportRun {
    int status;
    std::string out;
};

ReportRun report(const std::string& args) {
    std::string command = std::string(BEEFBOWL_BIN_DIR) + "/beefbowl-balance " + args + " 2>/dev/null";
    // The status stays -1 when the pipe cannot be opened, so a check for 0 fails.
    ReportRun run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
    run.status = ::pclose(pipe);
    return run;
}

// A separator at the very end adds no empty part, so text ending in a newline gives just its
// lines.
std::vector<std::string> split(const std::string& line, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    std::string part;
    while (std::getline(in, part, sep)) parts.push_back(part);
    return parts;
}

}  // namespace

TEST(BalanceReport, CsvCoversEveryDishAndLevel) {
    ReportRun run = report("--csv");
    ASSERT_EQ(run.status, 0) << "build beefbowl-balance first";
    std::vector<std::string> lines = split(run.out, '\n');
    // One header, then levels 0 to 110 for each of ten areas: 1111 lines.
    ASSERT_EQ(lines.size(), 1u + 10 * 111);
    EXPECT_EQ(lines[0], "area,level,cost,cost10,unitprice");

    engine::FileUtils files;
    files.setSearchPaths({BEEFBOWL_SOURCE_RESOURCES});
    engine::ValueVector areas = files.getValueVectorFromFile("area.plist");
    ASSERT_EQ(areas.size(), 10u);
    for (size_t row = 1; row < lines.size(); ++row) {
        auto cells = split(lines[row], ',');
        ASSERT_EQ(cells.size(), 5u) << lines[row];
        for (const auto& cell : cells)
            ASSERT_TRUE(money::fromText(cell).has_value() && cell.find('-') == std::string::npos) << lines[row];
        int area = std::stoi(cells[0]), level = std::stoi(cells[1]);
        // Rows run area by area: row 112 gives 111 / 111 = area 1 and 111 % 111 = level 0.
        EXPECT_EQ(area, static_cast<int>((row - 1) / 111));
        EXPECT_EQ(level, static_cast<int>((row - 1) % 111));
        const auto& dish = areas[area].asValueMap();
        if (level == 0) {
            EXPECT_EQ(cells[2], dish.at("initcost").asString()) << "first level costs initcost";
        }
        EXPECT_EQ(Money(cells[4]), Money(dish.at("unitprice").asInt64()) * level);
    }
    EXPECT_EQ(split(lines[1], ',')[3], "42622") << "dish 0, levels 0 to 9";
}

TEST(BalanceReport, SalaryForAGivenTotal) {
    struct Case {
        const char* total;
        const char* salary;
    } cases[] = {{"0", "0"}, {"20", "2"}, {"100", "6"}, {"123456789012345678901234567890", "6172839542599759622451885753"}};
    for (const auto& c : cases) {
        ReportRun run = report(std::string("--salary ") + c.total);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.out, std::string(c.salary) + "\n") << c.total;
    }
    EXPECT_NE(report("--salary lots").status, 0);
    EXPECT_NE(report("--bogus").status, 0);
}
