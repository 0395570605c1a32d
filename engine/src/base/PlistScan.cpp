#include "PlistScan.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "engine/Plist.h"

namespace engine::plist::detail {

bool ScanCursor::nextInteger(bool& fits) {
    if (integers_ >= scan_.integerFits.size()) return false;
    fits = scan_.integerFits[integers_++];
    return true;
}

bool ScanCursor::nextDate(double& seconds) {
    if (dates_ >= scan_.dates.size()) return false;
    seconds = scan_.dates[dates_++];
    return true;
}

bool ScanCursor::nextString(std::optional<std::string>& text) {
    if (!scan_.tracksStrings) return true;
    if (strings_ >= scan_.strings.size()) return false;
    text = scan_.strings[strings_++];
    return true;
}

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

enum class IntegerText { Fits, TooLarge, NotANumber };

// The parser turns any text into an integer (0 for "notnum"), so the text is checked here:
// decimal or 0x-hex; digits beyond 64 signed bits are a number that does not fit.
IntegerText classifyInteger(std::string_view text) {
    std::string s(trim(text));
    size_t i = 0;
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) negative = s[i++] == '-';
    int base = 10;
    if (s.size() - i > 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size()) return IntegerText::NotANumber;
    for (size_t j = i; j < s.size(); ++j) {
        char c = s[j];
        bool ok = base == 10 ? (c >= '0' && c <= '9')
                             : ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
        if (!ok) return IntegerText::NotANumber;
    }
    errno = 0;
    unsigned long long magnitude = std::strtoull(s.c_str() + i, nullptr, base);
    const unsigned long long limit = negative ? 9223372036854775808ull : 9223372036854775807ull;
    return errno == ERANGE || magnitude > limit ? IntegerText::TooLarge : IntegerText::Fits;
}

bool isRealText(std::string_view text) {
    std::string s(trim(text));
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

constexpr int64_t kSecondsFrom1970To2001 = 978307200;

// "YYYY[-MM[-DD[THH[:MM[:SS]]]]]Z", UTC; the fields left out are the first of their range.
std::optional<double> parseDateText(std::string_view text) {
    text = trim(text);
    if (text.empty() || text.back() != 'Z') return std::nullopt;
    text.remove_suffix(1);
    int fields[6] = {0, 1, 1, 0, 0, 0};
    const char separators[6] = {0, '-', '-', 'T', ':', ':'};
    size_t pos = 0;
    for (int f = 0; f < 6 && pos < text.size(); ++f) {
        if (f > 0 && text[pos++] != separators[f]) return std::nullopt;
        const size_t width = f == 0 ? 4 : 2;
        if (text.size() - pos < width) return std::nullopt;
        int v = 0;
        for (size_t k = 0; k < width; ++k) {
            char c = text[pos + k];
            if (c < '0' || c > '9') return std::nullopt;
            v = v * 10 + (c - '0');
        }
        fields[f] = v;
        pos += width;
    }
    if (pos != text.size()) return std::nullopt;
    const int year = fields[0], month = fields[1], day = fields[2];
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int monthDays[12] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > monthDays[month - 1] || fields[3] > 23 ||
        fields[4] > 59 || fields[5] > 59)
        return std::nullopt;
    const int64_t seconds = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                            fields[3] * 3600 + fields[4] * 60 + fields[5];
    return static_cast<double>(seconds - kSecondsFrom1970To2001);
}

}  // namespace

// Walks the XML markup without building anything: counts the nesting of arrays and
// dictionaries and reads the text of number and date elements. Comments, processing
// instructions, the doctype and CDATA sections are skipped.
std::optional<Scan> scanXml(std::string_view doc) {
    Scan scan;
    int depth = 0;
    size_t pos = 0;
    while ((pos = doc.find('<', pos)) != std::string_view::npos) {
        std::string_view rest = doc.substr(pos);
        auto skipTo = [&](std::string_view terminator) {
            size_t end = doc.find(terminator, pos);
            if (end == std::string_view::npos) return false;
            pos = end + terminator.size();
            return true;
        };
        bool skipped = true;
        if (rest.starts_with("<!--")) {
            skipped = skipTo("-->");
        } else if (rest.starts_with("<![CDATA[")) {
            skipped = skipTo("]]>");
        } else if (rest.starts_with("<?")) {
            skipped = skipTo("?>");
        } else if (rest.starts_with("<!")) {
            skipped = skipTo(">");
        } else {
            skipped = false;
        }
        if (skipped) continue;
        if (rest.starts_with("<!") || rest.starts_with("<?")) return std::nullopt;  // never closed

        size_t close = doc.find('>', pos);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view tag = doc.substr(pos + 1, close - pos - 1);
        pos = close + 1;
        bool closing = !tag.empty() && tag.front() == '/';
        if (closing) tag.remove_prefix(1);
        bool selfClosing = !tag.empty() && tag.back() == '/';
        if (selfClosing) tag.remove_suffix(1);
        size_t nameEnd = 0;
        while (nameEnd < tag.size() && !isSpace(tag[nameEnd])) ++nameEnd;
        std::string_view name = tag.substr(0, nameEnd);

        if (name == "array" || name == "dict") {
            if (selfClosing) {
                if (depth + 1 > kMaxDepth) return std::nullopt;
            } else if (closing) {
                --depth;
            } else if (++depth > kMaxDepth) {
                return std::nullopt;
            }
        } else if (!closing && (name == "integer" || name == "real" || name == "date")) {
            if (selfClosing) return std::nullopt;
            size_t textEnd = doc.find('<', pos);
            if (textEnd == std::string_view::npos) return std::nullopt;
            std::string_view text = doc.substr(pos, textEnd - pos);
            if (name == "integer") {
                IntegerText kind = classifyInteger(text);
                if (kind == IntegerText::NotANumber) return std::nullopt;
                scan.integerFits.push_back(kind == IntegerText::Fits);
            } else if (name == "real") {
                if (!isRealText(text)) return std::nullopt;
            } else {
                auto seconds = parseDateText(text);
                if (!seconds) return std::nullopt;
                scan.dates.push_back(*seconds);
            }
        }
    }
    return scan;
}

namespace {

// The object table of a binary list, read with every offset checked.
class BinaryObjects {
public:
    explicit BinaryObjects(std::string_view doc) : doc_(doc) {}

    bool readTrailer() {
        if (doc_.size() < 8 + 32) return false;
        trailer_ = doc_.size() - 32;
        offsetSize_ = byte(trailer_ + 6);
        refSize_ = byte(trailer_ + 7);
        objectCount_ = bigEndian(trailer_ + 8, 8);
        topObject_ = bigEndian(trailer_ + 16, 8);
        tableOffset_ = bigEndian(trailer_ + 24, 8);
        if (objectCount_ == 0 || topObject_ >= objectCount_ || objectCount_ > doc_.size()) return false;
        if (offsetSize_ == 0 || offsetSize_ > 8 || refSize_ == 0 || refSize_ > 8) return false;
        return tableOffset_ <= trailer_ && (trailer_ - tableOffset_) / offsetSize_ >= objectCount_;
    }

    uint64_t topObject() const { return topObject_; }
    uint64_t objectCount() const { return objectCount_; }

    // Reads within the objects and the offset table, never into the trailer.
    bool read(size_t at, size_t width, uint64_t& out) const {
        if (width == 0 || width > 8 || at > trailer_ || trailer_ - at < width) return false;
        out = bigEndian(at, width);
        return true;
    }

    bool offsetOf(uint64_t object, size_t& offset) const {
        uint64_t at = 0;
        if (object >= objectCount_ || !read(tableOffset_ + object * offsetSize_, offsetSize_, at) || at >= trailer_)
            return false;
        offset = at;
        return true;
    }

    bool reference(size_t at, uint64_t index, uint64_t& object) const {
        return read(at + index * refSize_, refSize_, object) && object < objectCount_;
    }

    // The element count of a string, data or container object and where its payload starts.
    bool countOf(size_t offset, uint64_t& count, size_t& payload) const {
        count = byte(offset) & 0xF;
        payload = offset + 1;
        if (count != 0xF) return true;
        if (payload >= trailer_) return false;
        unsigned intMarker = byte(payload);
        if ((intMarker >> 4) != 0x1 || (intMarker & 0xF) > 3) return false;
        size_t width = size_t{1} << (intMarker & 0xF);
        if (!read(payload + 1, width, count)) return false;
        payload += 1 + width;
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
            bool nul = unit == 1 ? byte(payload + k) == 0 : byte(payload + 2 * k) == 0 && byte(payload + 2 * k + 1) == 0;
            if (nul) return false;
        }
        return true;
    }

    unsigned byte(size_t at) const { return static_cast<unsigned char>(doc_[at]); }

private:
    uint64_t bigEndian(size_t at, size_t width) const {
        uint64_t out = 0;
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
    fits = high == (negative ? ~uint64_t{0} : 0);
    return true;
}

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
    std::vector<bool> keyChecked(objects.objectCount(), false);
    std::vector<std::pair<uint64_t, int>> stack{{objects.topObject(), 1}};
    while (!stack.empty()) {
        auto [object, depth] = stack.back();
        stack.pop_back();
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
            std::optional<std::string> withNul;
            if (!readBinaryString(objects, offset, withNul)) return std::nullopt;
            scan.strings.push_back(std::move(withNul));
            continue;
        }
        if (kind != 0xA && kind != 0xC && kind != 0xD) continue;
        if (depth > kMaxDepth) return std::nullopt;
        uint64_t count = 0;
        size_t refs = 0;
        if (!objects.countOf(offset, count, refs)) return std::nullopt;
        const bool dict = kind == 0xD;
        if (!objects.refsFit(refs, dict ? count * 2 : count)) return std::nullopt;
        if (dict) {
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
            if (!objects.reference(refs, dict ? count + k : k, child)) return std::nullopt;
            stack.emplace_back(child, depth + 1);
        }
        // Popped in document order.
        std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
        if (stack.size() > kMaxExpandedObjects) return std::nullopt;
    }
    return scan;
}

}  // namespace engine::plist::detail
