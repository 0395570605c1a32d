/*
 * Turns a Score into the bytes of a MIDI file. midiFile converts beats to absolute ticks and
 * collects events per part; chunk sorts them, rewrites the ticks as gaps and wraps them in a
 * track. A first track holds the tempo alone, and the tracks share one end tick.
 */
#include "Midi.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

namespace {

struct Event {
    uint32_t tick;
    int order;  // at one tick: set-up first, then note-offs, then note-ons
    std::vector<uint8_t> bytes;
};

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// Groups of seven bits come out lowest first and are written in reverse; the high bit marks that
// more follow. 480 becomes 0x83 0x60. Five bytes hold any 32-bit value.
void putVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7f;
    while (v >>= 7) buf[n++] = static_cast<uint8_t>(0x80 | (v & 0x7f));
    while (n) out.push_back(buf[--n]);
}

uint32_t tickOf(double beats) { return static_cast<uint32_t>(std::lround(std::max(0.0, beats) * kTicksPerBeat)); }

uint8_t data7(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 127)); }

std::vector<uint8_t> chunk(const char* id, std::vector<Event> events, uint32_t endTick) {
    // Note-offs go before note-ons at one tick, so a repeated key is released before it is struck
    // again.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const Event& e : events) {
        putVarLen(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    // A note running past endTick moves the end out, which keeps this unsigned gap from wrapping.
    putVarLen(body, std::max(endTick, now) - now);
    body.insert(body.end(), {0xff, 0x2f, 0x00});
    std::vector<uint8_t> out(id, id + 4);
    put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace

std::vector<uint8_t> midiFile(const Score& score) {
    if (score.bpm <= 0 || score.parts.size() > 15) throw std::runtime_error("a score needs a tempo and at most 15 parts");
    // The tail is in seconds: 1.2 s at 140 bpm is 2.8 beats, so a 2-beat score ends at beat 4.8,
    // tick 2304.
    uint32_t endTick = tickOf(score.lengthBeats + score.tailSeconds * score.bpm / 60.0);
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
    put32(out, 6);
    uint16_t tracks = static_cast<uint16_t>(score.parts.size() + 1);
    out.insert(out.end(), {0, 1, static_cast<uint8_t>(tracks >> 8), static_cast<uint8_t>(tracks),
                           static_cast<uint8_t>(kTicksPerBeat >> 8), static_cast<uint8_t>(kTicksPerBeat & 0xff)});
    // The tempo is stored as microseconds per beat in three bytes; 120 bpm gives 500000.
    uint32_t usPerBeat = static_cast<uint32_t>(std::lround(60'000'000.0 / score.bpm));
    std::vector<Event> tempo = {{0, 0, {0xff, 0x51, 0x03, static_cast<uint8_t>(usPerBeat >> 16),
                                        static_cast<uint8_t>(usPerBeat >> 8), static_cast<uint8_t>(usPerBeat)}}};
    std::vector<uint8_t> conductor = chunk("MTrk", tempo, endTick);
    out.insert(out.end(), conductor.begin(), conductor.end());
    for (const Part& p : score.parts) {
        if (p.channel < 0 || p.channel > 15) throw std::runtime_error("MIDI channel out of range");
        uint8_t ch = static_cast<uint8_t>(p.channel);
        std::vector<Event> ev;
        ev.push_back({0, 0, {static_cast<uint8_t>(0xc0 | ch), data7(p.program)}});
        for (auto [cc, v] : {std::pair{7, p.volume}, {10, p.pan}, {91, p.reverb}, {93, p.chorus}})
            ev.push_back({0, 0, {static_cast<uint8_t>(0xb0 | ch), data7(cc), data7(v)}});
        for (const Note& n : p.notes) {
            // The off lies at least one tick after the on; at the same tick it would sort first
            // and leave the note sounding.
            uint32_t on = tickOf(n.beat), off = std::max(on + 1, tickOf(n.beat + n.length));
            // Velocity is raised to at least 1 because MIDI reads a note-on with velocity 0 as a
            // note-off.
            ev.push_back({on, 2, {static_cast<uint8_t>(0x90 | ch), data7(n.key), data7(std::max(1, n.velocity))}});
            ev.push_back({off, 1, {static_cast<uint8_t>(0x80 | ch), data7(n.key), 0}});
        }
        std::vector<uint8_t> track = chunk("MTrk", std::move(ev), endTick);
        out.insert(out.end(), track.begin(), track.end());
    }
    return out;
}

}  // namespace assetgen
