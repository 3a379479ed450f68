// The menus' sounds: the menu bank (a synthesised click or chime on each cue 0..11) and the
// thirteen music tracks, each a short loop of its own tempo, key, scale and voice, written as
// 16-bit WAV (the sound library finds the format from the content, whatever the name says).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/wave_bank.h"
#include "tools/worldgen/worldgen.h"

namespace worldgen {
namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.141592653589793;

// The generator's own numbers, the same on every machine.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    double Next() {  // -1..1
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<double>(m_state >> 8) / 8388608.0 - 1.0;
    }

private:
    uint32_t m_state;
};

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

std::vector<int16_t> ToPcm(const std::vector<double>& s, double gain) {
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const double v = std::tanh(s[i] * gain) * 30000.0;
        out[i] = static_cast<int16_t>(std::lround(v));
    }
    return out;
}

// One tone added into a buffer: sine with a few harmonics, an attack and an exponential decay.
void AddTone(std::vector<double>& buf, double start, double seconds, double hz, double amp, double decay,
             const double harmonics[4]) {
    const size_t i0 = static_cast<size_t>(start * kRate);
    const size_t n = static_cast<size_t>(seconds * kRate);
    for (size_t i = 0; i < n && i0 + i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::min(1.0, t / 0.004) * std::exp(-t * decay) * std::min(1.0, (seconds - t) / 0.01);
        double v = 0.0;
        for (int h = 0; h < 4; ++h) v += harmonics[h] * std::sin(2.0 * kPi * hz * (h + 1) * t);
        buf[i0 + i] += amp * env * v;
    }
}

const double kBell[4] = {1.0, 0.0, 0.35, 0.12};
const double kSoft[4] = {1.0, 0.25, 0.08, 0.0};

// ---- the menu bank ----

std::vector<int16_t> Cue(int cue) {
    std::vector<double> buf(static_cast<size_t>(0.45 * kRate), 0.0);
    Noise noise(static_cast<uint32_t>(cue + 11));
    switch (cue) {
        case 7:  // decide: a rising two-note chime
            AddTone(buf, 0.0, 0.18, Midi(84), 0.5, 14.0, kBell);
            AddTone(buf, 0.07, 0.35, Midi(91), 0.5, 9.0, kBell);
            break;
        case 8:  // cancel: a falling pair, lower
            AddTone(buf, 0.0, 0.15, Midi(79), 0.5, 16.0, kSoft);
            AddTone(buf, 0.07, 0.25, Midi(72), 0.5, 12.0, kSoft);
            break;
        case 11:  // cursor: a short tick
            AddTone(buf, 0.0, 0.05, Midi(96), 0.45, 70.0, kSoft);
            break;
        case 2:  // a value changes: a brighter tick
            AddTone(buf, 0.0, 0.07, Midi(100), 0.4, 50.0, kBell);
            break;
        case 0:  // a page turns: a soft swish of noise
            for (size_t i = 0; i < static_cast<size_t>(0.22 * kRate); ++i) {
                const double t = static_cast<double>(i) / kRate;
                buf[i] = 0.35 * noise.Next() * std::sin(kPi * t / 0.22);
            }
            break;
        default: {  // the screens' own cues: a chime each on its own note
            const double notes[12] = {0, 76, 0, 81, 74, 86, 88, 0, 0, 83, 79, 0};
            AddTone(buf, 0.0, 0.3, Midi(notes[cue]), 0.45, 11.0, kBell);
            AddTone(buf, 0.0, 0.3, Midi(notes[cue] + 7), 0.2, 14.0, kSoft);
            break;
        }
    }
    return ToPcm(buf, 1.0);
}

bool WriteBank(const Context& ctx) {
    plat::audio::WaveBank bank;
    for (int cue = 0; cue < 12; ++cue) {
        plat::audio::WaveBankCue c;
        c.number = cue;
        c.sampleRate = kRate;
        c.samples = Cue(cue);
        bank.cues.push_back(std::move(c));
    }
    std::vector<uint8_t> bytes;
    std::string why;
    if (!plat::audio::BuildWaveBank(bank, bytes, &why)) {
        std::fprintf(stderr, "worldgen: the menu bank could not be built: %s\n", why.c_str());
        return false;
    }
    return WriteDataFile(ctx, "QOV_menu.wb", bytes);
}

// ---- music ----

struct Track {
    double bpm;
    int root;            // MIDI note of the key
    int scale[7];        // semitones of the scale's degrees
    int progression[4];  // scale degree of each bar's chord
    const double* voice;
    double swing;        // 0 straight, up to 0.3
    bool drums;
};

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};
constexpr int kLydian[7] = {0, 2, 4, 6, 7, 9, 11};

#define SCALE(s) {s[0], s[1], s[2], s[3], s[4], s[5], s[6]}
// 001 title, 004 menus, 005 briefing, 008 lessons, 012 prologue, 013 credits; the others are
// the free flight's choices.
const Track kTracks[13] = {
    {112, 60, SCALE(kMajor), {0, 5, 3, 4}, kBell, 0.0, true},     // 001: bright and open
    {96, 57, SCALE(kMinor), {0, 5, 6, 4}, kSoft, 0.0, false},     // 002: calm minor
    {128, 62, SCALE(kMajor), {0, 3, 4, 4}, kBell, 0.1, true},     // 003: brisk
    {100, 65, SCALE(kLydian), {0, 1, 0, 4}, kSoft, 0.0, true},    // 004: light, floating
    {84, 55, SCALE(kDorian), {0, 3, 0, 6}, kSoft, 0.0, false},    // 005: thoughtful
    {140, 64, SCALE(kMinor), {0, 6, 5, 4}, kBell, 0.0, true},     // 006: driving
    {90, 58, SCALE(kMajor), {0, 4, 5, 3}, kSoft, 0.25, true},     // 007: easy swing
    {104, 62, SCALE(kDorian), {0, 0, 3, 4}, kSoft, 0.0, true},    // 008: steady, focused
    {120, 53, SCALE(kLydian), {0, 4, 1, 4}, kBell, 0.15, true},   // 009: sunny
    {76, 60, SCALE(kMinor), {0, 3, 6, 4}, kSoft, 0.0, false},     // 010: night
    {132, 67, SCALE(kMajor), {0, 5, 1, 4}, kBell, 0.0, true},     // 011: lively
    {70, 56, SCALE(kDorian), {0, 6, 3, 0}, kSoft, 0.0, false},    // 012: slow prologue
    {108, 60, SCALE(kMajor), {0, 4, 5, 3}, kBell, 0.0, true},     // 013: warm credits
};
#undef SCALE

int Degree(const Track& t, int degree) {
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return t.root + 12 * octave + t.scale[degree - 7 * octave];
}

std::vector<int16_t> Music(int index) {
    const Track& t = kTracks[index];
    const double beat = 60.0 / t.bpm;
    const int bars = 4, beats = 4;
    const double length = bars * beats * beat * 2.0;  // the progression twice
    std::vector<double> buf(static_cast<size_t>(length * kRate) + kRate / 2, 0.0);
    Noise noise(static_cast<uint32_t>(index * 97 + 5));
    for (int pass = 0; pass < 2; ++pass)
        for (int bar = 0; bar < bars; ++bar) {
            const double barStart = (pass * bars + bar) * beats * beat;
            const int chord = t.progression[bar];
            // Pad: the triad held through the bar.
            for (int k = 0; k < 3; ++k)
                AddTone(buf, barStart, beats * beat, Midi(Degree(t, chord + 2 * k) - 12), 0.09, 0.4, kSoft);
            // Bass on the beats.
            for (int b = 0; b < beats; ++b)
                AddTone(buf, barStart + b * beat, beat * 0.9, Midi(Degree(t, chord) - 24), 0.22, 3.0, kSoft);
            // Melody: eighth notes walking the chord and the scale, a rest now and then.
            int degree = chord + 7;
            for (int e = 0; e < beats * 2; ++e) {
                const double off = e * beat / 2 + ((e % 2 == 1) ? t.swing * beat / 2 : 0.0);
                const double r = noise.Next();
                if (r > 0.7) continue;
                degree += r < -0.3 ? -1 : (r < 0.2 ? 1 : 2);
                if (degree > chord + 11) degree -= 4;
                if (degree < chord + 4) degree += 3;
                AddTone(buf, barStart + off, beat * 0.6, Midi(Degree(t, degree)), 0.16, 5.0, t.voice);
            }
            if (t.drums)
                for (int b = 0; b < beats * 2; ++b) {
                    const size_t i0 = static_cast<size_t>((barStart + b * beat / 2) * kRate);
                    const bool kick = b % 4 == 0;
                    for (size_t i = 0; i < static_cast<size_t>(0.08 * kRate) && i0 + i < buf.size(); ++i) {
                        const double tt = static_cast<double>(i) / kRate;
                        buf[i0 + i] += kick ? 0.35 * std::sin(2 * kPi * (90 - 400 * tt) * tt) * std::exp(-tt * 30)
                                            : 0.05 * noise.Next() * std::exp(-tt * 60);
                    }
                }
        }
    buf.resize(static_cast<size_t>(length * kRate));
    return ToPcm(buf, 1.2);
}

std::vector<uint8_t> Wav(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    auto put32 = [&out](uint32_t v) {
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    auto put16 = [&out](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put32(36 + data);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(1);
    put16(1);
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(data);
    for (int16_t s : samples) put16(static_cast<uint16_t>(s));
    return out;
}

}  // namespace

bool WriteMenuSound(const Context& ctx) {
    if (!WriteBank(ctx)) return false;
    for (int i = 0; i < 13; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%03d_BGM.sa", i + 1);
        if (!WriteDataFile(ctx, name, Wav(Music(i)))) return false;
    }
    return true;
}

}  // namespace worldgen
