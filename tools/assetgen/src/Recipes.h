// Picture recipes: each draws the pictures whose names match its pattern. The manifest says
// which pictures exist and how big they are; a recipe only knows how to draw them.
#pragma once
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "Canvas.h"

namespace assetgen {

struct Match {
    std::smatch groups;
    int number(size_t i) const { return std::stoi(groups[i].str()); }
    std::string text(size_t i) const { return groups[i].str(); }
};

using Draw = std::function<void(const Canvas&, const Match&)>;

struct Recipe {
    std::regex pattern;
    Draw draw;
};

class Recipes {
public:
    void add(const std::string& pattern, Draw draw);
    // The first recipe whose pattern matches the whole name, or null.
    const Recipe* find(const std::string& name, Match& match) const;

private:
    std::vector<Recipe> recipes_;
};

void addShopRecipes(Recipes& r);
void addInterfaceRecipes(Recipes& r);
void addGirlRecipes(Recipes& r);
void addCollectionRecipes(Recipes& r);
void addScenarioRecipes(Recipes& r);
void addStoryRecipes(Recipes& r);

const Recipes& allRecipes();

}  // namespace assetgen
