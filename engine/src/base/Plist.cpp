/*
 * Converts property lists to and from Value trees through libplist. Reading first scans the raw
 * bytes, then lets the library parse them, and walks its tree with a cursor over the scan, which
 * supplies what the library would lose. The walk must take scan entries in exactly the order they
 * were recorded, so a change to the traversal on one side needs the same change on the other.
 * Writing checks the whole tree before any node is built, because toNode() relies on texts that
 * have passed that check.
 */
#include "engine/Plist.h"

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

#include "PlistScan.h"
#include "engine/Utf8.h"

namespace engine::plist {

namespace {

struct NodeDeleter {
    // Freeing a node frees its whole subtree, so only the root is ever owned this way.
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using NodePtr = std::unique_ptr<void, NodeDeleter>;

// libplist keeps integers as 64 unsigned bits and dates as 32-bit seconds; the scan read
// both from the document itself, in the order this walk meets them.
std::optional<Value> fromNode(plist_t node, int depth, detail::ScanCursor& scanned) {
    const plist_type type = plist_get_node_type(node);
    // Depth starts at 0 here but at 1 in isWritable(), hence the different comparisons: with a
    // limit of 3, containers at 0, 1 and 2 pass here and at 1, 2 and 3 there.
    if ((type == PLIST_ARRAY || type == PLIST_DICT) && depth >= kMaxDepth) return std::nullopt;
    switch (type) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return Value(b != 0);
        }
        case PLIST_UINT: {
            bool fits = false;
            // An entry is taken for each integer, even one that does not fit, or the later ones
            // would be matched to the wrong nodes.
            if (!scanned.nextInteger(fits)) return std::nullopt;
            // A number outside the signed 64-bit range becomes null instead of wrapping to a
            // different value.
            if (!fits) return Value();
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            // Negative numbers arrive as their two's complement.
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
            double seconds = 0;
            if (!scanned.nextDate(seconds)) return std::nullopt;
            return Value(seconds);
        }
        case PLIST_STRING: {
            const std::string* scannedText = nullptr;
            if (!scanned.nextString(scannedText)) return std::nullopt;
            // When the scan recorded a text of its own, as for a binary string with a NUL, it
            // takes precedence over the library's.
            if (scannedText) return Value(*scannedText);
            // Not plist_get_string_val: it aborts on a string holding a NUL byte.
            uint64_t length = 0;
            // The pointer belongs to the node, so the bytes are copied by length and not freed.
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
            uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            // Data shares the String kind with text, so the two cannot be told apart afterwards.
            return Value(bytes ? std::string(bytes, length) : std::string());
        }
        case PLIST_ARRAY: {
            ValueVector items;
            uint32_t n = plist_array_get_size(node);
            items.reserve(n);
            for (uint32_t i = 0; i < n; ++i) {
                plist_t item = plist_array_get_item(node, i);
                if (!item) return std::nullopt;
                auto v = fromNode(item, depth + 1, scanned);
                // One unreadable element fails the whole list; no partial result is returned.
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
            bool ok = true;
            while (ok) {
                char* key = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, it, &key, &item);
                // A missing item marks the end of the dictionary.
                if (!item) {
                    std::free(key);
                    break;
                }
                auto v = fromNode(item, depth + 1, scanned);
                // Failure is noted in ok instead of returning at once, so that the key and the
                // iterator below are still freed.
                ok = v && key;
                if (ok) map[key] = std::move(*v);
                std::free(key);
            }
            std::free(it);
            if (!ok) return std::nullopt;
            return Value(std::move(map));
        }
        default:
            return std::nullopt;
    }
}

// Whether the tree can be written: every text writable, no deeper than the reader accepts.
bool isWritable(const Value& v, int depth) {
    switch (v.getType()) {
        case Value::Type::String: return isWritableText(v.asString());
        case Value::Type::Vector:
            if (depth > kMaxDepth) return false;
            for (const auto& item : v.asValueVector())
                if (!isWritable(item, depth + 1)) return false;
            return true;
        case Value::Type::Map:
            if (depth > kMaxDepth) return false;
            for (const auto& [key, item] : v.asValueMap())
                if (!isWritableText(key) || !isWritable(item, depth + 1)) return false;
            return true;
        // Null, booleans and numbers hold no text and no nesting, so there is nothing to refuse.
        default: return true;
    }
}

plist_t toNode(const Value& v) {
    switch (v.getType()) {
        case Value::Type::Boolean: return plist_new_bool(v.asBool() ? 1 : 0);
        case Value::Type::Integer: return plist_new_uint(static_cast<uint64_t>(v.asInt64()));
        case Value::Type::Real: return plist_new_real(v.asDouble());
        // c_str() would cut the text at a NUL, but isWritable() has already refused such text.
        case Value::Type::String: return plist_new_string(v.asString().c_str());
        case Value::Type::Vector: {
            plist_t array = plist_new_array();
            // The array takes over each child. Nulls are skipped, so [1, null, 2] is written with
            // two elements and the 2 moves up.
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

bool isWritableText(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        // nextCodePoint() advances i itself, and malformed UTF-8 makes the text unwritable.
        if (!nextCodePoint(text, i, cp)) return false;
        // The characters of XML 1.0 but carriage return, which a reader turns into a line feed.
        bool allowed = cp == 0x9 || cp == 0xA || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
                       cp >= 0x10000;
        if (!allowed) return false;
    }
    return true;
}

std::optional<Value> parse(const std::string& bytes) {
    // The library takes a 32-bit length, so a longer input is refused before the cast below could
    // shorten it.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    const bool binary = bytes.starts_with("bplist00");
    auto scan = binary ? detail::scanBinary(bytes) : detail::scanXml(bytes);
    // The scan comes before the library call, so input over the scan's limits never reaches the
    // parser.
    if (!scan) return std::nullopt;
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &raw);
    if (!raw) return std::nullopt;
    // Ownership is taken at once, so the tree is freed on each return below.
    NodePtr root(raw);
    detail::ScanCursor scanned(*scan);
    auto value = fromNode(raw, 0, scanned);
    // The walk and the scan must have met the same numbers and dates.
    if (!value || !scanned.consumedAll()) return std::nullopt;
    return value;
}

std::string toXml(const Value& root) {
    // The empty string signals failure. Checking first also means there is no half-built tree to
    // release.
    if (!isWritable(root, 1)) return {};
    plist_t node = toNode(root);
    // A null root has no node of its own and is written as an empty dictionary.
    if (!node) node = plist_new_dict();
    NodePtr owner(node);
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    if (!xml) return {};
    // The buffer belongs to the library, so it is copied before being handed back to the library's
    // own free function.
    std::string out(xml, length);
    plist_to_xml_free(xml);
    return out;
}

}  // namespace engine::plist
