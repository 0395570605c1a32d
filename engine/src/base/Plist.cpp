#include "engine/Plist.h"

#include <plist/plist.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace engine::plist {

namespace {

struct NodeDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using NodePtr = std::unique_ptr<void, NodeDeleter>;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The parser turns any text into an integer (0 for "notnum"), so the text is checked here:
// decimal or 0x-hex, within 64 signed bits.
bool isIntegerText(std::string_view text) {
    std::string s(trim(text));
    if (s.empty()) return false;
    size_t i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    int base = 10;
    if (s.size() - i > 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size()) return false;
    for (size_t j = i; j < s.size(); ++j) {
        char c = s[j];
        bool ok = base == 10 ? (c >= '0' && c <= '9')
                             : ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
        if (!ok) return false;
    }
    errno = 0;
    unsigned long long magnitude = std::strtoull(s.c_str() + i, nullptr, base);
    if (errno == ERANGE) return false;
    const unsigned long long limit = negative ? 9223372036854775808ull : 9223372036854775807ull;
    return magnitude <= limit;
}

bool isRealText(std::string_view text) {
    std::string s(trim(text));
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

// Walks the XML markup without building anything: counts the nesting of arrays and
// dictionaries and checks the text of number elements. Comments, processing instructions,
// the doctype and CDATA sections are skipped.
bool prescanXml(std::string_view doc) {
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
        if (rest.starts_with("<!--")) {
            if (!skipTo("-->")) return false;
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            if (!skipTo("]]>")) return false;
            continue;
        }
        if (rest.starts_with("<?")) {
            if (!skipTo("?>")) return false;
            continue;
        }
        if (rest.starts_with("<!")) {
            if (!skipTo(">")) return false;
            continue;
        }
        size_t close = doc.find('>', pos);
        if (close == std::string_view::npos) return false;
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
            if (selfClosing) continue;
            if (closing) {
                --depth;
            } else if (++depth > kMaxDepth) {
                return false;
            }
        } else if (!closing && (name == "integer" || name == "real")) {
            if (selfClosing) return false;
            size_t textEnd = doc.find('<', pos);
            if (textEnd == std::string_view::npos) return false;
            std::string_view text = doc.substr(pos, textEnd - pos);
            if (name == "integer" ? !isIntegerText(text) : !isRealText(text)) return false;
        }
    }
    return true;
}

// Binary lists reference their objects through a table; the nesting is measured on that
// table (iteratively, each object once per depth reached) before the parser sees it.
bool prescanBinary(std::string_view doc) {
    if (doc.size() < 8 + 32) return false;
    auto readBE = [&](size_t at, size_t width, uint64_t& out) {
        if (width == 0 || width > 8 || at > doc.size() || doc.size() - at < width) return false;
        out = 0;
        for (size_t k = 0; k < width; ++k) out = (out << 8) | static_cast<unsigned char>(doc[at + k]);
        return true;
    };
    const size_t trailer = doc.size() - 32;
    const size_t offsetSize = static_cast<unsigned char>(doc[trailer + 6]);
    const size_t refSize = static_cast<unsigned char>(doc[trailer + 7]);
    uint64_t objectCount = 0, topObject = 0, tableOffset = 0;
    if (!readBE(trailer + 8, 8, objectCount) || !readBE(trailer + 16, 8, topObject) ||
        !readBE(trailer + 24, 8, tableOffset))
        return false;
    if (objectCount == 0 || topObject >= objectCount || objectCount > doc.size()) return false;
    if (offsetSize == 0 || offsetSize > 8 || refSize == 0 || refSize > 8) return false;
    if (tableOffset > trailer || (trailer - tableOffset) / offsetSize < objectCount) return false;

    std::vector<int> deepestSeen(objectCount, 0);
    std::vector<std::pair<uint64_t, int>> stack{{topObject, 1}};
    while (!stack.empty()) {
        auto [object, depth] = stack.back();
        stack.pop_back();
        if (deepestSeen[object] >= depth) continue;
        deepestSeen[object] = depth;
        uint64_t offset = 0;
        if (!readBE(tableOffset + object * offsetSize, offsetSize, offset) || offset >= trailer) return false;
        unsigned marker = static_cast<unsigned char>(doc[offset]);
        unsigned kind = marker >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD) continue;
        if (depth > kMaxDepth) return false;
        uint64_t count = marker & 0xF;
        size_t refs = offset + 1;
        if (count == 0xF) {
            if (refs >= trailer) return false;
            unsigned intMarker = static_cast<unsigned char>(doc[refs]);
            if ((intMarker >> 4) != 0x1 || (intMarker & 0xF) > 3) return false;
            size_t width = size_t{1} << (intMarker & 0xF);
            if (!readBE(refs + 1, width, count)) return false;
            refs += 1 + width;
        }
        uint64_t refCount = kind == 0xD ? count * 2 : count;
        if (count > trailer || refCount > (trailer - refs) / refSize) return false;
        for (uint64_t k = 0; k < refCount; ++k) {
            uint64_t child = 0;
            if (!readBE(refs + k * refSize, refSize, child) || child >= objectCount) return false;
            stack.emplace_back(child, depth + 1);
        }
    }
    return true;
}

std::optional<Value> fromNode(plist_t node, int depth) {
    if (depth > kMaxDepth) return std::nullopt;
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return Value(b != 0);
        }
        case PLIST_UINT: {
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            // Negative numbers arrive as their two's complement; the text was checked to fit.
            return Value(static_cast<int64_t>(u));
        }
        case PLIST_UID: {
            uint64_t u = 0;
            plist_get_uid_val(node, &u);
            return Value(static_cast<int64_t>(u));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return Value(d);
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            return Value(static_cast<double>(sec) + usec / 1e6);
        }
        case PLIST_STRING: {
            // Not plist_get_string_val: it aborts on a string holding a NUL byte.
            uint64_t length = 0;
            const char* s = plist_get_string_ptr(node, &length);
            return Value(s ? std::string(s, length) : std::string());
        }
        case PLIST_KEY: {
            char* s = nullptr;
            plist_get_key_val(node, &s);
            std::string out = s ? s : "";
            std::free(s);
            return Value(std::move(out));
        }
        case PLIST_DATA: {
            char* bytes = nullptr;
            uint64_t length = 0;
            plist_get_data_val(node, &bytes, &length);
            std::string out = bytes ? std::string(bytes, length) : std::string();
            std::free(bytes);
            return Value(std::move(out));
        }
        case PLIST_ARRAY: {
            ValueVector items;
            uint32_t n = plist_array_get_size(node);
            items.reserve(n);
            for (uint32_t i = 0; i < n; ++i) {
                plist_t item = plist_array_get_item(node, i);
                if (!item) return std::nullopt;
                auto v = fromNode(item, depth + 1);
                if (!v) return std::nullopt;
                items.push_back(std::move(*v));
            }
            return Value(std::move(items));
        }
        case PLIST_DICT: {
            ValueMap map;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            if (!it) return std::nullopt;
            std::optional<Value> result;
            bool ok = true;
            while (true) {
                char* key = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, it, &key, &item);
                if (!item) {
                    std::free(key);
                    break;
                }
                auto v = fromNode(item, depth + 1);
                if (!v || !key) ok = false;
                if (ok) map[key] = std::move(*v);
                std::free(key);
                if (!ok) break;
            }
            std::free(it);
            if (!ok) return std::nullopt;
            return Value(std::move(map));
        }
        default:
            return std::nullopt;
    }
}

plist_t toNode(const Value& v) {
    switch (v.getType()) {
        case Value::Type::Boolean: return plist_new_bool(v.asBool() ? 1 : 0);
        case Value::Type::Integer: return plist_new_uint(static_cast<uint64_t>(v.asInt64()));
        case Value::Type::Real: return plist_new_real(v.asDouble());
        case Value::Type::String: return plist_new_string(v.asString().c_str());
        case Value::Type::Vector: {
            plist_t array = plist_new_array();
            for (const auto& item : v.asValueVector())
                if (plist_t child = toNode(item)) plist_array_append_item(array, child);
            return array;
        }
        case Value::Type::Map: {
            plist_t dict = plist_new_dict();
            for (const auto& [key, item] : v.asValueMap())
                if (plist_t child = toNode(item)) plist_dict_set_item(dict, key.c_str(), child);
            return dict;
        }
        case Value::Type::Null: break;
    }
    return nullptr;  // nothing to write for a null; containers leave it out
}

}  // namespace

std::optional<Value> parse(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    const bool binary = bytes.starts_with("bplist00");
    if (binary ? !prescanBinary(bytes) : !prescanXml(bytes)) return std::nullopt;
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &raw);
    if (!raw) return std::nullopt;
    NodePtr root(raw);
    return fromNode(raw, 0);
}

std::string toXml(const Value& root) {
    plist_t node = toNode(root);
    if (!node) node = plist_new_dict();
    NodePtr owner(node);
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    if (!xml) return {};
    std::string out(xml, length);
    plist_to_xml_free(xml);
    return out;
}

}  // namespace engine::plist
