/*
 * Cuts each frame down to its visible pixels, places the cuts in rows on one texture, and writes
 * the texture and a plist that says where each cut lies. Placed records carry the result from step
 * to step: trim fills in the source rectangle, the shelf loop sets x and y, and the pixel copy and
 * the plist read both. They point into packSheet's own copy of the frames, so they are valid only
 * during that call.
 */
#include "Sheet.h"

#include <zlib.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {

struct Placed {
    const SheetFrame* frame;
    int trimX, trimY, trimW, trimH;  // inside the source
    int x = 0, y = 0;                // in the texture
};

Placed trim(const SheetFrame& f) {
    // The bounds start inside out, so the first visible pixel sets all four, and maxX stays -1 if
    // there is none.
    int minX = f.width, minY = f.height, maxX = -1, maxY = -1;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (f.rgba[(static_cast<size_t>(y) * f.width + x) * 4 + 3] != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) return {&f, 0, 0, 1, 1};  // fully transparent: keep one pixel
    // Both bounds are inclusive, hence the + 1: columns 3 to 7 are 5 wide.
    return {&f, minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// Smallest power of two not below v: 256 stays 256, 300 gives 512, and 0 gives 1.
int nextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

void put32le(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put32be(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Works one character at a time, so the & of an entity just added is not escaped again.
std::string escape(const std::string& s) {
    std::string out;
    for (char ch : s) {
        if (ch == '&') out += "&amp;";
        else if (ch == '<') out += "&lt;";
        else if (ch == '>') out += "&gt;";
        else out += ch;
    }
    return out;
}

}  // namespace

PackedSheet packSheet(std::vector<SheetFrame> frames, const std::string& textureName) {
    // Empty pixels to the right of and below each cut, so that smooth scaling does not blend in a
    // neighbour's edge.
    constexpr int kPad = 2;
    std::vector<Placed> placed;
    for (const SheetFrame& f : frames) {
        // trim and the row copy index rgba without checks of their own and rely on this size.
        if (f.rgba.size() != static_cast<size_t>(f.width) * f.height * 4) throw std::runtime_error("frame size " + f.name);
        placed.push_back(trim(f));
    }
    std::vector<Placed*> order;
    // Pointers are taken only once placed is full, as a later push_back could move its elements.
    for (Placed& p : placed) order.push_back(&p);
    // Tallest first, so the first cut on a shelf sets its height and little is wasted below the
    // rest. The stable sort keeps equal heights in input order, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(), [](const Placed* a, const Placed* b) { return a->trimH > b->trimH; });
    int widest = 0;
    for (const Placed& p : placed) widest = std::max(widest, p.trimW + kPad);
    // At least as wide as the widest cut with its padding, so every cut fits on an empty shelf.
    int sheetW = std::max(256, nextPow2(widest));
    // widen until the sheet is no taller than twice its width
    for (;;) {
        int x = 0, y = 0, shelf = 0;
        for (Placed* p : order) {
            // At width 256, cuts 100 wide go to x 0 and 102; a third would need 204 + 102 = 306,
            // so it opens a new shelf.
            if (x + p->trimW + kPad > sheetW) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            p->x = x;
            p->y = y;
            x += p->trimW + kPad;
            shelf = std::max(shelf, p->trimH + kPad);
        }
        // A width of 256 is accepted up to a height of 512. From 4096 on the layout is taken
        // however tall it is, which also ends the loop.
        if (y + shelf <= sheetW * 2 || sheetW >= 4096) break;
        sheetW *= 2;
    }
    int usedH = 0;
    for (const Placed& p : placed) usedH = std::max(usedH, p.y + p.trimH + kPad);
    PackedSheet out;
    out.width = sheetW;
    out.height = nextPow2(usedH);

    // Zero filled, so padding and unused space are fully transparent.
    std::vector<uint8_t> pixels(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (const Placed& p : placed)
        for (int row = 0; row < p.trimH; ++row) {
            const uint8_t* src = &p.frame->rgba[(static_cast<size_t>(p.trimY + row) * p.frame->width + p.trimX) * 4];
            uint8_t* dst = &pixels[(static_cast<size_t>(p.y + row) * out.width + p.x) * 4];
            std::copy(src, src + p.trimW * 4, dst);
        }

    std::vector<uint8_t> pvr;
    // The header is 52 little-endian bytes in a fixed order, with height before width; the pixels
    // follow directly because the metadata size is 0.
    put32le(pvr, 0x03525650);  // version
    put32le(pvr, 0);           // flags
    // Channel names in memory order, then the bits of each.
    const uint8_t format[8] = {'r', 'g', 'b', 'a', 8, 8, 8, 8};
    pvr.insert(pvr.end(), format, format + 8);
    put32le(pvr, 0);  // colour space
    put32le(pvr, 0);  // channel type
    put32le(pvr, static_cast<uint32_t>(out.height));
    put32le(pvr, static_cast<uint32_t>(out.width));
    put32le(pvr, 1);  // depth
    put32le(pvr, 1);  // surfaces
    put32le(pvr, 1);  // faces
    put32le(pvr, 1);  // mip levels
    put32le(pvr, 0);  // metadata size
    pvr.insert(pvr.end(), pixels.begin(), pixels.end());

    // compressBound gives the worst case; compress2 then sets zlen to the real size, and the
    // buffer is cut to it.
    uLongf zlen = compressBound(pvr.size());
    std::vector<uint8_t> z(zlen);
    if (compress2(z.data(), &zlen, pvr.data(), pvr.size(), 9) != Z_OK) throw std::runtime_error("zlib failed");
    z.resize(zlen);
    // This wrapper's header is big-endian, unlike the PVR inside, and ends with the unpacked size
    // so that a reader can allocate before inflating.
    out.ccz = {'C', 'C', 'Z', '!', 0, 0, 0, 2};
    put32be(out.ccz, 0);
    put32be(out.ccz, static_cast<uint32_t>(pvr.size()));
    out.ccz.insert(out.ccz.end(), z.begin(), z.end());

    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    std::vector<const Placed*> byName;
    for (const Placed& p : placed) byName.push_back(&p);
    // Listed by name, so a change in packing order does not reorder the plist.
    std::sort(byName.begin(), byName.end(), [](const Placed* a, const Placed* b) { return a->frame->name < b->frame->name; });
    for (const Placed* p : byName) {
        const SheetFrame& f = *p->frame;
        // offset: centre of the trimmed rectangle relative to the source centre, y up
        double ox = (p->trimX + p->trimW / 2.0) - f.width / 2.0;
        // In a 100 x 80 source, a 60 x 40 cut at (10, 10) has its centre at (40, 30), which gives
        // the offset {-10,10}. Dividing by 2.0 keeps the half pixels of odd sizes.
        double oy = f.height / 2.0 - (p->trimY + p->trimH / 2.0);
        auto num = [](double v) {
            std::ostringstream n;
            n << v;
            return n.str();
        };
        s << "    <key>" << escape(f.name) << "</key>\n    <dict>\n"
          << "      <key>frame</key><string>{{" << p->x << "," << p->y << "},{" << p->trimW << "," << p->trimH
          << "}}</string>\n"
          << "      <key>offset</key><string>{" << num(ox) << "," << num(oy) << "}</string>\n"
          << "      <key>rotated</key><false/>\n"
          << "      <key>sourceColorRect</key><string>{{" << p->trimX << "," << p->trimY << "},{" << p->trimW << ","
          << p->trimH << "}}</string>\n"
          << "      <key>sourceSize</key><string>{" << f.width << "," << f.height << "}</string>\n    </dict>\n";
    }
    s << "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>format</key><integer>2</integer>\n"
      << "    <key>size</key><string>{" << out.width << "," << out.height << "}</string>\n"
      << "    <key>textureFileName</key><string>" << escape(textureName) << "</string>\n  </dict>\n</dict>\n</plist>\n";
    out.plist = s.str();
    return out;
}

}  // namespace assetgen
