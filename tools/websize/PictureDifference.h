// How far apart two pictures of the same size look: compared as they are blended on screen,
// colour premultiplied by coverage, so a changed colour under a transparent pixel counts for
// nothing and a change of coverage counts in full.
#pragma once
#include <string>

namespace websize {

struct PictureDifference {
    int maxChannel = 0;       // the largest difference of any channel of any pixel, 0 to 255
    double meanChannel = 0;   // mean over every channel of every pixel
    double psnr = 0;          // dB over premultiplied RGBA; infinite for equal pictures
    long differingPixels = 0; // pixels with any channel apart
    long farPixels = 0;       // pixels with a channel more than kFar apart
    long pixels = 0;
};

// The screenshot tests let 1% of a shot's pixels be further apart than this.
inline constexpr int kFar = 48;

// Throws std::runtime_error on a file it cannot read or pictures of different sizes.
PictureDifference comparePictures(const std::string& a, const std::string& b);

}  // namespace websize
