// Every voice the flight phases can play has its file for both instructors in the generated
// data folder (the phases build most names from the aircraft class, the reminder count or the
// lesson, so a scan for literal names cannot find them).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Expands every "{a,b,c}" group of a pattern, e.g. "TOF00{7,8}_{A,B}" -> TOF007_A, TOF007_B, ...
void Expand(const std::string& pattern, std::vector<std::string>& out) {
    const size_t open = pattern.find('{');
    if (open == std::string::npos) {
        out.push_back(pattern);
        return;
    }
    const size_t close = pattern.find('}', open);
    const std::string head = pattern.substr(0, open), tail = pattern.substr(close + 1);
    const std::string body = pattern.substr(open + 1, close - open - 1);
    size_t start = 0;
    while (true) {
        const size_t comma = body.find(',', start);
        Expand(head + body.substr(start, comma - start) + tail, out);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

const char* const kPhaseVoices[] = {
    // take-off
    "TOF001", "TOF002_{A,B,C}{1,2,3}", "TOF00{3,4,5,7,8,9}_{A,B,C}", "TOF010_{A,B,C}", "TOF011", "TOF012",
    "TOF01{3,4,5,6}_{A,B,C}", "TOS00{1,2,3,4,5,6,7,8,9}_{1,2,3}", "FL001_HDG{1,2,3}", "TAX_SPD_{E,G,H}",
    "FL001_T321", "TOFOUT",
    // rejected take-off and engine failure after lift-off
    "FL0{17,24}_{80KN,006,007,009}", "RTO_EG{1,2,3}", "XLD009_{A,B,C}", "X0{17,24}K{1,2,3}", "TOFEGF",
    // landing
    "LDF0{01,07,11,14,15,16,17,18,20,21,22}_{A,B,C}", "LDF00{5,6}", "LDF012", "LDF0{09,13}{A,B,C}{LD,TG}",
    "XLD0{01,04,06,10}_{A,B,C}{1,2}", "XLD0{07,08,09,11,12}_{A,B,C}", "GEAR", "FL001_PW{1,2,3}",
    // level turn
    "FL0{03,10}_{005,006,008,010,011,020,021,023,025,026,027}", "X010{B,C,D}{1,2,3}",
    // turn
    "FL011_{005,006,008,010,011,020,022,023,025,026,027}", "FL015_{005,006,008,010,011,020,021,023,025,026,027}",
    "X011{B,C,D,E,F}{1,2,3}", "X011G1", "X015{B,C,D,E,F,G}{1,2,3}", "ALT_LOW",
};

TEST(PhaseVoices, EveryPhaseVoiceHasItsFilesForBothInstructors) {
    std::vector<std::string> names;
    for (const char* p : kPhaseVoices) Expand(p, names);
    ASSERT_EQ(names.size(), 280u) << "the expansion of the name patterns";
    const fs::path dir = fs::path(TORVANE_BIN).parent_path() / "Media" / "DATA";
    std::string missing;
    for (const std::string& n : names)
        for (const std::string& f : {n + ".wav", "W_" + n + ".wav"})
            if (!fs::exists(dir / f) || fs::file_size(dir / f) == 0) missing += " " + f;
    EXPECT_TRUE(missing.empty()) << "voices without a file:" << missing;
}

}  // namespace
