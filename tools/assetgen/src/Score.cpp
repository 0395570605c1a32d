/*
 * Turns short text lines into timed notes and appends them to a part. The caller holds the
 * position: addNotes takes a start beat and returns the beat after its last token, ready to pass
 * to the next call. Notes stay in the order they were added, not sorted by beat, and text that
 * cannot be read throws.
 */
#include "Score.h"

#include <cctype>
#include <stdexcept>

namespace assetgen {

namespace {

int pitchOf(const std::string& t) {
    // Semitones above c, so a4 is 9 + 12 * 5 = 69 and bb3 is 11 - 1 + 12 * 4 = 58.
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (t.empty() || t[0] < 'a' || t[0] > 'g') throw std::runtime_error("bad note '" + t + "'");
    int key = kSemitone[t[0] - 'a'];
    size_t i = 1;
    if (i < t.size() && t[i] == '#') key += 1, ++i;
    else if (i < t.size() && t[i] == 'b') key -= 1, ++i;
    // Exactly one octave digit must end the token, so c, c10 and c-1 all throw.
    if (i >= t.size() || !std::isdigit(static_cast<unsigned char>(t[i])) || i + 1 != t.size())
        throw std::runtime_error("bad note '" + t + "'");
    return key + 12 * (t[i] - '0' + 1);
}

}  // namespace

double addNotes(Part& part, double beat, const std::string& line, int velocity) {
    // Kept outside the loop so a token without a colon reuses the last length given, even one
    // given on a rest.
    double length = 1;
    size_t p = 0;
    while (p < line.size()) {
        if (line[p] == ' ') {
            ++p;
            continue;
        }
        size_t end = line.find(' ', p);
        if (end == std::string::npos) end = line.size();
        std::string token = line.substr(p, end - p);
        p = end;
        size_t colon = token.find(':');
        if (colon != std::string::npos) {
            try {
                length = std::stod(token.substr(colon + 1));
            } catch (const std::exception&) {
                throw std::runtime_error("bad length in '" + token + "'");
            }
            if (length <= 0) throw std::runtime_error("bad length in '" + token + "'");
            token.resize(colon);
        }
        if (token != "r") {
            // The <= passes an empty last piece to pitchOf, so a stray plus as in "c4+" throws
            // instead of being dropped.
            for (size_t s = 0, plus; s <= token.size(); s = plus + 1) {
                plus = token.find('+', s);
                if (plus == std::string::npos) plus = token.size();
                part.notes.push_back({beat, length, pitchOf(token.substr(s, plus - s)), velocity});
            }
        }
        beat += length;
    }
    return beat;
}

void addDrums(Part& drums, double beat, int key, const std::string& pattern, double step, int times, int velocity) {
    if (pattern.find_first_not_of("xo.") != std::string::npos) throw std::runtime_error("bad drum pattern '" + pattern + "'");
    for (int t = 0; t < times; ++t)
        for (size_t i = 0; i < pattern.size(); ++i) {
            // Counted from the start rather than summed: with beat 8, step 0.5 and "x.o.", the o
            // of the second round falls at 8 + (4 + 2) * 0.5 = 11.
            double at = beat + (static_cast<double>(t * pattern.size() + i)) * step;
            if (pattern[i] == 'x') drums.notes.push_back({at, step, key, velocity});
            else if (pattern[i] == 'o') drums.notes.push_back({at, step, key, velocity * 3 / 5});
        }
}

void copyNotes(Part& part, double from, double to, double at, int transpose) {
    // Collected apart because growing part.notes inside the loop would invalidate its iterators. A
    // note is chosen by its start alone and keeps its full length, even past `to`.
    std::vector<Note> copies;
    for (const Note& n : part.notes)
        if (n.beat >= from && n.beat < to) copies.push_back({n.beat - from + at, n.length, n.key + transpose, n.velocity});
    part.notes.insert(part.notes.end(), copies.begin(), copies.end());
}

}  // namespace assetgen
