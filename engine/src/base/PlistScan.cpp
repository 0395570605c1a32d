/*
 * Checks the XML text of a property list and notes details about its numbers and dates. scanXml
 * goes through the tags once, refuses bad numbers and dates, nesting past kMaxDepth and stray
 * content after the end, and records in document order whether each integer fits 64 signed bits
 * and how many seconds each date stands for. ScanCursor hands such records out one by one, with a
 * separate position for each kind, so its caller must ask for them in the order they have in the
 * document.
 */
#include "PlistScan.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Plist.h"

namespace engine::plist::detail {

bool ScanCursor::nextInteger(bool& fits) {
    // False means the records have run out; fits is then left as it was.
    if (integers_ >= scan_.integerFits.size()) return false;
    fits = scan_.integerFits[integers_++];
    return true;
}

bool ScanCursor::nextDate(double& seconds) {
    if (dates_ >= scan_.dates.size()) return false;
    seconds = scan_.dates[dates_++];
    return true;
}

// True with a null text means there is nothing to say about this string: the scan does not track
// strings, or its index is negative. False means the records have run out. The pointer refers into
// the scan's own texts and lasts only as long as they do.
bool ScanCursor::nextString(const std::string*& text) {
    text = nullptr;
    if (!scan_.tracksStrings) return true;
    if (strings_ >= scan_.strings.size()) return false;
    const int64_t index = scan_.strings[strings_++];
    if (index >= 0) text = &scan_.texts[static_cast<size_t>(index)];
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
    // The copy gives strtoull the closing NUL that a string_view does not promise.
    std::string s(trim(text));
    size_t i = 0;
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) negative = s[i++] == '-';
    int base = 10;
    // At least one character must follow the prefix; a bare "0x" stays decimal and is refused at
    // the "x".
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
    // The sign was skipped, so the magnitude is compared alone. The negative side reaches one
    // further: -9223372036854775808 fits, 9223372036854775808 does not.
    const unsigned long long limit = negative ? 9223372036854775808ull : 9223372036854775807ull;
    return errno == ERANGE || magnitude > limit ? IntegerText::TooLarge : IntegerText::Fits;
}

bool isRealText(std::string_view text) {
    std::string s(trim(text));
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1.5abc" ends early and is refused.
    return end == s.c_str() + s.size();
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count to the year before, which puts the leap day at the end of the
    // counted year.
    y -= m <= 2;
    // The calendar repeats every 400 years, which are 146097 days; the year is split into such an
    // era and a year within it.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March, with March as month 0: 1 January gives 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Dates are counted from 2001-01-01 UTC: "2001-01-02Z" comes out as 86400.
constexpr int64_t kSecondsFrom1970To2001 = 978307200;

// "YYYY[-MM[-DD[THH[:MM[:SS]]]]]Z", UTC; the fields left out are the first of their range.
std::optional<double> parseDateText(std::string_view text) {
    text = trim(text);
    if (text.empty() || text.back() != 'Z') return std::nullopt;
    text.remove_suffix(1);
    int fields[6] = {0, 1, 1, 0, 0, 0};
    const char separators[6] = {0, '-', '-', 'T', ':', ':'};
    size_t pos = 0;
    // The text may end after any whole field, and the rest keep their defaults; a separator
    // without its digits is refused.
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
    // Something is left over after the sixth field, such as fractions of a second.
    if (pos != text.size()) return std::nullopt;
    const int year = fields[0], month = fields[1], day = fields[2];
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int monthDays[12] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // This also refuses a lone "Z", which leaves the year at 0.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > monthDays[month - 1] || fields[3] > 23 ||
        fields[4] > 59 || fields[5] > 59)
        return std::nullopt;
    const int64_t seconds = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                            fields[3] * 3600 + fields[4] * 60 + fields[5];
    return static_cast<double>(seconds - kSecondsFrom1970To2001);
}

// After the document's end XML allows only white space, comments and processing
// instructions; anything else (NUL bytes, a second document) is damage, not padding.
bool onlyMiscAfter(std::string_view rest) {
    while (!rest.empty()) {
        if (isSpace(rest.front())) {
            rest.remove_prefix(1);
            continue;
        }
        std::string_view terminator = rest.starts_with("<!--") ? "-->" : rest.starts_with("<?") ? "?>" : "";
        // The search starts behind the opening two characters, so "<?>" does not close itself.
        // Text that opens neither a comment nor an instruction has no terminator and is refused.
        size_t end = terminator.empty() ? std::string_view::npos : rest.find(terminator, 2);
        if (end == std::string_view::npos) return false;
        rest.remove_prefix(end + terminator.size());
    }
    return true;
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
            // On failure pos stays where it is, and the check after the branches refuses the
            // document.
            size_t end = doc.find(terminator, pos);
            if (end == std::string_view::npos) return false;
            pos = end + terminator.size();
            return true;
        };
        bool skipped = true;
        // The longer openings are tested first: "<!" would match comments and CDATA too, and end
        // them at the first ">".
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

        // The first closing plist tag ends the document; nothing behind it is scanned for values.
        if (closing && name == "plist") return onlyMiscAfter(doc.substr(pos)) ? std::optional(scan) : std::nullopt;
        if (name == "array" || name == "dict") {
            if (selfClosing) {
                // An empty container such as "<array/>" is a level of its own but opens nothing,
                // so depth is tested without being raised.
                if (depth + 1 > kMaxDepth) return std::nullopt;
            } else if (closing) {
                --depth;
            } else if (++depth > kMaxDepth) {
                return std::nullopt;
            }
        } else if (!closing && (name == "integer" || name == "real" || name == "date")) {
            // "<integer/>" and its like have no text to read as a value.
            if (selfClosing) return std::nullopt;
            size_t textEnd = doc.find('<', pos);
            if (textEnd == std::string_view::npos) return std::nullopt;
            std::string_view text = doc.substr(pos, textEnd - pos);
            if (name == "integer") {
                IntegerText kind = classifyInteger(text);
                if (kind == IntegerText::NotANumber) return std::nullopt;
                // A number that is too large does not refuse the document; it is recorded as not
                // fitting.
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
    // A document without a closing plist tag ends here, and what was recorded is returned.
    return scan;
}

}  // namespace engine::plist::detail
