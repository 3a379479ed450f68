// The menu data the build generates, read back through the game's own readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/sprite/glyph.h"
#include "platform/audio/sound_file.h"
#include "platform/audio/wave_bank.h"
#include "platform/d3dx/texture_file.h"
#include "platform/sys/files.h"

namespace {

// The data folder is found from the test binary's path: the binary's parent folder, then
// Media/DATA. Read resolves names against it, and the sound test climbs two levels up from it.
const std::filesystem::path kData = std::filesystem::path(TORVANE_BIN).parent_path() / "Media" / "DATA";

// Reads the whole file as bytes. A missing file gives an empty vector rather than an error here,
// so the parser's failure and its reason report it.
std::vector<uint8_t> Read(const std::string& name) {
    std::ifstream in(kData / name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(GeneratedMenuData, MenuBankHoldsEveryCueTheScreensPlay) {
    const std::vector<uint8_t> bytes = Read("QOV_menu.wb");
    plat::audio::WaveBank bank;
    std::string why;
    ASSERT_TRUE(plat::audio::ParseWaveBank(bytes.data(), bytes.size(), bank, &why)) << why;
    // Cues 0 through 11 (twelve cues) must each be present and not loop. Each must also reach a
    // peak above 3000 in absolute sample value, which catches a cue written as silence.
    for (int cue = 0; cue <= 11; ++cue) {
        const plat::audio::WaveBankCue* c = bank.Find(cue);
        ASSERT_NE(c, nullptr) << cue;
        EXPECT_FALSE(c->loop) << cue;
        int peak = 0;
        for (int16_t s : c->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << "cue " << cue << " is silent";
    }
}

TEST(GeneratedMenuData, ThirteenDistinctMusicLoopsTheSoundLibraryReads) {
    // DecodeSoundFile takes names relative to the program folder, with backslashes. So the program
    // folder is set to the folder that holds Media, and it is reset to empty at the end.
    plat::SetProgramDir(kData.parent_path().parent_path().string() + "/");
    std::set<std::vector<int16_t>> openings;
    for (int i = 1; i <= 13; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Media\\DATA\\%03d_BGM.sa", i);
        plat::audio::PcmSound pcm;
        std::string why;
        ASSERT_TRUE(plat::audio::DecodeSoundFile(name, pcm, &why)) << name << ": " << why;
        const double seconds = static_cast<double>(pcm.samples.size()) / pcm.channels / pcm.sampleRate;
        EXPECT_GT(seconds, 5.0) << name;
        EXPECT_LT(seconds, 60.0) << name;
        // Keeps the samples from index sampleRate up to 2*sampleRate of each track. The set drops
        // equal slices, so thirteen entries at the end means no two tracks share that stretch.
        openings.insert(std::vector<int16_t>(pcm.samples.begin() + pcm.sampleRate, pcm.samples.begin() + 2 * pcm.sampleRate));
    }
    EXPECT_EQ(openings.size(), 13u) << "two tracks play the same music";
    plat::SetProgramDir("");
}

TEST(GeneratedMenuData, GlyphSheetHasAGlyphInTheCellOfEveryCharacter) {
    const std::vector<uint8_t> bytes = Read("word.dds");
    dx::DecodedImage image;
    std::string why;
    ASSERT_TRUE(dx::DecodeDDS(bytes.data(), bytes.size(), image, &why)) << why;
    ASSERT_EQ(image.Width(), 512);
    // Some ink inside the cell, none outside the glyph grid's empty cells.
    auto ink = [&](int u, int v) {
        int n = 0;
        for (int y = v; y < v + 25 && y < 512; ++y)
            for (int x = u; x < u + 24 && x < 512; ++x) n += (image.Texel(x, y) >> 24) > 128 ? 1 : 0;
        return n;
    };
    // The characters span hiragana, katakana, a voiced and a small form, the Latin ends, digits
    // and full-width punctuation. Each must map to a cell with more than 8 inked texels.
    for (char16_t c : std::u16string(u"あンがパゃ゛AZaz09「」＠！？；％＃○□")) {
        int u = 0, v = 0;
        GetGlyphUV(c, &u, &v);
        EXPECT_GT(ink(u, v), 8) << "no glyph for U+" << std::hex << static_cast<int>(c);
    }
    // The blank cell has to count exactly 0, not just few, inked texels.
    EXPECT_EQ(ink(kGlyphBlankU, kGlyphBlankV), 0) << "the blank cell must stay empty";
}
