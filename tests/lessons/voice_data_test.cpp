// The instructor's voices in the generated data folder: every voice name the lesson code can
// play has its file for both instructors, and speaking the script again gives the same bytes.
// The script the build speaks says its words as a Japanese speaker says them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/sound_file.h"
#include "platform/sys/files.h"
#include "tests/support/ci.h"
#include "tests/support/sanitizer.h"
#include "tools/worldgen/briefing_text.h"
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

// The build's voice script by name, each line's text without the spaces between its phrases, so
// that a word is found whichever way its phrases are cut.
std::map<std::string, std::string> UnspacedScript() {
    std::vector<worldgen::VoiceLine> lines;
    EXPECT_TRUE(worldgen::ReadVoiceScript(worldgen::VoiceScriptPath(), lines));
    std::map<std::string, std::string> byName;
    for (const worldgen::VoiceLine& l : lines) {
        std::string text;
        for (char c : l.text)
            if (c != ' ') text += c;
        byName[l.name] = text;
    }
    return byName;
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

// Lesson 1 is taxiing, 地上滑走: its key word, 地上, is ちじょう, and it is the first word a new
// pilot hears, in the briefing and again at the stand.
TEST(VoiceScript, LessonOneSaysChijouForTheGround) {
    const std::map<std::string, std::string> script = UnspacedScript();
    struct Case {
        const char* name;
        const char* words;
    };
    const Case cases[] = {
        {"FL001_INT", "ちじょうかっそう"},
        {"FL001_001", "ちじょうでの"},
        {"FL001_020_1", "ちじょうそうさ"},
        {"FL001_022", "ちじょうそうさ"},
    };
    for (const Case& c : cases) {
        const auto it = script.find(c.name);
        ASSERT_NE(it, script.end()) << c.name;
        EXPECT_NE(it->second.find(c.words), std::string::npos) << c.name << " does not say " << c.words;
        for (const char* misread : {"じょうじょう", "じじょう"})
            EXPECT_EQ(it->second.find(misread), std::string::npos) << c.name << " says " << misread;
    }
}

// Words the instructor once said wrong, each beside what a Japanese pilot says.
TEST(VoiceScript, NoLineCarriesAKnownMisreading) {
    struct Case {
        const char* wrong;
        const char* right;
    };
    const Case cases[] = {
        {"じじょう", "地上 is ちじょう"},
        {"じょうじょうかっそう", "地上滑走 is ちじょうかっそう"},
        {"せっきんそくど", "the approach speed is 進入速度, しんにゅうそくど, as the briefing book writes it"},
        {"せっきんして", "to fly the approach is 進入する, しんにゅうする"},
    };
    for (const auto& [name, text] : UnspacedScript())
        for (const Case& c : cases)
            EXPECT_EQ(text.find(c.wrong), std::string::npos) << name << " says " << c.wrong << ": " << c.right;
}

// The synthesiser says kana as they are written: the particles は and へ written so would be
// heard "ha" and "he". The script writes them as they are heard, わ and え.
TEST(VoiceScript, TheParticlesWaAndEAreWrittenAsTheyAreHeard) {
    std::vector<worldgen::VoiceLine> lines;
    ASSERT_TRUE(worldgen::ReadVoiceScript(worldgen::VoiceScriptPath(), lines));
    const std::string wa = "は", e = "へ", no = "の";
    auto endsWith = [](const std::string& s, const std::string& end) {
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    };
    int particles = 0;
    for (const worldgen::VoiceLine& l : lines) {
        std::istringstream phrases(l.text);
        std::string phrase;
        while (phrases >> phrase) {
            for (const std::string stop : {"。", "、"})
                if (endsWith(phrase, stop)) phrase.resize(phrase.size() - stop.size());
            EXPECT_FALSE(endsWith(phrase, wa)) << l.name << ": " << phrase;
            EXPECT_FALSE(endsWith(phrase, e) || phrase.find(e + no) != std::string::npos) << l.name << ": " << phrase;
            particles += endsWith(phrase, "わ") || endsWith(phrase, "え") || phrase.find("えの") != std::string::npos;
        }
    }
    // The instructor says "today is" and "next is" in every lesson: a script without them is not
    // the script this test was written for.
    EXPECT_GE(particles, 50);
}

// The instructor's introduction names the course its briefing book names.
TEST(VoiceScript, TheLessonIntroductionsNameTheBooksCourse) {
    const std::map<std::string, std::string> script = UnspacedScript();
    struct Case {
        int lesson;
        const char* line;
        const char* course;  // as the book writes it
        const char* said;    // as the instructor says it
    };
    const Case cases[] = {
        {11, "FL011_INT", "双発機コース", "そうはつきコース"},
        {15, "FL015_INT", "双発機コース", "そうはつきコース"},
        {16, "FL016_INT", "旅客機コース", "りょかくきコース"},
    };
    for (const Case& c : cases) {
        const worldgen::Briefing* book = worldgen::FindBriefing(c.lesson);
        ASSERT_NE(book, nullptr) << c.lesson;
        std::string course;
        for (const worldgen::BriefingLine& l : book->lines)
            if (l.kind == worldgen::BriefingLine::Kind::Info && l.a == "コース") course = l.b;
        EXPECT_EQ(course, c.course) << "lesson " << c.lesson;
        const auto it = script.find(c.line);
        ASSERT_NE(it, script.end()) << c.line;
        EXPECT_NE(it->second.find(c.said), std::string::npos) << c.line << " does not say " << c.said;
    }
}
