/*
 * Walks the object table of a binary property list before the library parses it, checking offsets
 * and limits and recording integers, dates and strings for the later conversion. BinaryObjects
 * turns object numbers into checked positions; scanBinary() follows the references from the top
 * object with its own stack. readTrailer() must succeed first, since the other reads depend on the
 * bounds it sets. Values are recorded once per reference, not once per object, and in document
 * order, because that is how the converting walk will ask for them.
 */
#include "PlistScan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "engine/Plist.h"

namespace engine::plist::detail {

namespace {

// The object table of a binary list, read with every offset checked.
class BinaryObjects {
public:
    // Only a view is kept, so the document must outlive this object.
    explicit BinaryObjects(std::string_view doc) : doc_(doc) {}

    bool readTrailer() {
        // The smallest document has an 8-byte header and the 32-byte trailer that holds the sizes,
        // counts and table position.
        if (doc_.size() < 8 + 32) return false;
        trailer_ = doc_.size() - 32;
        offsetSize_ = byte(trailer_ + 6);
        refSize_ = byte(trailer_ + 7);
        objectCount_ = bigEndian(trailer_ + 8, 8);
        topObject_ = bigEndian(trailer_ + 16, 8);
        tableOffset_ = bigEndian(trailer_ + 24, 8);
        // Each object takes at least one byte, so a count above the document size is false. This
        // also bounds the per-object tables that scanBinary() allocates.
        if (objectCount_ == 0 || topObject_ >= objectCount_ || objectCount_ > doc_.size()) return false;
        if (offsetSize_ == 0 || offsetSize_ > 8 || refSize_ == 0 || refSize_ > 8) return false;
        // Dividing the space that is left avoids the overflow that multiplying count by size could
        // cause.
        return tableOffset_ <= trailer_ && (trailer_ - tableOffset_) / offsetSize_ >= objectCount_;
    }

    uint64_t topObject() const { return topObject_; }
    uint64_t objectCount() const { return objectCount_; }

    // Reads within the objects and the offset table, never into the trailer.
    bool read(size_t at, size_t width, uint64_t& out) const {
        // The position is compared first, so the subtraction cannot wrap below zero.
        if (width == 0 || width > 8 || at > trailer_ || trailer_ - at < width) return false;
        out = bigEndian(at, width);
        return true;
    }

    bool offsetOf(uint64_t object, size_t& offset) const {
        uint64_t at = 0;
        // An index below objectCount_ lies inside the table that readTrailer() measured, so the
        // product cannot overflow. The offset found there must itself lie before the trailer,
        // which lets callers read the marker byte directly.
        if (object >= objectCount_ || !read(tableOffset_ + object * offsetSize_, offsetSize_, at) || at >= trailer_)
            return false;
        offset = at;
        return true;
    }

    bool reference(size_t at, uint64_t index, uint64_t& object) const {
        // The index must already have passed refsFit(), or the product could wrap.
        return read(at + index * refSize_, refSize_, object) && object < objectCount_;
    }

    // The element count of a string, data or container object and where its payload starts.
    bool countOf(size_t offset, uint64_t& count, size_t& payload) const {
        // The low four bits hold a count up to 14; 15 means that an integer object with the count
        // follows. 0x53 is three characters starting at offset + 1, while 0x5F 0x10 0x14 is twenty
        // starting at offset + 3.
        count = byte(offset) & 0xF;
        payload = offset + 1;
        if (count != 0xF) return true;
        if (payload >= trailer_) return false;
        unsigned intMarker = byte(payload);
        if ((intMarker >> 4) != 0x1 || (intMarker & 0xF) > 3) return false;
        size_t width = size_t{1} << (intMarker & 0xF);
        if (!read(payload + 1, width, count)) return false;
        payload += 1 + width;
        // Capping the count at the document's size keeps the later doubling for UTF-16 units and
        // key-value pairs from overflowing.
        return count <= trailer_;
    }

    // Whether `count` bytes from `at` lie within the objects.
    bool span(size_t at, uint64_t count, uint64_t& bytes) const {
        bytes = count;
        return at <= trailer_ && count <= trailer_ - at;
    }

    size_t refsFit(size_t payload, uint64_t refs) const {
        return payload <= trailer_ && refs <= (trailer_ - payload) / refSize_;
    }

    // Dictionary keys must be ASCII or UTF-16 strings without a NUL: libplist aborts on
    // a key whose UTF-16 form holds one, and a key cut at a NUL would collide with others.
    bool isKey(uint64_t object) const {
        size_t offset = 0, payload = 0;
        uint64_t count = 0;
        if (!offsetOf(object, offset) || !countOf(offset, count, payload)) return false;
        const unsigned kind = byte(offset) >> 4;
        if (kind != 0x5 && kind != 0x6) return false;
        const uint64_t unit = kind == 0x5 ? 1 : 2;
        if (payload > trailer_ || count > (trailer_ - payload) / unit) return false;
        for (uint64_t k = 0; k < count; ++k) {
            // A UTF-16 unit is NUL only when both its bytes are zero: 0x00 0x41 is the letter A.
            bool nul = unit == 1 ? byte(payload + k) == 0 : byte(payload + 2 * k) == 0 && byte(payload + 2 * k + 1) == 0;
            if (nul) return false;
        }
        return true;
    }

    // Makes no bounds check; callers establish the position first. The cast stops bytes from 0x80
    // up from turning negative.
    unsigned byte(size_t at) const { return static_cast<unsigned char>(doc_[at]); }

private:
    uint64_t bigEndian(size_t at, size_t width) const {
        uint64_t out = 0;
        // The most significant byte comes first: 0x01 0x02 gives 0x0102, or 258.
        for (size_t k = 0; k < width; ++k) out = (out << 8) | byte(at + k);
        return out;
    }
    std::string_view doc_;
    size_t trailer_ = 0;
    size_t offsetSize_ = 0;
    size_t refSize_ = 0;
    uint64_t objectCount_ = 0;
    uint64_t topObject_ = 0;
    uint64_t tableOffset_ = 0;
};

// An integer object: 1, 2 and 4 bytes unsigned, 8 bytes signed, 16 bytes signed (the form
// for values of 2^63 and above). False for any other width.
bool readBinaryInteger(const BinaryObjects& objects, size_t offset, bool& fits) {
    // The low bits give the width as a power of two: 0 is one byte, 3 is eight and 4 is sixteen.
    const unsigned widthCode = objects.byte(offset) & 0xF;
    if (widthCode > 4) return false;
    uint64_t value = 0;
    if (widthCode < 4) {
        fits = true;
        return objects.read(offset + 1, size_t{1} << widthCode, value);
    }
    uint64_t high = 0;
    if (!objects.read(offset + 1, 8, high) || !objects.read(offset + 9, 8, value)) return false;
    const bool negative = (value >> 63) != 0;
    // The value fits when the upper half merely repeats the sign of the lower. For 2^63 the upper
    // half is 0 while the lower looks negative, so it does not fit; for -1 both halves are all
    // ones, so it does.
    fits = high == (negative ? ~uint64_t{0} : 0);
    return true;
}

// The leading byte tells the length and each later byte carries six bits: U+20AC becomes 0xE2 0x82
// 0xAC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    } else if (cp < 0x10000) {
        out += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                static_cast<char>(0x80 | (cp & 0x3F))};
    } else {
        out += {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    }
}

// An ASCII or UTF-16 string object; its text only when it holds a NUL. False when it
// runs past the objects.
bool readBinaryString(const BinaryObjects& objects, size_t offset, std::optional<std::string>& withNul) {
    uint64_t count = 0;
    size_t payload = 0;
    if (!objects.countOf(offset, count, payload)) return false;
    const bool utf16 = (objects.byte(offset) >> 4) == 0x6;
    uint64_t bytes = 0;
    if (!objects.span(payload, utf16 ? count * 2 : count, bytes)) return false;
    std::vector<char16_t> units;
    bool nul = false;
    for (uint64_t k = 0; k < count; ++k) {
        char16_t unit = utf16 ? static_cast<char16_t>(objects.byte(payload + 2 * k) << 8 | objects.byte(payload + 2 * k + 1))
                              : static_cast<char16_t>(objects.byte(payload + k));
        nul = nul || unit == 0;
        units.push_back(unit);
    }
    // Without a NUL, withNul stays empty and the library's own text is used later.
    if (!nul) return true;
    std::string text;
    for (size_t k = 0; k < units.size(); ++k) {
        char32_t cp = units[k];
        const bool high = cp >= 0xD800 && cp <= 0xDBFF;
        if (high && k + 1 < units.size() && units[k + 1] >= 0xDC00 && units[k + 1] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++k] - 0xDC00);
        appendUtf8(text, cp);
    }
    withNul = std::move(text);
    return true;
}

bool readBinaryDate(const BinaryObjects& objects, size_t offset, double& seconds) {
    uint64_t bits = 0;
    if (objects.byte(offset) != 0x33 || !objects.read(offset + 1, 8, bits)) return false;
    // The bits are assembled as an integer first, which settles the byte order, and then copied
    // unchanged into the double.
    std::memcpy(&seconds, &bits, sizeof seconds);
    return true;
}

}  // namespace

// Binary lists reference their objects through a table, and one object may be referenced
// many times: libplist copies it each time. The walk follows the references as the parser
// will (each reference once more), so it measures the nesting and the expanded size.
std::optional<Scan> scanBinary(std::string_view doc) {
    BinaryObjects objects(doc);
    if (!objects.readTrailer()) return std::nullopt;
    Scan scan;
    scan.tracksStrings = true;
    size_t expanded = 0;
    // A key shared by many dictionaries is examined only once.
    std::vector<bool> keyChecked(objects.objectCount(), false);
    constexpr int64_t kUnread = -2;
    // kUnread marks a string not yet examined, -1 one without a NUL, and any other number its
    // place in scan.texts.
    std::vector<int64_t> stringIndex(objects.objectCount(), kUnread);
    std::vector<std::pair<uint64_t, int>> stack{{objects.topObject(), 1}};
    while (!stack.empty()) {
        auto [object, depth] = stack.back();
        stack.pop_back();
        // Counts visits, not objects: ten arrays that each name the next one twice reach the last
        // object 1024 times. Together with the depth limit this also ends a list that refers back
        // to itself.
        if (++expanded > kMaxExpandedObjects) return std::nullopt;
        size_t offset = 0;
        if (!objects.offsetOf(object, offset)) return std::nullopt;
        const unsigned kind = objects.byte(offset) >> 4;
        if (kind == 0x1) {
            bool fits = false;
            if (!readBinaryInteger(objects, offset, fits)) return std::nullopt;
            scan.integerFits.push_back(fits);
            continue;
        }
        if (kind == 0x3) {
            double seconds = 0;
            if (!readBinaryDate(objects, offset, seconds)) return std::nullopt;
            scan.dates.push_back(seconds);
            continue;
        }
        if (kind == 0x5 || kind == 0x6) {
            int64_t& index = stringIndex[object];
            if (index == kUnread) {
                std::optional<std::string> withNul;
                if (!readBinaryString(objects, offset, withNul)) return std::nullopt;
                index = withNul ? static_cast<int64_t>(scan.texts.size()) : -1;
                if (withNul) scan.texts.push_back(std::move(*withNul));
            }
            // Recorded on each visit, even when the text was examined earlier, so that the cursor
            // stays in step with the walk.
            scan.strings.push_back(index);
            continue;
        }
        // The remaining kinds need nothing from the scan, as the conversion reads them from the
        // library.
        if (kind != 0xA && kind != 0xC && kind != 0xD) continue;
        if (depth > kMaxDepth) return std::nullopt;
        uint64_t count = 0;
        size_t refs = 0;
        if (!objects.countOf(offset, count, refs)) return std::nullopt;
        const bool dict = kind == 0xD;
        // A dictionary stores all its key references first and then as many value references,
        // hence twice the count.
        if (!objects.refsFit(refs, dict ? count * 2 : count)) return std::nullopt;
        if (dict) {
            // Keys are not pushed, since the converting walk does not visit them as nodes, but
            // they still count towards the expanded size.
            expanded += count;
            for (uint64_t k = 0; k < count; ++k) {
                uint64_t key = 0;
                if (!objects.reference(refs, k, key)) return std::nullopt;
                if (!keyChecked[key] && !objects.isKey(key)) return std::nullopt;
                keyChecked[key] = true;
            }
        }
        const size_t first = stack.size();
        for (uint64_t k = 0; k < count; ++k) {
            uint64_t child = 0;
            // In a dictionary of three entries the values are references 3, 4 and 5.
            if (!objects.reference(refs, dict ? count + k : k, child)) return std::nullopt;
            stack.emplace_back(child, depth + 1);
        }
        // Popped in document order.
        std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
        // Checked after each container, so that pending references stay bounded before they are
        // visited and counted.
        if (stack.size() > kMaxExpandedObjects) return std::nullopt;
    }
    return scan;
}

}  // namespace engine::plist::detail
