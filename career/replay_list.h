// The replay list: the pilots that have replay files in the save folder, then the chosen pilot's
// replays, one row each with the recording date and what was flown. From there a replay is
// played back (through the flight loading screen, returning here) or deleted.
#pragma once
#include <memory>

#include "engine/sprite/sprite_anime.h"
#include "engine/sprite/text_widgets.h"
#include "menus/scene.h"
#include "state/replay_data.h"

class CPopupReplay;

constexpr int SCENE_REPLAY_LIST = 29;

// What a visible replay row shows, kept with the row so that scrolling by one row reads only
// the file of the row that comes into view.
struct CReplayLineCache {
    char16_t name[128];  // the file's UTF-16 name; empty: the row must read its file
    FILETIME created;
    int bLoadFailed;
    int bFreeFlight;
    int iPlaneType;
    int iCloudLevel;
    int iLessonNo;
};
extern CReplayLineCache g_ReplayLineCache[8];

// Empties every entry (the times are left).
void ClearReplayLineCache();
// The list's first row went down by one: entries move to the row below, entry 0 empties.
void ShiftReplayLineCacheDown();
// The list's first row went up by one: entries move to the row above, entry 7 empties.
void ShiftReplayLineCacheUp();

// The mark a replay row shows for a lesson (0 outside the career's marked lessons).
int ReplayMarkOfLesson(int lesson);
// The texel row of the aircraft name strip and the variant mark (w 0: none) of a plane type.
struct ReplayPlaneLook {
    int nameV;     // -1: leave the row as it was
    int markW, markU, markV;
};
ReplayPlaneLook ReplayPlaneLookOf(int planeType);
// The texel row of the weather strip by cloud level (-1: leave it), and of the course strip.
int ReplayWeatherRow(int cloudLevel);
int ReplayCourseRow(int lesson);
// A file time as a calendar date and time (no zone change).
SYSTEMTIME ReplayFileTimeToSystemTime(const FILETIME& ft);

// The parts of one replay row.
struct CReplayRow {
    CNumberDisplay month{2}, day{2}, hour{2}, minute{2};
    CSpriteItem slash, colon, kind, planeName, planeMark, weather, course, markPrefix;
    CNumberDisplay markDigit{1};
    CSpriteItem markSuffix, loadError;
};

class CObjScn0801 : public CObjScene {
public:
    static constexpr int kRows = 8;

    explicit CObjScn0801(void* pParam = nullptr);
    ~CObjScn0801() override;

    int Create() override;
    int GetInput(CCommandList* pList) override;
    int UpdateProc() override { return Update(); }
    int Render() override;

    int Update();
    int ScanReplayFiles();
    int IsListed(int slot, const CReplayListEntry& file) const;
    static int IsSameName(const CReplayListEntry& a, const CReplayListEntry& b);
    void _MakeReplayDataLine(int row);

    int m_iPilotCursor = 0, m_iPilotFirst = 0;
    int m_iPage = kRows;
    int m_iReplayCursor = 0, m_iReplayFirst = 0;
    int m_bDeleteBox = 0;
    int m_bGliding = 0;
    int m_iShownCount = 0;
    int m_iFileCount = 0;
    std::unique_ptr<CReplayListEntry[]> m_pFiles;
    int m_iPilotCount = 0;
    std::unique_ptr<CReplayListEntry[]> m_pPilots;
    int m_iReplayCount = 0;
    std::unique_ptr<CReplayListEntry[]> m_pReplays;

    // The fixed screen parts.
    CSpriteItem m_Background;
    CSpriteItem m_Dim[2];
    CSpriteItem m_BottomBar[5];
    enum { kDecideIcon, kDecideLabel, kCancelIcon, kCancelLabel, kDeleteIcon, kDeleteLabel };
    CSpriteItem m_Button[6];
    enum { kBoxShadow, kBoxBorder, kBoxFill, kBoxText, kBoxDecideIcon, kBoxDecideLabel, kBoxCancelIcon,
           kBoxCancelLabel, kBoxStrip };
    CSpriteItem m_Box[9];
    enum { kPilotTitle, kPilotTitle2, kCaption, kCaption2, kReplayTitle, kNoReplaysTitle };
    CSpriteItem m_Heading[6];
    CSpriteItem m_Frame[7];
    CSpriteItem m_TallFrame[4];
    CSpriteItem m_Separator[7];
    CSpriteItem m_UpArrow, m_DownArrow;
    CSpriteItem m_Cursor;
    CNumberDisplay* m_pPilotSlot[kRows] = {};
    CTextLine* m_pPilotName[kRows] = {};
    CNumberDisplay* m_pHeaderSlot = nullptr;
    CTextLine* m_pHeaderName = nullptr;
    CReplayRow m_Rows[kRows];
    CPopupReplay* m_pPopup = nullptr;

private:
    void FillPilotRows();
    void SetLevelVisibility();
    void UpdateArrows();
    void OpenReplayLevel();
    void PlaceDeleteBox();
    void HideReplayRow(int row);
    // Starts a glide of the cursor to its row; Glide moves it one step.
    void StartGlide();
    void Glide(int x, int cursor);
    int PilotLevel();
    int ReplayLevel();
    int StartPlayback();

    int m_iGlideY0[2] = {153, 153};
    int m_iGlideStep[2] = {0, 0};
};

void RegisterReplayList();
