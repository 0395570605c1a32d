// The game's music, composed as scores: the four loops and the jingles that are music.
#pragma once
#include <map>
#include <string>

#include "Score.h"

namespace assetgen {

// By the file name the game plays.
const std::map<std::string, Score>& musicScores();

}  // namespace assetgen
