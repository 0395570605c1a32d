/*
 * Recipes are searched in the order they were added, so a group called earlier in allRecipes,
 * whose list is built once on first use, wins an overlapping name.
 */
#include "Recipes.h"

namespace assetgen {

void Recipes::add(const std::string& pattern, Draw draw) {
    recipes_.push_back({std::regex(pattern), std::move(draw)});
}

// The groups in match hold iterators into name, so the caller keeps that string alive until
// drawing ends.
const Recipe* Recipes::find(const std::string& name, Match& match) const {
    for (const Recipe& r : recipes_)
        if (std::regex_match(name, match.groups, r.pattern)) return &r;
    return nullptr;
}

const Recipes& allRecipes() {
    static const Recipes all = [] {
        Recipes r;
        addShopRecipes(r);
        addInterfaceRecipes(r);
        addGirlRecipes(r);
        addCollectionRecipes(r);
        addScenarioRecipes(r);
        addStoryRecipes(r);
        return r;
    }();
    return all;
}

}  // namespace assetgen
