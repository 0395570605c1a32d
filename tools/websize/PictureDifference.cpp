/*
 * Measures how far two PNG files differ, channel by channel, after weighting colour by alpha.
 * readRgba decodes each file to four bytes a pixel and throws when it cannot. comparePictures
 * requires equal sizes, gathers its totals in a single pass, then derives the mean and the PSNR
 * from them.
 */
#include "PictureDifference.h"

#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace websize {

namespace {

struct Rgba {
    unsigned width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

Rgba readRgba(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error(path + ": " + image.message);
    image.format = PNG_FORMAT_RGBA;
    Rgba out;
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        throw std::runtime_error(path + ": " + message);
    }
    return out;
}

// Rounded to the nearest integer: 200 at alpha 128 gives (25600 + 127) / 255 = 100. At alpha 0
// every colour becomes 0, so differences hidden by full transparency do not count.
int premultiplied(const uint8_t* px, int channel) {
    if (channel == 3) return px[3];
    return (px[channel] * px[3] + 127) / 255;
}

}  // namespace

PictureDifference comparePictures(const std::string& a, const std::string& b) {
    Rgba pa = readRgba(a), pb = readRgba(b);
    if (pa.width != pb.width || pa.height != pb.height) throw std::runtime_error(a + " and " + b + " differ in size");
    PictureDifference d;
    double squares = 0, sum = 0;
    size_t count = size_t(pa.width) * pa.height;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* x = &pa.pixels[i * 4];
        const uint8_t* y = &pb.pixels[i * 4];
        int most = 0;
        for (int c = 0; c < 4; ++c) {
            int diff = std::abs(premultiplied(x, c) - premultiplied(y, c));
            most = std::max(most, diff);
            sum += diff;
            squares += double(diff) * diff;
        }
        d.maxChannel = std::max(d.maxChannel, most);
        // Judged by the pixel's largest channel difference, so a pixel counts once however many
        // channels differ.
        if (most > 0) ++d.differingPixels;
        if (most > kFar) ++d.farPixels;
    }
    // An empty picture divides by 1 instead of 0.
    double channels = count > 0 ? double(count) * 4 : 1;
    d.pixels = static_cast<long>(count);
    d.meanChannel = sum / channels;
    double mse = squares / channels;
    // Equal pictures have no error to divide by, so they get infinity. A mean squared error of 1
    // gives about 48.1 dB.
    d.psnr = mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : INFINITY;
    return d;
}

}  // namespace websize
