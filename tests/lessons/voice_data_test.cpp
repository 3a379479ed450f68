// The instructor's voices in the generated data folder: every voice name the lesson code can
// play has its file for both instructors, and speaking the script again gives the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/sound_file.h"
#include "platform/sys/files.h"
#include "tests/support/ci.h"
#include "tests/support/sanitizer.h"
#include "tools/worldgen/voices.h"

namespace fs = std::filesystem;

namespace {

fs::path DataDir() { return fs::path(TORVANE_BIN).parent_path() / "Media" / "DATA"; }

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every "NAME.wav" string literal in the lesson module's sources.
std::set<std::string> VoiceNamesInLessonCode() {
    std::set<std::string> names;
    const std::regex literal("\"([A-Za-z0-9_]+)\\.wav\"");
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TORVANE_SOURCE_DIR) / "lessons")) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string text = ReadAll(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) names.insert((*it)[1]);
    }
    return names;
}

}  // namespace

TEST(VoiceData, EveryVoiceTheLessonsPlayHasItsFilesForBothInstructors) {
    const std::set<std::string> names = VoiceNamesInLessonCode();
    // The checks alone speak over a hundred lines; a scan that finds few has gone wrong.
    ASSERT_GE(names.size(), 100u);
    for (const char* known : {"TAX_SPD_A", "FL001_T321", "RWY_POS_R6", "LAND_MISS", "FL001_HDG3"})
        EXPECT_TRUE(names.count(known)) << known;

    plat::SetProgramDir(fs::path(TORVANE_BIN).parent_path().string() + "/");
    std::vector<std::string> missing;
    for (const std::string& name : names) {
        for (const std::string& file : {name + ".wav", "W_" + name + ".wav"}) {
            plat::audio::PcmSound pcm;
            if (!plat::audio::DecodeSoundFile("Media\\DATA\\" + file, pcm) || pcm.samples.empty()) missing.push_back(file);
        }
    }
    plat::SetProgramDir("");
    std::string list;
    for (const std::string& m : missing) list += " " + m;
    EXPECT_TRUE(missing.empty()) << "voices the lessons can play without a file:" << list;
}

TEST(VoiceData, TheScriptIsWellFormedAndEveryLineWasSpoken) {
    std::vector<worldgen::VoiceLine> lines;
    ASSERT_TRUE(worldgen::ReadVoiceScript(worldgen::VoiceScriptPath(), lines));
    ASSERT_FALSE(lines.empty());
    for (const worldgen::VoiceLine& l : lines) {
        // Kana only: the synthesiser reads kanji as foreign words.
        for (size_t i = 0; i + 2 < l.text.size(); ++i) {
            const unsigned char a = l.text[i], b = l.text[i + 1];
            const bool cjkIdeograph = a >= 0xE4 && a <= 0xE9 && (a != 0xE4 || b >= 0xB8);
            EXPECT_FALSE(cjkIdeograph) << l.name << " has a kanji";
        }
        EXPECT_TRUE(fs::exists(DataDir() / (l.name + ".wav"))) << l.name;
        EXPECT_TRUE(fs::exists(DataDir() / ("W_" + l.name + ".wav"))) << l.name;
        // The two instructors really are two voices.
        EXPECT_NE(ReadAll(DataDir() / (l.name + ".wav")), ReadAll(DataDir() / ("W_" + l.name + ".wav"))) << l.name;
    }
}

// In the sanitizer build a sample of the lines is spoken: the same code speaks each of them,
// and the synthesiser (not built with the sanitizers) would spend minutes on the rest.
TEST(VoiceData, SpeakingTheScriptAgainGivesTheSameFiles) {
    TORVANE_REQUIRE_TOOL(!worldgen::SynthesizerVersion().empty(), "espeak-ng is not installed");
    std::vector<worldgen::VoiceLine> lines;
    ASSERT_TRUE(worldgen::ReadVoiceScript(worldgen::VoiceScriptPath(), lines));
    if (kSanitized) {
        std::vector<worldgen::VoiceLine> sample;
        for (size_t i = 0; i < lines.size(); i += 64) sample.push_back(lines[i]);
        lines = sample;
    }
    const fs::path dir = fs::temp_directory_path() / ("torvane-voices-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_TRUE(worldgen::SynthesizeVoices(dir, lines, false));
    for (const worldgen::VoiceLine& l : lines)
        for (const std::string& file : {l.name + ".wav", "W_" + l.name + ".wav"})
            EXPECT_EQ(ReadAll(dir / file), ReadAll(DataDir() / file)) << file << " differs between two generations";
    fs::remove_all(dir);
}

TEST(VoiceData, MalformedScriptsAreRefused) {
    const fs::path dir = fs::temp_directory_path() / ("torvane-script-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* text;
        bool ok;
        size_t lines;
    };
    const Case cases[] = {
        {"# note\n\nA_1\tあ\nB\tい\n", true, 2},
        {"A\tあ\nA\tい\n", false, 0},       // a name twice
        {"NO_TAB あ\n", false, 0},
        {"BAD-NAME\tあ\n", false, 0},
        {"EMPTY\t\n", false, 0},
        {"../ESCAPE\tあ\n", false, 0},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "script.txt", std::ios::trunc) << c.text;
        std::vector<worldgen::VoiceLine> lines;
        EXPECT_EQ(worldgen::ReadVoiceScript(dir / "script.txt", lines), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(lines.size(), c.lines);
        }
    }
    fs::remove_all(dir);
}
