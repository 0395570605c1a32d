// Balance report of the shipped dishes: costs per level as CSV, salaries, a plot of the
// cost curves and a simple pace model.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Dishes.h"
#include "Money.h"
#include "engine/FileUtils.h"

namespace {

void usage() {
    std::puts(
        "usage: beefbowl-balance [--resources DIR] (--csv | --salary T | --plot FILE.png|FILE.svg | --pace)\n"
        "  --csv        area,level,cost,cost10,unitprice for every dish and level 0 to 110:\n"
        "               cost of the next level, of the next ten, and the dish's unit price at that level\n"
        "  --salary T   the salary paid for a goal at total unit price T\n"
        "  --plot FILE  the cost curves on a log scale\n"
        "  --pace       hours of play until each dish opens, for a player buying the best gain");
}

// Appends one Dish per table entry in file order, so the index in the vector serves as the area
// number in the reports. A table that comes back empty counts as a failure, and the message is
// printed here, so main() just returns 1.
bool readDishes(const std::string& resources, std::vector<Dish>& dishes) {
    engine::FileUtils files;
    files.setSearchPaths({resources});
    engine::ValueVector table = files.getValueVectorFromFile("area.plist");
    if (table.empty()) {
        std::fprintf(stderr, "cannot read area.plist in %s\n", resources.c_str());
        return false;
    }
    for (const auto& entry : table) {
        const auto& map = entry.asValueMap();
        // A key the entry lacks yields a default engine::Value instead of a read through end().
        auto field = [&](const char* key) {
            auto it = map.find(key);
            return it == map.end() ? engine::Value() : it->second;
        };
        dishes.push_back(Dish{field("name").asString(), field("unitprice").asInt64(), field("initcost").asInt64()});
    }
    return true;
}

void printCsv(const std::vector<Dish>& dishes) {
    std::puts("area,level,cost,cost10,unitprice");
    for (size_t area = 0; area < dishes.size(); ++area) {
        const Dish& dish = dishes[area];
        for (int level = 0; level <= kReportLevels; ++level) {
            Money ten = 0;
            // Sums the costs from level to level + 9: row 0 covers levels 0 to 9, and row 110 runs
            // on to 119, past the last reported row.
            for (int n = level; n < level + 10; ++n) ten += money::levelCost(dish.initCost, n);
            // The price becomes Money before the multiplication, so the product is not formed in
            // int64_t. A dish with unit price 120 shows 0 at level 0 and 360 at level 3.
            std::printf("%zu,%d,%s,%s,%s\n", area, level, money::toText(money::levelCost(dish.initCost, level)).c_str(),
                        money::toText(ten).c_str(), money::toText(Money(dish.unitPrice) * level).c_str());
        }
    }
}

}  // namespace

// Exit codes: 0 for success or help, 1 when the dishes cannot be read or the plot cannot be
// written, 2 for a wrong command line.
int main(int argc, char** argv) {
    std::string resources = BEEFBOWL_SOURCE_RESOURCES;
    std::string mode, argument;
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        bool takesValue = opt == "--resources" || opt == "--salary" || opt == "--plot";
        // Checked once here so that each argv[++i] below stays inside the arguments. The next word
        // is taken as the value whatever it looks like, even another option.
        if (takesValue && i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", opt.c_str());
            return 2;
        }
        if (opt == "--resources") {
            resources = argv[++i];
        } else if (opt == "--csv" || opt == "--pace") {
            mode = opt;
        } else if (opt == "--salary" || opt == "--plot") {
            // When several modes are given the last one counts, and argument holds the value of
            // the latest --salary or --plot.
            mode = opt;
            argument = argv[++i];
        } else if (opt == "--help" || opt == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "unknown option %s\n", opt.c_str());
            usage();
            return 2;
        }
    }
    if (mode.empty()) {
        usage();
        return 2;
    }
    // Handled before the dish table is read, so it needs no resource directory.
    if (mode == "--salary") {
        auto total = money::fromText(argument);
        if (!total) {
            std::fprintf(stderr, "--salary wants a decimal integer, not \"%s\"\n", argument.c_str());
            return 2;
        }
        std::puts(money::toText(money::salaryFor(*total)).c_str());
        return 0;
    }

    std::vector<Dish> dishes;
    if (!readDishes(resources, dishes)) return 1;
    if (mode == "--csv") {
        printCsv(dishes);
    } else if (mode == "--plot") {
        if (!writePlot(dishes, argument)) return 1;
    } else if (mode == "--pace") {
        std::puts("area,name,opens_after_hours,total_unit_price");
        for (const auto& row : simulatePace(dishes, 1000)) {
            // simulatePace() starts its rows at -1 hours and a total of "0", so a dish that did
            // not open prints "never" and 0.
            if (row.hours < 0) {
                std::printf("%d,%s,never,%s\n", row.area, dishes[row.area].name.c_str(), row.totalUnitPrice.c_str());
            } else {
                std::printf("%d,%s,%.2f,%s\n", row.area, dishes[row.area].name.c_str(), row.hours,
                            row.totalUnitPrice.c_str());
            }
        }
    }
    return 0;
}
