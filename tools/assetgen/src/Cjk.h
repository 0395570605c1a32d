// Telling Chinese, Japanese and Korean text from Latin text, for the English pictures.
#pragma once
#include <string>

namespace assetgen {

// True when the UTF-8 text holds a Chinese, Japanese or Korean character or punctuation mark
// (fullwidth forms included), which an English picture must not show.
bool hasCjk(const std::string& utf8);

}  // namespace assetgen
