// The ".wb" sound-bank format: round trip, and refusal of every kind of bad bank.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/audio/wave_bank.h"
#include "sound_fixtures.h"

using plat::audio::BuildWaveBank;
using plat::audio::ParseWaveBank;
using plat::audio::WaveBank;

namespace {

// Cue 7 is mono with both sample extremes; cue 0 is looping stereo, two frames at 44100 Hz, listed
// after cue 7 so the round trip must keep the file order.
WaveBank TwoCueBank() {
    WaveBank bank;
    bank.cues.push_back(soundtest::MakeCue(7, false, {1, -2, 3, -32768, 32767}, 22050, 1));
    bank.cues.push_back(soundtest::MakeCue(0, true, {10, 20, 30, 40}, 44100, 2));
    return bank;
}

// A failed build marks the test failed but still returns whatever was written.
std::vector<uint8_t> Bytes(const WaveBank& bank) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(BuildWaveBank(bank, out));
    return out;
}

// Both helpers write little-endian, the byte order the damage offsets below assume.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

}  // namespace

TEST(WaveBank, RoundTripKeepsEveryCueAndSample) {
    const WaveBank bank = TwoCueBank();
    const std::vector<uint8_t> bytes = Bytes(bank);
    // A 12-byte header, a 24-byte table entry per cue, and 2 bytes per sample: 12 + 48 + 18 = 78.
    ASSERT_EQ(bytes.size(), 12u + 2 * 24 + (5 + 4) * 2);
    WaveBank back;
    std::string why;
    ASSERT_TRUE(ParseWaveBank(bytes.data(), bytes.size(), back, &why)) << why;
    ASSERT_EQ(back.cues.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.cues[i].number, bank.cues[i].number);
        EXPECT_EQ(back.cues[i].loop, bank.cues[i].loop);
        EXPECT_EQ(back.cues[i].sampleRate, bank.cues[i].sampleRate);
        EXPECT_EQ(back.cues[i].channels, bank.cues[i].channels);
        EXPECT_EQ(back.cues[i].samples, bank.cues[i].samples);
    }
    ASSERT_NE(back.Find(7), nullptr);
    EXPECT_EQ(back.Find(7)->samples[3], -32768);
    // Neither cue is numbered 1.
    EXPECT_EQ(back.Find(1), nullptr);
}

TEST(WaveBank, EmptyBankAndEmptyCueAreValid) {
    WaveBank empty;
    std::vector<uint8_t> bytes = Bytes(empty);
    WaveBank back;
    EXPECT_TRUE(ParseWaveBank(bytes.data(), bytes.size(), back));
    EXPECT_TRUE(back.cues.empty());

    WaveBank silentCue;
    silentCue.cues.push_back(soundtest::MakeCue(3, false, {}));
    bytes = Bytes(silentCue);
    ASSERT_TRUE(ParseWaveBank(bytes.data(), bytes.size(), back));
    ASSERT_EQ(back.cues.size(), 1u);
    EXPECT_TRUE(back.cues[0].samples.empty());
}

// Every prefix, from zero bytes up to one short of the whole bank, must fail, and back is filled
// beforehand to show a refusal clears it.
TEST(WaveBank, EveryTruncationIsRefused) {
    const std::vector<uint8_t> bytes = Bytes(TwoCueBank());
    for (size_t len = 0; len < bytes.size(); ++len) {
        WaveBank back;
        back.cues.push_back(soundtest::MakeCue(1, false, {1}));
        EXPECT_FALSE(ParseWaveBank(bytes.data(), len, back)) << "length " << len;
        EXPECT_TRUE(back.cues.empty()) << "a refused bank leaves nothing behind";
    }
}

// Entry 0's fields are number at 12, flags 16, rate 20, channels 24, bits 26, data offset 28 and
// byte size 32; entry 1 repeats them 24 bytes later.
TEST(WaveBank, DamagedFieldsAreRefused) {
    // Cue table entry 0 starts at 12, entry 1 at 36; its data at 60.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"magic", [](auto& b) { b[0] = 'X'; }, "not a sound bank"},
        {"version", [](auto& b) { Put32(b, 4, 2); }, "unknown bank version"},
        {"count over the limit", [](auto& b) { Put32(b, 8, plat::audio::kMaxCues + 1); }, "too many cues"},
        {"count past the table", [](auto& b) { Put32(b, 8, 3); }, nullptr},
        {"negative cue number", [](auto& b) { Put32(b, 12, 0x80000000u); }, "negative cue number"},
        {"duplicate cue number", [](auto& b) { Put32(b, 36, 7); }, "cue number used twice"},
        {"unknown flag", [](auto& b) { Put32(b, 16, 2); }, "unknown cue flags"},
        {"rate too low", [](auto& b) { Put32(b, 20, 999); }, "bad sample rate"},
        {"rate too high", [](auto& b) { Put32(b, 20, 192001); }, "bad sample rate"},
        {"no channels", [](auto& b) { Put16(b, 24, 0); }, "bad channel count"},
        {"three channels", [](auto& b) { Put16(b, 24, 3); }, "bad channel count"},
        {"8-bit samples", [](auto& b) { Put16(b, 26, 8); }, "bad sample size"},
        {"odd byte count", [](auto& b) { Put32(b, 32, 9); }, "partial sample frame"},
        {"half a stereo frame", [](auto& b) { Put32(b, 56, 6); }, "partial sample frame"},
        {"data inside the table", [](auto& b) { Put32(b, 28, 20); }, "cue data outside the file"},
        {"data past the end", [](auto& b) { Put32(b, 28, uint32_t(b.size()) - 4); }, "cue data outside the file"},
        {"offset wraps around", [](auto& b) { Put32(b, 28, 0xFFFFFFFEu); }, "cue data outside the file"},
        {"size wraps around", [](auto& b) { Put32(b, 32, 0xFFFFFFFEu); }, "cue data outside the file"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = Bytes(TwoCueBank());
        c.damage(bytes);
        WaveBank back;
        std::string why;
        EXPECT_FALSE(ParseWaveBank(bytes.data(), bytes.size(), back, &why)) << c.what;
        if (c.reason) {
            EXPECT_EQ(why, c.reason) << c.what;
        }
    }
}

// The builder refuses a negative cue number, a rate of 500, three channels, three samples in
// stereo, and a cue number used twice.
TEST(WaveBank, BuilderRefusesWhatTheReaderWouldRefuse) {
    struct Case {
        const char* what;
        plat::audio::WaveBankCue cue;
    };
    const Case cases[] = {
        {"negative number", soundtest::MakeCue(-1, false, {1})},
        {"rate", soundtest::MakeCue(1, false, {1}, 500)},
        {"channels", soundtest::MakeCue(1, false, {1, 2, 3}, 22050, 3)},
        {"partial frame", soundtest::MakeCue(1, false, {1, 2, 3}, 22050, 2)},
    };
    for (const Case& c : cases) {
        WaveBank bank;
        bank.cues.push_back(c.cue);
        std::vector<uint8_t> out;
        EXPECT_FALSE(BuildWaveBank(bank, out)) << c.what;
    }
    WaveBank twice;
    twice.cues.push_back(soundtest::MakeCue(4, false, {1}));
    twice.cues.push_back(soundtest::MakeCue(4, true, {2}));
    std::vector<uint8_t> out;
    EXPECT_FALSE(BuildWaveBank(twice, out));
}
