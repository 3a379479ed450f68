/*
 * Keeps the one progress record, g_GameStat, and moves it between memory and its fixed
 * kStoredSize-byte little-endian file. Init gives the values of a new game, and Serialize writes
 * every field at its game_stat_layout offset. Deserialize reads them into a heap copy that
 * replaces the record only when the reader and HasValidIndices accept it. NextCareerLesson holds
 * the career order of lessons, used both to pick the next lesson and to validate the stored last
 * one. SaveGame writes to a given path, SaveGameUpdate and SaveToSaveDir write to the save
 * folder's file, and LoadGame reads that file and then puts the caller's folder and name in the
 * record.
 */
#include "state/game_stat.h"

#include <cassert>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/debug.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "state/le_bytes.h"
#include "state/text_codec.h"

CGameStat g_GameStat;

namespace {

namespace L = game_stat_layout;

// Checks the offset table against these sizes and kStoredSize at compile time. The lesson table
// takes 26 rows of 24 bytes (624) and the logbook 250 entries of 24 bytes (6000).
static_assert(LayoutIsContiguous({{L::szMaker, 32}, {L::szTitle, 32}, {L::iHeaderNo1, 4}, {L::iHeaderNo2, 4},
                                  {L::szSaveDir, 260}, {L::wszSaveName, 256}, {L::stCreated, 16},
                                  {L::bGameCleared, 4}, {L::bBonusEarned, 4}, {L::bMenuOpen1, 4},
                                  {L::bMenuOpen2, 4}, {L::iFreeFlightMin, 4}, {L::bPlaneOpen, 60},
                                  {L::iSpare2AC, 4}, {L::bLocationOpen, 20}, {L::bBgmOpen, 28},
                                  {L::bTimeOpen, 16}, {L::bLastPassed, 4}, {L::iSpare2F4, 8},
                                  {L::iControllerPreset, 4}, {L::fVolume, 12}, {L::bVibration, 4},
                                  {L::bEffects, 4}, {L::LessonTable, 26 * 24}, {L::iLogCount, 4},
                                  {L::Logbook, 250 * 24}, {L::iPlayerSlot, 4}, {L::wszPilotName, 38},
                                  {L::padding1D22, 2}, {L::Profile, 36}, {L::iLastPassedLesson, 4},
                                  {L::iDayMinutes, 16}, {L::iNightMinutes, 16}, {L::iTotalMinutes, 16},
                                  {L::iTotalTakeoffs, 4}, {L::iTotalLandings, 4}, {L::iTotalCrashes, 4},
                                  {L::bRecordSet, 48}, {L::RecordDates, 192}},
                                 CGameStat::kStoredSize),
              "progress record layout");
// Keeps kHeaderSize at the start of szSaveDir and kSlotOffset at the start of stCreated, so those
// constants must move with the table.
static_assert(L::szSaveDir == CGameStat::kHeaderSize && L::stCreated == CGameStat::kSlotOffset,
              "header and slot boundaries");
// The licence flags are records 2 to 7 of bRecordSet.
static_assert(offsetof(CGameStat, bAchieved) == offsetof(CGameStat, bRecordSet) + 2 * sizeof(int),
              "licence flags overlay the record flags");

// Writes n ints as 32-bit little-endian words in order; GetInts reads them back the same way, and
// v must hold n elements.
void PutInts(CLeWriter& w, const int* v, size_t n) {
    for (size_t i = 0; i < n; ++i) w.I32(v[i]);
}

void GetInts(CLeReader& r, int* v, size_t n) {
    for (size_t i = 0; i < n; ++i) v[i] = r.I32();
}

// The name is appended to kSaveFolder with no separator added, so the folder constant must end
// with one.
std::string SaveGamePath() { return std::string(kSaveFolder) + kSaveGameName; }

}  // namespace

// True when the folder a game path names a file in exists (the file can then be created).
bool FolderOfExists(const std::string& gamePath) {
    // Either slash counts as a separator. A bare file name checks the current folder; otherwise
    // the folder is kept with its trailing separator, so "saves/a.sav" checks "saves/" and
    // "/a.sav" checks "/".
    size_t cut = gamePath.find_last_of("\\/");
    if (cut == std::string::npos) return plat::DirectoryExists(".");
    return plat::DirectoryExists(gamePath.substr(0, cut + 1));
}

// g_GameStat is built through here, so the record holds a new game's values before any load.
CGameStat::CGameStat() { Init(); }

void CGameStat::Init() {
    CopyNarrow(szMaker, sizeof szMaker, "VELK SYSTEM Co.,Ltd");
    CopyNarrow(szTitle, sizeof szTitle, "FLIGHT TORVANE for Xbox.");
    iHeaderNo1 = 0;
    iHeaderNo2 = 1;
    std::memset(szSaveDir, 0, sizeof szSaveDir);
    for (char16_t& c : wszSaveName) c = 0;
    bGameCleared = 0;
    bBonusEarned = 0;
    bMenuOpen1 = 0;
    bMenuOpen2 = 0;
    iFreeFlightMin = 10;
    // A new game opens only plane 0, airfield 0, music tracks 0 to 3 and time of day 1, which is
    // also CFlightStat's default iTimeOfDay.
    for (int i = 0; i < 15; ++i) bPlaneOpen[i] = i == 0 ? 1 : 0;
    iSpare2AC = 0;
    for (int i = 0; i < 5; ++i) bLocationOpen[i] = i == 0 ? 1 : 0;
    for (int i = 0; i < 7; ++i) bBgmOpen[i] = i <= 3 ? 1 : 0;
    for (int i = 0; i < 4; ++i) bTimeOpen[i] = i == 1 ? 1 : 0;
    iSpare2F4[0] = iSpare2F4[1] = 0;
    iControllerPreset = 0;
    for (float& v : fVolume) v = 1.0f;
    bVibration = 1;
    bEffects = 1;
    // Row 0 is course 3; rows 1 to 10 are course 0, plane 0, subjects 1 to 10; rows 11 to 15 are
    // course 1, plane 1, subjects 1 to 5; rows 16 to 24 are course 2, plane 2, subjects 1 to 9;
    // row 25 is course 2, plane 5, subject 10. Row 13, for example, is course 1, subject 3.
    for (int r = 0; r < 26; ++r) {
        CLessonRow& row = LessonTable[r];
        if (r == 0) {
            row.iCourse = 3; row.iPlaneType = 0; row.iSubjectNo = 0;
        } else if (r <= 10) {
            row.iCourse = 0; row.iPlaneType = 0; row.iSubjectNo = r;
        } else if (r <= 15) {
            row.iCourse = 1; row.iPlaneType = 1; row.iSubjectNo = r - 10;
        } else if (r <= 24) {
            row.iCourse = 2; row.iPlaneType = 2; row.iSubjectNo = r - 15;
        } else {
            row.iCourse = 2; row.iPlaneType = 5; row.iSubjectNo = 10;
        }
        row.iFailCount = 0;
        row.iBestScore = 0;
        row.bPassed = 0;
    }
    // Only the count is zeroed; the Logbook entries, stCreated, bLastPassed, iPlayerSlot, Profile
    // and RecordDates keep whatever they held.
    iLogCount = 0;
    for (char16_t& c : wszPilotName) c = 0;
    iLastPassedLesson = 0;
    for (int i = 0; i < 4; ++i) iDayMinutes[i] = iNightMinutes[i] = iTotalMinutes[i] = 0;
    iTotalTakeoffs = 0;
    iTotalLandings = 0;
    iTotalCrashes = 0;
    for (int& b : bRecordSet) b = 0;
}

// Counts only when the current flight is neither replay nor demo, and returns 1 for those, when
// nothing was counted; AddLanding and AddCrash follow the same rule.
int CGameStat::AddTakeoff() {
    int playback = g_GameEnv.FlightStat.IsPlayback();
    if (!playback) ++iTotalTakeoffs;
    return playback;
}

int CGameStat::AddLanding() {
    int playback = g_GameEnv.FlightStat.IsPlayback();
    if (!playback) ++iTotalLandings;
    return playback;
}

int CGameStat::AddCrash() {
    int playback = g_GameEnv.FlightStat.IsPlayback();
    if (!playback) ++iTotalCrashes;
    return playback;
}

// out must hold kStoredSize bytes. The 128 char16_t units of the save name fill 256 bytes, the 19
// of the pilot name fill 38 bytes followed by 2 zero bytes, and each SYSTEMTIME fills 16 bytes.
// The final assert runs only without NDEBUG.
void CGameStat::Serialize(uint8_t* out) const {
    CLeWriter w(out, kStoredSize);
    w.At(L::szMaker);           w.Bytes(szMaker, 32);
    w.At(L::szTitle);           w.Bytes(szTitle, 32);
    w.At(L::iHeaderNo1);        w.I32(iHeaderNo1);
    w.At(L::iHeaderNo2);        w.I32(iHeaderNo2);
    w.At(L::szSaveDir);         w.Bytes(szSaveDir, 260);
    w.At(L::wszSaveName);       w.Chars16(wszSaveName, 128);
    w.At(L::stCreated);         w.Time(stCreated);
    w.At(L::bGameCleared);      w.I32(bGameCleared);
    w.At(L::bBonusEarned);      w.I32(bBonusEarned);
    w.At(L::bMenuOpen1);        w.I32(bMenuOpen1);
    w.At(L::bMenuOpen2);        w.I32(bMenuOpen2);
    w.At(L::iFreeFlightMin);    w.I32(iFreeFlightMin);
    w.At(L::bPlaneOpen);        PutInts(w, bPlaneOpen, 15);
    w.At(L::iSpare2AC);         w.I32(iSpare2AC);
    w.At(L::bLocationOpen);     PutInts(w, bLocationOpen, 5);
    w.At(L::bBgmOpen);          PutInts(w, bBgmOpen, 7);
    w.At(L::bTimeOpen);         PutInts(w, bTimeOpen, 4);
    w.At(L::bLastPassed);       w.I32(bLastPassed);
    w.At(L::iSpare2F4);         PutInts(w, iSpare2F4, 2);
    w.At(L::iControllerPreset); w.I32(iControllerPreset);
    w.At(L::fVolume);           for (float v : fVolume) w.F32(v);
    w.At(L::bVibration);        w.I32(bVibration);
    w.At(L::bEffects);          w.I32(bEffects);
    w.At(L::LessonTable);
    for (const CLessonRow& row : LessonTable) {
        w.I32(row.iCourse); w.I32(row.iPlaneType); w.I32(row.iSubjectNo);
        w.I32(row.iFailCount); w.I32(row.iBestScore); w.I32(row.bPassed);
    }
    w.At(L::iLogCount);         w.I32(iLogCount);
    w.At(L::Logbook);
    for (const CLogEntry& e : Logbook) {
        w.I32(e.iReserved); w.I32(e.iMonth); w.I32(e.iDay);
        w.I32(e.iLessonNo); w.I32(e.iScore); w.I32(e.bPassed);
    }
    w.At(L::iPlayerSlot);       w.I32(iPlayerSlot);
    w.At(L::wszPilotName);      w.Chars16(wszPilotName, 19);
    w.At(L::padding1D22);       w.Zero(2);
    w.At(L::Profile);           PutInts(w, Profile, 9);
    w.At(L::iLastPassedLesson); w.I32(iLastPassedLesson);
    w.At(L::iDayMinutes);       PutInts(w, iDayMinutes, 4);
    w.At(L::iNightMinutes);     PutInts(w, iNightMinutes, 4);
    w.At(L::iTotalMinutes);     PutInts(w, iTotalMinutes, 4);
    w.At(L::iTotalTakeoffs);    w.I32(iTotalTakeoffs);
    w.At(L::iTotalLandings);    w.I32(iTotalLandings);
    w.At(L::iTotalCrashes);     w.I32(iTotalCrashes);
    w.At(L::bRecordSet);        PutInts(w, bRecordSet, 12);
    w.At(L::RecordDates);       for (const SYSTEMTIME& t : RecordDates) w.Time(t);
    w.At(kStoredSize);
    assert(w.Ok());
}

// Refuses a null pointer or any size but kStoredSize. The fields are read into a heap copy of the
// current record in stored order, with At re-placing the reader at the lesson table, the player
// slot and the record dates.
bool CGameStat::Deserialize(const uint8_t* in, size_t size) {
    if (in == nullptr || size != kStoredSize) return false;
    auto tmp = std::make_unique<CGameStat>(*this);
    CGameStat& s = *tmp;
    CLeReader r(in, size);
    r.Bytes(s.szMaker, 32);
    r.Bytes(s.szTitle, 32);
    s.iHeaderNo1 = r.I32();
    s.iHeaderNo2 = r.I32();
    r.Bytes(s.szSaveDir, 260);
    r.Chars16(s.wszSaveName, 128);
    r.Time(s.stCreated);
    s.bGameCleared = r.I32();
    s.bBonusEarned = r.I32();
    s.bMenuOpen1 = r.I32();
    s.bMenuOpen2 = r.I32();
    s.iFreeFlightMin = r.I32();
    GetInts(r, s.bPlaneOpen, 15);
    s.iSpare2AC = r.I32();
    GetInts(r, s.bLocationOpen, 5);
    GetInts(r, s.bBgmOpen, 7);
    GetInts(r, s.bTimeOpen, 4);
    s.bLastPassed = r.I32();
    GetInts(r, s.iSpare2F4, 2);
    s.iControllerPreset = r.I32();
    for (float& v : s.fVolume) v = r.F32();
    s.bVibration = r.I32();
    s.bEffects = r.I32();
    r.At(L::LessonTable);
    for (CLessonRow& row : s.LessonTable) {
        row.iCourse = r.I32(); row.iPlaneType = r.I32(); row.iSubjectNo = r.I32();
        row.iFailCount = r.I32(); row.iBestScore = r.I32(); row.bPassed = r.I32();
    }
    s.iLogCount = r.I32();
    for (CLogEntry& e : s.Logbook) {
        e.iReserved = r.I32(); e.iMonth = r.I32(); e.iDay = r.I32();
        e.iLessonNo = r.I32(); e.iScore = r.I32(); e.bPassed = r.I32();
    }
    r.At(L::iPlayerSlot);
    s.iPlayerSlot = r.I32();
    r.Chars16(s.wszPilotName, 19);
    r.Skip(2);
    GetInts(r, s.Profile, 9);
    s.iLastPassedLesson = r.I32();
    GetInts(r, s.iDayMinutes, 4);
    GetInts(r, s.iNightMinutes, 4);
    GetInts(r, s.iTotalMinutes, 4);
    s.iTotalTakeoffs = r.I32();
    s.iTotalLandings = r.I32();
    s.iTotalCrashes = r.I32();
    GetInts(r, s.bRecordSet, 12);
    r.At(L::RecordDates);
    for (SYSTEMTIME& t : s.RecordDates) r.Time(t);
    r.At(kStoredSize);
    // Either a reader failure or a value out of range leaves the record exactly as it was.
    if (!r.Ok() || !s.HasValidIndices()) return false;
    *this = s;
    return true;
}

// What the career reads from a record is checked here once, so that a damaged file is refused
// as a whole instead of briefing a lesson outside the career, ending a career on its first
// failure or never raising a best score.
bool CGameStat::HasValidIndices() const {
    if (iLogCount < 0 || iLogCount > kLogCapacity || iPlayerSlot < 0 || iPlayerSlot > 99) return false;
    // 0 means no lesson passed yet; any other value must be a career lesson, so 7, which the
    // career skips, is refused while 10 is accepted.
    if (iLastPassedLesson != 0 && IsCareerLessonNo(iLastPassedLesson) == 0) {
        DebugPrintf("**** CGameStat : ERROR !!  Bad last passed lesson %d.\n", iLastPassedLesson);
        return false;
    }
    // All 26 rows are checked, except their course and subject: fail counts must lie in 0..9 and
    // best scores in 0..100.
    for (int n = 0; n < 26; ++n) {
        const CLessonRow& row = LessonTable[n];
        if (row.iFailCount < 0 || row.iFailCount > 9 || row.iBestScore < 0 || row.iBestScore > 100) {
            DebugPrintf("**** CGameStat : ERROR !!  Bad lesson row %d.\n", n);
            return false;
        }
    }
    return true;
}

// The career runs 1 to 5, 10 to 13, 15 to 20, 24 and 25, skipping 6 to 9, 14 and 21 to 23; for
// example, 5 leads to 10 and 20 to 24. Lesson 25 and every number outside the career give 0.
int NextCareerLesson(int lastPassed) {
    switch (lastPassed) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    case 5: return 10;
    case 10: return 11;
    case 11: return 12;
    case 12: return 13;
    case 13: return 15;
    case 15: return 16;
    case 16: return 17;
    case 17: return 18;
    case 18: return 19;
    case 19: return 20;
    case 20: return 24;
    case 24: return 25;
    default: return 0;
    }
}

// 25 is named on its own because it has no successor, and 0 is excluded because
// NextCareerLesson(0) is 1; the set is exactly the 17 career lessons.
int IsCareerLessonNo(int lesson) {
    return lesson == 25 || (lesson != 0 && NextCareerLesson(lesson) != 0) ? 1 : 0;
}

// Returns 0 once lesson 25 has been passed, and also for a last passed lesson outside the career.
int CGameStat::GetNextLesson() const { return NextCareerLesson(iLastPassedLesson); }

// Serializes first, then needs a path whose folder exists. Only that missing-folder case is
// reported through NoteSaveFailure, while a failed write is just logged. Returns 1 on success, 0
// otherwise.
int CGameStat::SaveGame(const char* path) {
    DebugOutputString("**** CGameStat::SaveGame() : Started !!\n");
    std::vector<uint8_t> bytes(kStoredSize);
    Serialize(bytes.data());
    if (path == nullptr || !FolderOfExists(path)) {
        DebugPrintf("**** CGameStat::SaveGame() : ERROR !!  Create Failed. file = %s \n", path != nullptr ? path : "NONE");
        plat::NoteSaveFailure(plat::SaveFailure::NoFolder);
        return 0;
    }
    if (!plat::WriteFileAtomic(path, bytes.data(), bytes.size())) {
        DebugPrintf("**** CGameStat::SaveGame() : ERROR !!  Write Failed. file = %s \n", path);
        return 0;
    }
    DebugOutputString("**** CGameStat::SaveGame() : Completed !!\n");
    return 1;
}

namespace {
// Why "SaveGame.sav" was last refused, so that a refusal is told once for as long as it lasts.
std::string g_saveGameRefusal;
}  // namespace

// The folder kept in szSaveDir comes from the caller of LoadGame (the load screen passes a
// pilot's name read from "PlayerSave.SAV"), so it never names the file written here: the
// record always goes to the save folder. A missing file is written afresh: it holds the same
// record as the pilot's slot. Something there that is not a plain file (a folder, a FIFO, a
// device) is left alone.
int CGameStat::SaveGameUpdate() {
    DebugOutputString("**** CGameStat::SaveGameUpdate() : Started !!\n");
    const std::string path = SaveGamePath();
    std::string why;
    // A path that is neither a plain file nor missing refuses the save. The reason is logged only
    // when it differs from the last refusal, but NoteSaveFailure is called every time.
    const plat::PathKind kind = plat::KindOfPath(path, &why);
    if (kind == plat::PathKind::Other) {
        if (why != g_saveGameRefusal) {
            DebugPrintf("**** CGameStat::SaveGameUpdate() : ERROR !!  Refused (%s). file = %s \n", why.c_str(), path.c_str());
            g_saveGameRefusal = why;
        }
        plat::NoteSaveFailure(plat::SaveFailure::Other);
        return 0;
    }
    // Clearing the reason lets a refusal that comes back after a success be logged again.
    g_saveGameRefusal.clear();
    if (kind == plat::PathKind::Missing) {
        DebugPrintf("**** CGameStat::SaveGameUpdate() : %s is missing; written afresh.\n", path.c_str());
    }
    std::vector<uint8_t> bytes(kStoredSize);
    Serialize(bytes.data());
    if (!plat::WriteFileAtomic(path, bytes.data(), bytes.size())) {
        DebugPrintf("**** CGameStat::SaveGameUpdate() : ERROR !!  Write Failed. file = %s \n", path.c_str());
        return 0;
    }
    DebugOutputString("**** CGameStat::SaveGameUpdate() : Completed !!\n");
    return 1;
}

// Writes to the same file as SaveGameUpdate, but through SaveGame, so it checks that the folder
// exists instead of what kind of path is there.
int CGameStat::SaveToSaveDir() { return SaveGame(SaveGamePath().c_str()); }

// Reads the save folder's "SaveGame.sav": the folder given is kept in the record but is not
// made into a path, for the same reason as in SaveGameUpdate.
int CGameStat::LoadGame(const char16_t* saveName, const char* folder) {
    DebugOutputString("**** CGameStat::LoadGame() : Started !!\n");
    std::vector<uint8_t> bytes;
    std::string why;
    // The file must be exactly kStoredSize bytes. A missing file returns 0 without a log, and a
    // file of zeros counts as refused.
    plat::FileRead r = plat::ReadOutsideFile(SaveGamePath(), plat::ExactFileSize("progress file", kStoredSize), bytes, &why);
    if (r == plat::FileRead::Missing) return 0;
    if (r == plat::FileRead::Ok && IsZeroFilled(bytes.data(), bytes.size())) {
        r = plat::FileRead::Refused;
        why = kZeroFilledWhy;
    }
    if (r != plat::FileRead::Ok) {
        DebugPrintf("**** CGameStat::LoadGame() : ERROR !!  Refused (%s).\n", why.c_str());
        return 0;
    }
    // A refused record leaves the current one unchanged.
    if (!Deserialize(bytes.data(), bytes.size())) {
        DebugOutputString("**** CGameStat::LoadGame() : ERROR !!  Bad Data.\n");
        return 0;
    }
    // The folder and the name are the ones given, never the ones stored in the file.
    CopyNarrow(szSaveDir, sizeof szSaveDir, folder);
    // The name is cleared and at most 127 units are copied, so the last unit stays 0 as a
    // terminator; a null name leaves it empty.
    for (size_t i = 0; i < 128; ++i) wszSaveName[i] = 0;
    if (saveName != nullptr) {
        for (size_t i = 0; i < 127 && saveName[i] != 0; ++i) wszSaveName[i] = saveName[i];
    }
    DebugOutputString("**** CGameStat::LoadGame() : Completed !!\n");
    return 1;
}

// Removes nothing: it only logs start and end and reports success.
int CGameStat::RemoveGame(const char16_t*, const char*) {
    DebugOutputString("**** CGameStat::RemoveGame() : Started !!\n");
    DebugOutputString("**** CGameStat::RemoveGame() : Completed !!\n");
    return 1;
}
