// The player's progress record and its file "SaveGame.sav".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sys/sys_time.h"

// One row of the lesson table, indexed by lesson number 0..25.
struct CLessonRow {
    int iCourse;     // 0 lessons up to 10, 1 lessons 11-15, 2 lessons 16-25 (3 in row 0)
    int iPlaneType;  // aircraft type of the lesson
    int iSubjectNo;  // number within the course
    int iFailCount;
    int iBestScore;
    int bPassed;
};

// One logbook line.
struct CLogEntry {
    int iReserved;
    int iMonth;
    int iDay;
    int iLessonNo;
    int iScore;
    int bPassed;
};

// The progress record: 7800 bytes as stored (little-endian; see Serialize). The pilot slots of
// "PlayerSave.SAV" keep the same bytes from offset 588 on.
class CGameStat {
public:
    static constexpr size_t kStoredSize = 7800;
    static constexpr size_t kHeaderSize = 72;    // szMaker, szTitle and the two header numbers
    static constexpr size_t kSlotOffset = 588;   // first byte kept in a pilot slot
    static constexpr int kLogCapacity = 250;

    char szMaker[32] = {};
    char szTitle[32] = {};
    int iHeaderNo1 = 0;
    int iHeaderNo2 = 0;
    char szSaveDir[260] = {};
    char16_t wszSaveName[128] = {};
    SYSTEMTIME stCreated = {};     // registration time; a non-zero year marks a used pilot slot
    int bGameCleared = 0;
    int bBonusEarned = 0;          // lesson 24 passed with a score above 90
    int bMenuOpen1 = 0;
    int bMenuOpen2 = 0;
    int iFreeFlightMin = 0;
    int bPlaneOpen[15] = {};
    int iSpare2AC = 0;
    int bLocationOpen[5] = {};
    int bBgmOpen[7] = {};          // free-flight music choices
    int bTimeOpen[4] = {};
    int bLastPassed = 0;           // the last lesson flight passed
    int iSpare2F4[2] = {};
    int iControllerPreset = 0;     // 0..4
    float fVolume[3] = {};         // music, sound effects, voice
    int bVibration = 0;
    int bEffects = 0;
    CLessonRow LessonTable[26] = {};
    int iLogCount = 0;             // 0..250
    CLogEntry Logbook[kLogCapacity] = {};
    int iPlayerSlot = 0;           // 0..99
    char16_t wszPilotName[19] = {};
    int Profile[9] = {};           // plate, sex, birth year, month, day, height, tenths, weight, tenths
    int iLastPassedLesson = 0;
    int iDayMinutes[4] = {};
    int iNightMinutes[4] = {};
    int iTotalMinutes[4] = {};
    int iTotalTakeoffs = 0;
    int iTotalLandings = 0;
    int iTotalCrashes = 0;
    // Whether each of the twelve dated records has been written. Records 2 to 7 go with the
    // six licence and rating flags, which the career reads as bAchieved[0..5].
    union {
        int bRecordSet[12] = {};
        struct {
            int bRecordRegistered[2];
            int bAchieved[6];
            int bRecordSpare[4];
        };
    };
    SYSTEMTIME RecordDates[12] = {};

    CGameStat();

    // Defaults of a new pilot; stCreated, bLastPassed, the logbook lines, iPlayerSlot, Profile
    // and RecordDates keep their content.
    void Init();

    // Count a take-off, landing or crash unless the current flight is a playback; each returns
    // whether it is one.
    int AddTakeoff();
    int AddLanding();
    int AddCrash();

    // Writes the record to a game path. 1 or 0; the old file survives any failure.
    int SaveGame(const char* path);
    // Rewrites "SaveGame.sav" in the save folder, or writes it afresh when it is missing. One
    // that is not a plain file is left alone: 0, and its reason logged once while it lasts.
    int SaveGameUpdate();
    // Writes "SaveGame.sav" into the save folder, creating it.
    int SaveToSaveDir();
    // Keeps the name and folder given and reads the record from the save folder's
    // "SaveGame.sav". A file of the wrong size, zero-filled or with bad values is refused: 0,
    // nothing changes.
    int LoadGame(const char16_t* saveName, const char* folder);
    // Only logs (the pilot's slot is cleared elsewhere).
    int RemoveGame(const char16_t* saveName = nullptr, const char* name = nullptr);

    // The stored form, exactly kStoredSize bytes.
    void Serialize(uint8_t* out) const;
    // Reads the stored form into this record when it is consistent (see HasValidIndices of the
    // stored values); false and nothing changed otherwise.
    bool Deserialize(const uint8_t* in, size_t size);
    bool HasValidIndices() const;

    // The career lesson that follows the last one passed; 0 when the career has none.
    int GetNextLesson() const;
};

// The career order: the lesson after a passed one (0 before the first); 0 for the last lesson
// and for any number outside the career.
int NextCareerLesson(int lastPassed);
// Whether the number is a lesson of the career (1-5, 10-13, 15-20, 24, 25).
int IsCareerLessonNo(int lesson);

// Stored offsets of the progress record.
namespace game_stat_layout {
constexpr size_t szMaker = 0x0000, szTitle = 0x0020, iHeaderNo1 = 0x0040, iHeaderNo2 = 0x0044;
constexpr size_t szSaveDir = 0x0048, wszSaveName = 0x014C, stCreated = 0x024C, bGameCleared = 0x025C;
constexpr size_t bBonusEarned = 0x0260, bMenuOpen1 = 0x0264, bMenuOpen2 = 0x0268, iFreeFlightMin = 0x026C;
constexpr size_t bPlaneOpen = 0x0270, iSpare2AC = 0x02AC, bLocationOpen = 0x02B0, bBgmOpen = 0x02C4;
constexpr size_t bTimeOpen = 0x02E0, bLastPassed = 0x02F0, iSpare2F4 = 0x02F4, iControllerPreset = 0x02FC;
constexpr size_t fVolume = 0x0300, bVibration = 0x030C, bEffects = 0x0310, LessonTable = 0x0314;
constexpr size_t iLogCount = 0x0584, Logbook = 0x0588, iPlayerSlot = 0x1CF8, wszPilotName = 0x1CFC;
constexpr size_t padding1D22 = 0x1D22, Profile = 0x1D24, iLastPassedLesson = 0x1D48, iDayMinutes = 0x1D4C;
constexpr size_t iNightMinutes = 0x1D5C, iTotalMinutes = 0x1D6C, iTotalTakeoffs = 0x1D7C;
constexpr size_t iTotalLandings = 0x1D80, iTotalCrashes = 0x1D84, bRecordSet = 0x1D88, RecordDates = 0x1DB8;
}  // namespace game_stat_layout

extern CGameStat g_GameStat;

// The save folder, below the program folder, and the progress file in it.
inline constexpr const char* kSaveFolder = "Media\\SAVE\\";
inline constexpr const char* kSaveGameName = "SaveGame.sav";

// True when the folder of a game path exists (a file can be created there).
bool FolderOfExists(const std::string& gamePath);
