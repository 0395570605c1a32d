#pragma once
// PNG files in memory: real ones, and well-formed headers that declare any size.
#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace picturebytes {

// A real picture of one colour, so every decoder accepts it.
inline std::string realPng(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, 0xff3366ccu);
    std::vector<char> buffer(size_t(width) * size_t(height) * 4 + 64 * 1024);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    IMG_SavePNG_RW(surface, rw, 0);
    auto size = size_t(SDL_RWtell(rw));
    SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    return std::string(buffer.data(), size);
}

inline void appendBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xff));
}

inline std::string pngChunk(const char* type, const std::string& data) {
    std::string out;
    appendBigEndian(out, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    appendBigEndian(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    return out;
}

// A well-formed header declaring any size, followed by a few bytes of pixel data.
inline std::string pngDeclaring(uint32_t width, uint32_t height) {
    std::string header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA
    std::string raw(64, '\0');
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             uLong(raw.size()));
    packed.resize(size);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", packed) +
           pngChunk("IEND", "");
}

}  // namespace picturebytes
