#pragma once
// One app advertised by the house-ad feed.
#include <string>
#include <vector>

struct ZorbAd {
    // Asked of the host to learn whether the app is installed already.
    std::string scheme;
    // Its store page.
    std::string link;
    // The feed's "imageurl1" to "imageurl5", in key order, absent ones skipped.
    std::vector<std::string> pictureUrls;
    // One local path per picture address; empty where the address names no usable file.
    std::vector<std::string> cachedPictures;
};
