#pragma once
// The dish table as the report reads it.
#include <cstdint>
#include <string>
#include <vector>

struct Dish {
    std::string name;
    int64_t unitPrice = 0;
    int64_t initCost = 0;
};

constexpr int kReportLevels = 110;  // levels 0 to 110

// Hours until each dish opens for a player who keeps buying the cheapest gain.
struct PaceRow {
    int area;
    double hours;  // negative: not reached within the horizon
    std::string totalUnitPrice;
};
std::vector<PaceRow> simulatePace(const std::vector<Dish>& dishes, double horizonHours);

bool writePlot(const std::vector<Dish>& dishes, const std::string& file);
