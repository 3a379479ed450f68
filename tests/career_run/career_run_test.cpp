// The whole game played headless by a scripted player at the keyboard, from the first frame:
// a new pilot, the tutorial, every career lesson through its briefing, flight, results,
// logbook page and save screen, the licences, the bonus lesson, the ending, and back at the
// main menu a free flight, a practice lesson and a replay from the replay list. The pilot file
// and the replay files are then checked against what the player saw; two careers played side
// by side through the first licence must leave the same files.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "career/career_date.h"
#include "engine/loader/load_thread.h"
#include "flightscene/flight_start.h"
#include "flightscene/scene_flight.h"
#include "platform/audio/null_audio.h"
#include "platform/input/dinput.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "state/game_stat.h"
#include "state/player_save.h"
#include "state/replay_data.h"
#include "tests/support/game_harness.h"
#include "tests/support/scripted_player.h"
#include "tests/support/sanitizer.h"

namespace fs = std::filesystem;
using testplayer::FlightSeen;
using testplayer::ScriptedPlayer;

namespace {

// The career lessons in the order the career gives them.
const std::vector<int> kCareerOrder = {1, 2, 3, 4, 5, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 24, 25};
// The career lessons up to the first licence's (lesson 10).
const size_t kLessonsToFirstLicence = 6;
// The lessons no student flies: their flights would be ended by the lesson hook. Every career
// lesson has its student, so none is.
const std::set<int> kLessonsWithoutStudent = {};

constexpr const char* kPilotName = "ACE";
// The fixed day of the career's date.
constexpr SYSTEMTIME kToday = {2031, 5, 6, 17, 10, 20, 30, 0};

// A program folder of its own: the build's generated world and an empty save folder.
class ProgramFolder {
public:
    explicit ProgramFolder(const std::string& tag) {
        std::string tmpl = (fs::temp_directory_path() / ("torvane-career-run-" + tag + "-XXXXXX")).string();
        m_dir = mkdtemp(tmpl.data());
        fs::create_directories(m_dir / "Media" / "SAVE");
        fs::create_directory_symlink(fs::path(TORVANE_BIN).parent_path() / "Media" / "DATA", m_dir / "Media" / "DATA");
    }
    ~ProgramFolder() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path Dir() const { return m_dir; }
    fs::path Save() const { return m_dir / "Media" / "SAVE"; }

private:
    fs::path m_dir;
};

// One career lesson as it went: the flight and the pilot's slot on disk after its save.
struct CareerStop {
    FlightSeen flight;
    std::vector<int> after;  // the scenes from the save screen back to the main menu
    std::shared_ptr<CGameStat> slot;
};

struct WholeGame {
    bool ok = false;
    std::string failure;
    int pilotSlot = -1;
    std::vector<CareerStop> career;
    std::vector<FlightSeen> flights;  // every flight, in order (replays too)
    std::vector<int> scenes;
    int steps = 0;
    double seconds = 0.0;
    std::vector<std::string> warnings;  // the log's warning lines, in order
    std::vector<std::string> freeFailures;  // the log's lines of a free that found nothing to free
};

std::shared_ptr<CGameStat> SlotOnDisk(int slot) {
    CPlayerSave file;
    auto s = std::make_shared<CGameStat>();
    if (file.Read() != 1 || file.LoadGameStat(*s, slot) != 1) return nullptr;
    return s;
}

bool Contains(const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); }

// How much of the game a run plays: the first two career lessons; the career up to the first
// licence's screen and back at the main menu; or the whole game.
enum class Length { TwoLessons, FirstLicence, Whole };

// Plays the game in the program folder, as much of it as the length says.
WholeGame PlayWholeGame(const fs::path& programDir, Length length) {
    WholeGame run;
    plat::audio::Shutdown();
    plat::audio::SetBackend(plat::audio::Backend::Null);
    di::scripted::Reset();
    plat::SetProgramDir(programDir.string() + "/");
    PinCareerDateForTests(&kToday);
    const auto t0 = std::chrono::steady_clock::now();
    // The game's log, for its warnings; CAREER_RUN_TRACE=1 prints it after the run: what was
    // said, loaded and scored.
    plat::DebugCapture log;
    {
        GameHarness game;
        // After the game's modules installed the lessons' makers.
        testplayer::InstallLessonHook();
        game.Start();
        testplayer::InstallStudentController();
        ScriptedPlayer player(game);
        auto play = [&]() -> bool {
            if (!player.NewGame(kPilotName)) return false;
            run.pilotSlot = g_GameStat.iPlayerSlot;
            if (!player.Tutorial()) return false;
            const size_t lessons = length == Length::TwoLessons ? 2 : 60;
            while (run.career.size() < lessons) {
                if (!player.CareerLesson()) return false;
                CareerStop stop;
                stop.flight = player.Flights().back();
                stop.after = player.AfterSave();
                stop.slot = SlotOnDisk(run.pilotSlot);
                run.career.push_back(stop);
                if (Contains(stop.after, SCENE_LOGO)) return false;  // game over: not a career that ends
                if (Contains(stop.after, SCENE_ENDING)) break;
                if (length == Length::FirstLicence && Contains(stop.after, SCENE_LICENCE)) return true;
            }
            if (length == Length::TwoLessons) return true;
            if (length == Length::FirstLicence) return false;  // the career ended without a licence
            if (!Contains(run.career.back().after, SCENE_ENDING)) return false;
            if (!player.FreeFlight(1200)) return false;
            if (!player.PracticeLesson(1)) return false;
            return player.WatchReplay(0, 600);
        };
        run.ok = play();
        run.failure = player.Failure();
        run.flights = player.Flights();
        run.scenes = player.ScenesSeen();
        run.steps = player.StepCount();
        // The loader of a loading screen may still run; the game waits for it on shutdown.
        game.Close();
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (const std::string& t : log.Texts()) {
        if (t.find("(WARNING)") != std::string::npos) run.warnings.push_back(t);
        if (t.find("Free() Failed") != std::string::npos) run.freeFailures.push_back(t);
        if (std::getenv("CAREER_RUN_TRACE") != nullptr) std::printf("%s", t.c_str());
    }
    testplayer::UninstallLessonHook();
    RegisterFlightSceneObjects();
    PinCareerDateForTests(nullptr);
    plat::SetProgramDir("");
    di::scripted::Reset();
    plat::audio::Shutdown();
    return run;
}

// A played game's log warns only of what is wrong: loading every screen's pictures is
// routine. The one warning the game has is for a texture it cannot have, and the small world
// the tests play leaves out a few large pictures (the closing picture among them): each
// warning must name a file the world's folder does not hold.
void ExpectWarningsOnlyForAbsentFiles(const WholeGame& run, const fs::path& programDir) {
    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(programDir / "Media" / "DATA")) {
        std::string name = entry.path().filename().string();
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        present.insert(name);
    }
    const std::string key = "CTexMan::Load() : Failed. Filename = ";
    for (const std::string& w : run.warnings) {
        const size_t at = w.find(key);
        ASSERT_NE(at, std::string::npos) << "a warning of something else: " << w;
        std::string name = w.substr(at + key.size());
        name = name.substr(0, name.find_first_of(" \n"));
        EXPECT_EQ(present.count(name), 0u) << "a warning for a file the game can read: " << w;
    }
    // Nor does a screen free what it does not hold (an error line of its own).
    for (const std::string& f : run.freeFailures) ADD_FAILURE() << "freed twice or never loaded: " << f;
}

void PrintRun(const WholeGame& run, const char* what) {
    std::string flown, hooked;
    for (const CareerStop& s : run.career) {
        std::string& list = s.flight.hooked ? hooked : flown;
        list += " " + std::to_string(s.flight.lesson) + "(" + std::to_string(s.flight.score) + ")";
    }
    std::printf("[career run] %s: lessons flown by students:%s\n", what, flown.empty() ? " none" : flown.c_str());
    std::printf("[career run] %s: lessons ended by the lesson hook (not flown):%s\n", what, hooked.empty() ? " none" : hooked.c_str());
    for (const FlightSeen& f : run.flights)
        std::printf("[career run] %s: flight mode %d lesson %d aircraft %d: %s, score %d%s, %d steps, %d lift-offs, %d:%02d booked\n",
                    what, f.playMode, f.lesson, f.planeType, f.student ? "student" : f.hooked ? "hook" : "player", f.score,
                    f.aborted ? " (aborted)" : "", f.steps, f.liftOffs, f.minutes, f.seconds % 60);
    std::printf("[career run] %s: %d game steps in %.1f s, %.0f steps/s\n", what, run.steps, run.seconds,
                run.seconds > 0.0 ? run.steps / run.seconds : 0.0);
}

bool SameDay(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

bool Passed(const FlightSeen& f) { return f.aborted == 0 && f.score >= 80; }

// The career as it went: which lessons were flown, the logbook, the lesson table and the
// licences after each save, checked against the flights the player saw.
void CheckCareer(const WholeGame& run) {
    ASSERT_FALSE(run.career.empty());
    std::map<int, int> best, fails;
    std::vector<const FlightSeen*> log;  // the logbook since the last reset
    std::vector<int> passedOrder;
    int lastPassed = 0;
    bool cleared = false;
    for (size_t i = 0; i < run.career.size(); ++i) {
        const CareerStop& stop = run.career[i];
        const FlightSeen& f = stop.flight;
        SCOPED_TRACE("career flight " + std::to_string(i) + ", lesson " + std::to_string(f.lesson));
        ASSERT_NE(stop.slot, nullptr) << "the pilot's slot could not be read after the save";
        const CGameStat& s = *stop.slot;
        EXPECT_EQ(f.playMode, 1);
        EXPECT_EQ(f.lesson, NextCareerLesson(lastPassed)) << "the briefing gave another lesson than the career's next";
        EXPECT_EQ(f.planeType, s.LessonTable[f.lesson].iPlaneType);
        EXPECT_EQ(f.student, !kLessonsWithoutStudent.count(f.lesson) && !f.hooked);
        const bool passed = Passed(f);
        best[f.lesson] = std::max(best[f.lesson], f.score);
        if (!passed) ++fails[f.lesson];
        log.push_back(&f);
        if (passed) {
            lastPassed = f.lesson;
            passedOrder.push_back(f.lesson);
        }
        const bool completes = passed && (f.lesson == 25 || (f.lesson == 24 && f.score <= 90));

        // The after-save scenes: a licence, the bonus, the ending, or the main menu.
        std::vector<int> expectAfter;
        if (passed && (f.lesson == 10 || f.lesson == 15)) expectAfter.push_back(SCENE_LICENCE);
        if (passed && f.lesson == 24 && f.score > 90) expectAfter.push_back(SCENE_BONUS);
        if (completes) {
            expectAfter.push_back(SCENE_ALL_LESSONS_DONE);
            expectAfter.push_back(SCENE_ENDING);
            expectAfter.push_back(SCENE_CLOSING);
        }
        expectAfter.push_back(SCENE_MAIN_MENU);
        EXPECT_EQ(stop.after, expectAfter);

        if (completes) {
            cleared = true;
            // The career starts over and keeps the best scores, licences and unlocks.
            EXPECT_EQ(s.bGameCleared, 1);
            EXPECT_EQ(s.iLastPassedLesson, 0);
            EXPECT_EQ(s.iLogCount, 0);
            EXPECT_EQ(s.bBonusEarned, 0);
            for (int n = 0; n < 26; ++n) {
                EXPECT_EQ(s.LessonTable[n].bPassed, 0) << "lesson " << n;
                EXPECT_EQ(s.LessonTable[n].iFailCount, 0) << "lesson " << n;
            }
            log.clear();
            fails.clear();
            lastPassed = 0;
        } else {
            EXPECT_EQ(s.iLastPassedLesson, lastPassed);
            EXPECT_EQ(s.bLastPassed, passed ? 1 : 0);
            EXPECT_EQ(s.LessonTable[f.lesson].bPassed, passed ? 1 : 0);
            EXPECT_EQ(s.LessonTable[f.lesson].iFailCount, fails[f.lesson]);
            // The logbook: one line per career flight, in order, dated by the career's day.
            ASSERT_EQ(s.iLogCount, static_cast<int>(log.size()));
            for (size_t k = 0; k < log.size(); ++k) {
                const CLogEntry& e = s.Logbook[k];
                EXPECT_EQ(e.iLessonNo, log[k]->lesson) << "line " << k;
                EXPECT_EQ(e.iScore, log[k]->aborted ? 0 : log[k]->score) << "line " << k;
                EXPECT_EQ(e.bPassed, Passed(*log[k]) ? 1 : 0) << "line " << k;
                EXPECT_EQ(e.iMonth, kToday.wMonth) << "line " << k;
                EXPECT_EQ(e.iDay, kToday.wDay) << "line " << k;
            }
        }
        for (const auto& [lesson, score] : best) EXPECT_EQ(s.LessonTable[lesson].iBestScore, score) << "lesson " << lesson;
        EXPECT_EQ(s.bGameCleared, cleared ? 1 : 0);
        EXPECT_EQ(std::u16string(s.wszPilotName), u"ACE");
        EXPECT_EQ(s.iPlayerSlot, run.pilotSlot);

        // The licences, each dated the day of the flight that earned it.
        const auto held = [&](int lesson) { return std::count(passedOrder.begin(), passedOrder.end(), lesson) > 0; };
        const struct {
            int flag, lesson, date;
        } kLicences[] = {{0, 10, 2}, {1, 15, 3}, {2, 24, 4}, {3, 24, 5}, {4, 25, 6}, {5, 15, 7}};
        for (const auto& l : kLicences) {
            EXPECT_EQ(s.bAchieved[l.flag], held(l.lesson) ? 1 : 0) << "licence flag " << l.flag;
            if (held(l.lesson)) EXPECT_TRUE(SameDay(s.RecordDates[l.date], kToday)) << "licence date " << l.date;
            else EXPECT_EQ(s.RecordDates[l.date].wYear, 0) << "licence date " << l.date;
        }
        // The aircraft the passes open.
        EXPECT_EQ(s.bPlaneOpen[0], 1);
        EXPECT_EQ(s.bPlaneOpen[1], std::any_of(passedOrder.begin(), passedOrder.end(), [](int n) { return n >= 11; }) ? 1 : 0);
        EXPECT_EQ(s.bPlaneOpen[2], held(16) ? 1 : 0);
        EXPECT_EQ(s.bPlaneOpen[3], held(10) ? 1 : 0);
        EXPECT_EQ(s.bPlaneOpen[4], held(15) ? 1 : 0);
        EXPECT_EQ(s.bPlaneOpen[5], held(25) ? 1 : 0);
        // Practice and free flight: the main menu opens both on each visit of a career not yet
        // cleared, and the player passes it before every lesson, so both are open from the first
        // save on, though the passes alone open free flight only after lesson 3 (their rule is
        // the career rules test's).
        EXPECT_EQ(s.bMenuOpen1, 1);
        EXPECT_EQ(s.bMenuOpen2, 1);
    }
    // Every career lesson was passed, in the career's order (the bonus lesson when 24 opened it).
    std::vector<int> order = kCareerOrder;
    if (!(best.count(24) && best[24] > 90)) order.pop_back();
    EXPECT_EQ(passedOrder, order);
    EXPECT_TRUE(cleared) << "the career never ended";
}

// The end state of the pilot file and the replay files after the whole game.
void CheckFiles(const WholeGame& run, const fs::path& programDir) {
    const fs::path save = programDir / "Media" / "SAVE";
    plat::SetProgramDir(programDir.string() + "/");
    struct Back {
        ~Back() { plat::SetProgramDir(""); }
    } back;
    const std::shared_ptr<CGameStat> slot = SlotOnDisk(run.pilotSlot);
    ASSERT_NE(slot, nullptr);
    const CGameStat& s = *slot;

    // Best scores: every flight that was not a replay may have raised one.
    std::map<int, int> best;
    int minutes = 0;
    bool perfect = true;
    for (const FlightSeen& f : run.flights) {
        if (f.playMode == 4) continue;
        minutes += f.minutes;
        if (f.playMode == 1 || f.playMode == 5) best[f.lesson] = std::max(best[f.lesson], f.aborted ? 0 : f.score);
    }
    for (const CareerStop& c : run.career)
        if (c.flight.lesson != 25 && (!Passed(c.flight) || c.flight.score < 100)) perfect = false;
    for (int n = 0; n < 26; ++n) EXPECT_EQ(s.LessonTable[n].iBestScore, best.count(n) ? best[n] : 0) << "lesson " << n;
    EXPECT_EQ(s.bGameCleared, 1);
    EXPECT_EQ(s.iLastPassedLesson, 0);
    EXPECT_EQ(s.iLogCount, 0) << "no career flight after the ending";
    EXPECT_EQ(s.iFreeFlightMin, 60);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(s.bLocationOpen[k], 1) << "airfield " << k;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(s.bTimeOpen[k], 1) << "time " << k;
    for (int k = 0; k < 7; ++k) EXPECT_EQ(s.bBgmOpen[k], 1) << "music " << k;
    // A perfect career opens every aircraft; otherwise the EX models stay shut (no key chord).
    for (int k = 6; k <= 11; ++k) EXPECT_EQ(s.bPlaneOpen[k], perfect ? 1 : 0) << "aircraft " << k;
    // The flight-time unlocks need an hour in group 1 at least.
    if (minutes < 60) {
        for (int k = 12; k <= 14; ++k) EXPECT_EQ(s.bPlaneOpen[k], perfect ? 1 : 0) << "aircraft " << k;
    }

    // Totals: the minutes the flights booked, split day and night, and what they flew.
    int day = 0, night = 0, total = 0;
    for (int g = 0; g < 4; ++g) {
        day += s.iDayMinutes[g];
        night += s.iNightMinutes[g];
        total += s.iTotalMinutes[g];
    }
    EXPECT_EQ(total, minutes);
    EXPECT_EQ(day + night, total);
    int byGroup[4] = {};
    for (const FlightSeen& f : run.flights)
        if (f.playMode != 4) byGroup[FlightTimeGroup(f.planeType)] += f.minutes;
    for (int g = 0; g < 4; ++g) EXPECT_EQ(s.iTotalMinutes[g], byGroup[g]) << "group " << g;
    int liftOffs = 0;
    for (const FlightSeen& f : run.flights)
        if (f.playMode != 4) liftOffs += f.liftOffs;
    EXPECT_EQ(s.iTotalTakeoffs, liftOffs) << "the take-offs counted are the lift-offs flown";
    EXPECT_EQ(s.iTotalCrashes, 0);

    // The progress file holds the same record as the slot.
    std::ifstream in(save / "SaveGame.sav", std::ios::binary);
    ASSERT_TRUE(in.good()) << "no SaveGame.sav";
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto progress = std::make_unique<CGameStat>();
    ASSERT_TRUE(progress->Deserialize(bytes.data(), bytes.size()));
    std::vector<uint8_t> a(CGameStat::kStoredSize), b(CGameStat::kStoredSize);
    progress->Serialize(a.data());
    s.Serialize(b.data());
    EXPECT_TRUE(std::equal(a.begin() + CGameStat::kSlotOffset, a.end(), b.begin() + CGameStat::kSlotOffset))
        << "the progress file and the pilot's slot differ";

    // One replay kept per flight of half a minute or more, numbered in order, each holding the
    // flight's settings.
    std::vector<const FlightSeen*> kept;
    for (const FlightSeen& f : run.flights)
        if (f.playMode != 4 && f.seconds >= 30) kept.push_back(&f);
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(save))
        if (e.path().filename().string().rfind("REPLAY", 0) == 0) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        char want[64];
        std::snprintf(want, sizeof want, "REPLAY%02d_%02zu_%s.sav", run.pilotSlot, i + 1, kPilotName);
        EXPECT_EQ(names[i], want);
        CFlightStat head;
        ASSERT_EQ(CReplayData::ReadHeader(names[i].c_str(), head), 1) << names[i];
        EXPECT_EQ(head.iLessonNo, kept[i]->lesson) << names[i];
        EXPECT_EQ(head.iPlaneType, kept[i]->planeType) << names[i];
        EXPECT_EQ(head.iPlayMode, kept[i]->playMode) << names[i];
        EXPECT_EQ(fs::file_size(save / names[i]), CReplayData::kFileSize);
    }
    // The replay watched was the first one: the first career flight.
    ASSERT_FALSE(run.flights.empty());
    const FlightSeen& watched = run.flights.back();
    EXPECT_EQ(watched.playMode, 4);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(watched.lesson, kept.front()->lesson);
    EXPECT_EQ(watched.planeType, kept.front()->planeType);
}

class CareerRun : public testing::Test {};

}  // namespace

TEST_F(CareerRun, TheWholeGameFromTheFirstFrameToTheReplayList) {
    if (kSanitized) GTEST_SKIP() << "the whole career takes too long in the sanitizer build; the short career runs there";
    ProgramFolder folder("whole");
    const WholeGame run = PlayWholeGame(folder.Dir(), Length::Whole);
    PrintRun(run, "whole game");
    ASSERT_TRUE(run.ok) << run.failure;
    ExpectWarningsOnlyForAbsentFiles(run, folder.Dir());

    // The first frames: boot, title, the new pilot, the tutorial, the main menu.
    ASSERT_GE(run.scenes.size(), 8u);
    const std::vector<int> start(run.scenes.begin(), run.scenes.begin() + 3);
    EXPECT_EQ(start, (std::vector<int>{SCENE_BOOT, SCENE_LOGO, SCENE_TITLE}));
    for (int id : std::initializer_list<int>{SCENE_PROLOGUE, SCENE_REGISTRATION, SCENE_TUTORIAL, SCENE_TUTORIAL_END,
                                             SCENE_LESSON_MENU, SCENE_BRIEFING, SCENE_LOADING_FLIGHT, OBJID_FLIGHT_SCENE,
                                             SCENE_DEBRIEFING, SCENE_LOGBOOK_PAGE, SCENE_SAVE, SCENE_LICENCE,
                                             SCENE_ALL_LESSONS_DONE, SCENE_ENDING, SCENE_CLOSING, SCENE_FREE_FLIGHT,
                                             SCENE_PRACTICE_MENU, 29})
        EXPECT_TRUE(Contains(run.scenes, id)) << "scene " << id << " never had the input";
    EXPECT_EQ(run.scenes.back(), SCENE_MAIN_MENU);

    // The flights after the career: free, practice (lesson 2, the practice list's second row)
    // and the replay.
    ASSERT_GE(run.flights.size(), 3u);
    const FlightSeen* tail = &run.flights[run.flights.size() - 3];
    EXPECT_EQ(tail[0].playMode, 2);
    EXPECT_EQ(tail[1].playMode, 5);
    EXPECT_EQ(tail[1].lesson, 2);
    EXPECT_EQ(tail[2].playMode, 4);

    CheckCareer(run);
    CheckFiles(run, folder.Dir());

    // Which lessons the hook ended instead of a student: none may be, apart from the lessons
    // still waiting for theirs.
    std::set<int> hooked;
    for (const FlightSeen& f : run.flights)
        if (f.hooked) hooked.insert(f.lesson);
    EXPECT_EQ(hooked, kLessonsWithoutStudent) << "a lesson was ended by the hook, or a listed lesson now has a student";
    for (const FlightSeen& f : run.flights)
        if (f.playMode == 1 || f.playMode == 5) {
            EXPECT_NE(f.student, f.hooked) << "lesson " << f.lesson;
        }
}

namespace {

// The registration time the pilot's record keeps (the wall clock's, to the millisecond): the
// bytes two runs may differ in, as offsets into the stored record.
std::vector<std::pair<size_t, size_t>> RegistrationTimeBytes() {
    namespace L = game_stat_layout;
    return {{L::stCreated, sizeof(SYSTEMTIME)}, {L::RecordDates, 2 * sizeof(SYSTEMTIME)}};
}

std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first differing byte of two files outside the masked ranges, or -1 when they agree.
long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                     const std::vector<std::pair<size_t, size_t>>& masked) {
    if (a.size() != b.size()) return static_cast<long>(std::min(a.size(), b.size()));
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        bool hidden = false;
        for (const auto& [at, n] : masked) hidden = hidden || (i >= at && i < at + n);
        if (!hidden) return static_cast<long>(i);
    }
    return -1;
}

// The stored record's field a byte offset falls in, for a difference that says what differs.
std::string RecordField(size_t at) {
    namespace L = game_stat_layout;
    static const std::vector<std::pair<size_t, const char*>> kFields = {
        {L::szMaker, "szMaker"}, {L::szTitle, "szTitle"}, {L::iHeaderNo1, "iHeaderNo1"}, {L::iHeaderNo2, "iHeaderNo2"},
        {L::szSaveDir, "szSaveDir"}, {L::wszSaveName, "wszSaveName"}, {L::stCreated, "stCreated"},
        {L::bGameCleared, "bGameCleared"}, {L::bBonusEarned, "bBonusEarned"}, {L::bMenuOpen1, "bMenuOpen1"},
        {L::bMenuOpen2, "bMenuOpen2"}, {L::iFreeFlightMin, "iFreeFlightMin"}, {L::bPlaneOpen, "bPlaneOpen"},
        {L::iSpare2AC, "iSpare2AC"}, {L::bLocationOpen, "bLocationOpen"}, {L::bBgmOpen, "bBgmOpen"},
        {L::bTimeOpen, "bTimeOpen"}, {L::bLastPassed, "bLastPassed"}, {L::iSpare2F4, "iSpare2F4"},
        {L::iControllerPreset, "iControllerPreset"}, {L::fVolume, "fVolume"}, {L::bVibration, "bVibration"},
        {L::bEffects, "bEffects"}, {L::LessonTable, "LessonTable"}, {L::iLogCount, "iLogCount"},
        {L::Logbook, "Logbook"}, {L::iPlayerSlot, "iPlayerSlot"}, {L::wszPilotName, "wszPilotName"},
        {L::padding1D22, "padding"}, {L::Profile, "Profile"}, {L::iLastPassedLesson, "iLastPassedLesson"},
        {L::iDayMinutes, "iDayMinutes"}, {L::iNightMinutes, "iNightMinutes"}, {L::iTotalMinutes, "iTotalMinutes"},
        {L::iTotalTakeoffs, "iTotalTakeoffs"}, {L::iTotalLandings, "iTotalLandings"},
        {L::iTotalCrashes, "iTotalCrashes"}, {L::bRecordSet, "bRecordSet"}, {L::RecordDates, "RecordDates"}};
    const char* name = "?";
    size_t start = 0;
    for (const auto& [off, n] : kFields)
        if (off <= at) {
            name = n;
            start = off;
        }
    return std::string(name) + " +" + std::to_string(at - start);
}

std::string ReplayField(long at) {
    if (at < 0) return "none";
    const size_t i = static_cast<size_t>(at);
    if (i < CReplayData::kFlightStatOffset) return "header +" + std::to_string(i);
    if (i < CReplayData::kLengthOffset) return "flight settings +" + std::to_string(i - CReplayData::kFlightStatOffset);
    if (i < CReplayData::kStreamOffset) return "length +" + std::to_string(i - CReplayData::kLengthOffset);
    return "recording byte " + std::to_string(i - CReplayData::kStreamOffset);
}

struct Child {
    pid_t pid = -1;
    int fd = -1;
};

// Plays the career through the first licence in a child process in the folder; the child
// reports on its pipe.
Child PlayInChild(const fs::path& dir) {
    Child c;
    int fds[2];
    if (pipe(fds) != 0) return c;
    std::fflush(nullptr);
    c.pid = fork();
    if (c.pid == 0) {
        close(fds[0]);
        alarm(280);  // before the test runner's own limit: no run outlives the test
        const WholeGame run = PlayWholeGame(dir, Length::FirstLicence);
        char head[512];
        std::snprintf(head, sizeof head, "%s %d %.3f %d ", run.ok ? "ok" : "failed", run.steps, run.seconds, run.pilotSlot);
        // Each flight as the player saw it (the loading screens take as many steps as their
        // loader takes in real time, the flights themselves do not).
        std::string text = head;
        for (const FlightSeen& f : run.flights)
            text += std::to_string(f.playMode) + ":" + std::to_string(f.lesson) + ":" + std::to_string(f.score) + ":" +
                    std::to_string(f.steps) + ":" + std::to_string(f.seconds) + " ";
        text += "| " + run.failure;
        for (size_t done = 0; done < text.size();) {
            const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    c.fd = fds[0];
    return c;
}

std::string Collect(Child& c, int* status) {
    std::string text;
    char buf[512];
    for (;;) {
        const ssize_t n = read(c.fd, buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    close(c.fd);
    waitpid(c.pid, status, 0);
    return text;
}

}  // namespace

// Two careers side by side, each to the first licence (every kind of career stop: the tutorial,
// passed lessons, a save, the licence), leave the same files: the game keeps nothing of the
// wall clock or of another process.
TEST_F(CareerRun, TwoCareersSideBySideThroughTheFirstLicenceLeaveTheSameFiles) {
    if (kSanitized) GTEST_SKIP() << "six lessons twice take too long in the sanitizer build; the short career runs there";
    ProgramFolder first("a"), second("b");
    const auto t0 = std::chrono::steady_clock::now();
    Child a = PlayInChild(first.Dir());
    Child b = PlayInChild(second.Dir());
    ASSERT_GT(a.pid, 0);
    ASSERT_GT(b.pid, 0);
    int statusA = 0, statusB = 0;
    const std::string reportA = Collect(a, &statusA);
    const std::string reportB = Collect(b, &statusB);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0) << "first run: " << reportA;
    ASSERT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0) << "second run: " << reportB;
    ASSERT_EQ(reportA.rfind("ok ", 0), 0u) << reportA;
    ASSERT_EQ(reportB.rfind("ok ", 0), 0u) << reportB;
    std::istringstream ra(reportA), rb(reportB);
    std::string word;
    int stepsA = 0, stepsB = 0, slot = 0, slotB = -1;
    double secsA = 0, secsB = 0;
    ra >> word >> stepsA >> secsA >> slot;
    rb >> word >> stepsB >> secsB >> slotB;
    EXPECT_EQ(slot, slotB);
    std::printf("[career run] side by side: %.1f s in all; %d steps in %.1f s (%.0f steps/s) and %d in %.1f s (%.0f steps/s)\n",
                secs, stepsA, secsA, stepsA / std::max(secsA, 1e-9), stepsB, secsB, stepsB / std::max(secsB, 1e-9));
    // The same flights, each as long and scored the same.
    std::string flightsA, flightsB;
    std::getline(ra, flightsA, '|');
    std::getline(rb, flightsB, '|');
    EXPECT_EQ(flightsA, flightsB);
    EXPECT_GE(std::count(flightsA.begin(), flightsA.end(), ':'), 4 * static_cast<long>(kLessonsToFirstLicence));

    // The pilot file: the slot's registration time may differ, nothing else.
    std::vector<std::pair<size_t, size_t>> slotMask;
    for (const auto& [at, n] : RegistrationTimeBytes())
        slotMask.push_back({CPlayerSave::kHeaderSize + CPlayerSave::kSlotSize * static_cast<size_t>(slot) + at -
                                CGameStat::kSlotOffset,
                            n});
    const std::vector<uint8_t> pa = ReadFile(first.Save() / "PlayerSave.SAV");
    ASSERT_EQ(pa.size(), CPlayerSave::kFileSize);
    const long pd = FirstDifference(pa, ReadFile(second.Save() / "PlayerSave.SAV"), slotMask);
    EXPECT_EQ(pd, -1) << "PlayerSave.SAV differs in "
                      << (pd < static_cast<long>(CPlayerSave::kHeaderSize)
                              ? std::string("the header")
                              : "slot " + std::to_string((pd - CPlayerSave::kHeaderSize) / CPlayerSave::kSlotSize) + ", " +
                                    RecordField((pd - CPlayerSave::kHeaderSize) % CPlayerSave::kSlotSize +
                                                CGameStat::kSlotOffset));
    const std::vector<uint8_t> ga = ReadFile(first.Save() / "SaveGame.sav");
    ASSERT_EQ(ga.size(), CGameStat::kStoredSize);
    const long gd = FirstDifference(ga, ReadFile(second.Save() / "SaveGame.sav"), RegistrationTimeBytes());
    EXPECT_EQ(gd, -1) << "SaveGame.sav differs in " << (gd < 0 ? std::string("none") : RecordField(static_cast<size_t>(gd)));
    // The same replay files, byte for byte.
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(first.Save())) names.push_back(e.path().filename().string());
    std::vector<std::string> namesB;
    for (const fs::directory_entry& e : fs::directory_iterator(second.Save())) namesB.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::sort(namesB.begin(), namesB.end());
    ASSERT_EQ(names, namesB);
    int replays = 0;
    for (const std::string& n : names) {
        if (n.rfind("REPLAY", 0) != 0) continue;
        ++replays;
        const long d = FirstDifference(ReadFile(first.Save() / n), ReadFile(second.Save() / n), {});
        EXPECT_EQ(d, -1) << n << " differs in " << ReplayField(d);
    }
    EXPECT_GE(replays, static_cast<int>(kLessonsToFirstLicence) - 1);
}

TEST_F(CareerRun, ANewPilotFliesTheFirstTwoLessonsAndSaves) {
    ProgramFolder folder("short");
    const WholeGame run = PlayWholeGame(folder.Dir(), Length::TwoLessons);
    PrintRun(run, "short career");
    ASSERT_TRUE(run.ok) << run.failure;
    ExpectWarningsOnlyForAbsentFiles(run, folder.Dir());
    ASSERT_EQ(run.career.size(), 2u);
    EXPECT_EQ(run.career[0].flight.lesson, 1);
    EXPECT_EQ(run.career[1].flight.lesson, 2);
    EXPECT_TRUE(run.career[1].flight.student) << "lesson 2 is flown by its student";
    EXPECT_FALSE(run.career[1].flight.hooked);
    EXPECT_TRUE(run.career[0].flight.student) << "lesson 1 is flown by its student";
    EXPECT_FALSE(run.career[0].flight.hooked);
    ASSERT_NE(run.career[1].slot, nullptr);
    const CGameStat& s = *run.career[1].slot;
    ASSERT_EQ(s.iLogCount, 2);
    for (int k = 0; k < 2; ++k) {
        const FlightSeen& f = run.career[static_cast<size_t>(k)].flight;
        EXPECT_EQ(s.Logbook[k].iLessonNo, f.lesson);
        EXPECT_EQ(s.Logbook[k].iScore, f.score);
        EXPECT_EQ(s.Logbook[k].bPassed, Passed(f) ? 1 : 0);
        EXPECT_EQ(s.Logbook[k].iMonth, kToday.wMonth);
        EXPECT_EQ(s.Logbook[k].iDay, kToday.wDay);
        EXPECT_EQ(s.LessonTable[f.lesson].iBestScore, f.score);
    }
    EXPECT_TRUE(Passed(run.career[1].flight)) << "lesson 2 scored " << run.career[1].flight.score;
    EXPECT_EQ(s.iLastPassedLesson, 2);
    // Free flight is open before lesson 3: the main menu's visits opened it.
    EXPECT_EQ(s.bMenuOpen1, 1);
    EXPECT_EQ(s.bMenuOpen2, 1);
    int total = 0;
    for (int m : s.iTotalMinutes) total += m;
    EXPECT_EQ(total, run.career[0].flight.minutes + run.career[1].flight.minutes);
    EXPECT_GE(s.iTotalTakeoffs, 1);
    EXPECT_EQ(run.scenes.back(), SCENE_MAIN_MENU);
}
