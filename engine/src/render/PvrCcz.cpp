/*
 * Reads and writes RGBA textures stored as a PVR image packed with zlib inside a CCZ container.
 * Both readers first pass the container through payloadLength and the unpacked header through
 * readPvrHeader, so they accept the same formats and size limits. decodePvrCcz unpacks everything,
 * while readPvrCczSize stops after the header. Failures return an empty optional and put the
 * reason in error; encodePvrCcz writes the layout the readers expect.
 */
#include "engine/PvrCcz.h"

#include <zlib.h>
#include <cstring>

namespace engine {

namespace {
constexpr size_t kCczHeader = 16;
constexpr size_t kPvrHeader = 52;
constexpr uint32_t kPvrVersion3 = 0x03525650;
const uint8_t kRgba8888[8] = {'r', 'g', 'b', 'a', 8, 8, 8, 8};

// Numbers are put together byte by byte, so neither the host's byte order nor the alignment of p
// matters. The container's fields are big-endian and the PVR header's little-endian. The casts
// come before the shifts because a high byte shifted by 24 as an int could run into the sign bit.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t le32(const uint8_t* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }
void putBe32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 0xff));
}
void putLe32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}

// The payload length the container declares; none when the container is refused.
std::optional<uint32_t> payloadLength(const std::string& bytes, std::string& error) {
    auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    // The size is tested before the bytes are compared, so a short input is not read past its end.
    if (bytes.size() < kCczHeader || std::memcmp(b, "CCZ!", 4) != 0) return error = "not a CCZ container", std::nullopt;
    if (be16(b + 4) != 0) return error = "unsupported CCZ compression " + std::to_string(be16(b + 4)), std::nullopt;
    uint32_t length = be32(b + 12);
    // The largest texture we accept, with room for the header.
    const uint64_t limit = uint64_t(kMaxTextureSide) * kMaxTextureSide * 4 + kPvrHeader + 4096;
    // The lower bound ensures that a full PVR header is present for readPvrHeader to read.
    if (length < kPvrHeader || length > limit) return error = "implausible CCZ payload length", std::nullopt;
    return length;
}

struct PvrLayout {
    uint32_t width = 0, height = 0, pixelsAt = 0;
};

// What the PVR header at h says, checked against the payload length.
std::optional<PvrLayout> readPvrHeader(const uint8_t* h, uint32_t length, std::string& error) {
    if (le32(h) != kPvrVersion3) return error = "not a version-3 PVR texture", std::nullopt;
    if (std::memcmp(h + 8, kRgba8888, 8) != 0) return error = "PVR pixel format is not RGBA8888", std::nullopt;
    uint32_t height = le32(h + 24), width = le32(h + 28), depth = le32(h + 32);
    uint32_t metadata = le32(h + 48);
    if (width == 0 || height == 0 || width > uint32_t(kMaxTextureSide) || height > uint32_t(kMaxTextureSide) ||
        depth != 1)
        return error = "implausible PVR texture size", std::nullopt;
    // The sum is 64-bit because metadata can be any 32-bit number. A 2 by 2 image without metadata
    // needs 52 + 16 = 68 bytes. Passing the test also proves that the pixel offset fits into the
    // uint32_t below.
    uint64_t need = kPvrHeader + uint64_t(metadata) + uint64_t(width) * height * 4;
    if (need > length) return error = "PVR texture is shorter than its header says", std::nullopt;
    return PvrLayout{width, height, uint32_t(kPvrHeader + metadata)};
}
}  // namespace

std::optional<Image> decodePvrCcz(const std::string& bytes, std::string& error) {
    auto length = payloadLength(bytes, error);
    if (!length) return std::nullopt;
    std::vector<uint8_t> payload(*length);
    // uncompress takes the buffer's capacity in outLen and leaves the number of bytes written
    // there. A stream that ends early can still report Z_OK, hence the comparison with the
    // declared length.
    uLongf outLen = *length;
    auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    int rc = uncompress(payload.data(), &outLen, b + kCczHeader, uLong(bytes.size() - kCczHeader));
    if (rc != Z_OK || outLen != *length) return error = "damaged zlib stream in CCZ container", std::nullopt;

    auto layout = readPvrHeader(payload.data(), *length, error);
    if (!layout) return std::nullopt;
    Image image;
    image.width = int(layout->width);
    image.height = int(layout->height);
    const uint8_t* pixels = payload.data() + layout->pixelsAt;
    // Copies just the pixels of the first image; payload bytes after them are ignored.
    image.pixels.assign(pixels, pixels + size_t(layout->width) * layout->height * 4);
    return image;
}

std::optional<PictureSize> readPvrCczSize(const std::string& bytes, std::string& error) {
    auto length = payloadLength(bytes, error);
    if (!length) return std::nullopt;
    // Inflates the header only: the pixels behind it stay packed.
    uint8_t header[kPvrHeader];
    // Zeroing the stream selects zlib's default allocators.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return error = "zlib cannot start", std::nullopt;
    // The cast only satisfies zlib's pointer type; inflate does not write to its input.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + kCczHeader));
    z.avail_in = uInt(bytes.size() - kCczHeader);
    z.next_out = header;
    z.avail_out = uInt(kPvrHeader);
    // The loop ends when the header is full, the stream finishes or inflate reports an error,
    // which includes running out of input. Only a full header counts as success, so damage further
    // along goes unnoticed here.
    int rc = Z_OK;
    while (rc == Z_OK && z.avail_out > 0) rc = inflate(&z, Z_SYNC_FLUSH);
    // Released before the result is tested, so the failing path frees zlib's state as well.
    inflateEnd(&z);
    if (z.avail_out > 0) return error = "damaged zlib stream in CCZ container", std::nullopt;
    auto layout = readPvrHeader(header, *length, error);
    if (!layout) return std::nullopt;
    return PictureSize{int(layout->width), int(layout->height)};
}

// image.pixels has to hold width * height * 4 bytes; with fewer, readPvrHeader would refuse the
// result.
std::string encodePvrCcz(const Image& image) {
    std::string pvr;
    putLe32(pvr, kPvrVersion3);
    putLe32(pvr, 0);  // flags
    pvr.append(reinterpret_cast<const char*>(kRgba8888), 8);
    putLe32(pvr, 0);  // colour space
    putLe32(pvr, 0);  // channel type
    // Height goes before width, the order in which readPvrHeader fetches them.
    putLe32(pvr, uint32_t(image.height));
    putLe32(pvr, uint32_t(image.width));
    for (uint32_t v : {1u, 1u, 1u, 1u, 0u}) putLe32(pvr, v);  // depth, surfaces, faces, mips, metadata
    pvr.append(reinterpret_cast<const char*>(image.pixels.data()), image.pixels.size());

    // compressBound gives the worst case, so the buffer is large enough even for pixels that do
    // not shrink. It is cut to the real length afterwards.
    uLongf packedLen = compressBound(uLong(pvr.size()));
    std::string packed(packedLen, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedLen, reinterpret_cast<const Bytef*>(pvr.data()),
             uLong(pvr.size()));
    packed.resize(packedLen);

    std::string out = "CCZ!";
    // Zero bytes are pushed singly because a string literal would end at the first one.
    out.push_back(0);
    out.push_back(0);  // zlib
    out.push_back(0);
    out.push_back(2);  // version
    putBe32(out, 0);
    // The length before packing, which the readers use to size their buffer and check the outcome.
    putBe32(out, uint32_t(pvr.size()));
    return out + packed;
}

}  // namespace engine
