/*
 * Runs the replay list scene, a two-level menu. The first level lists the pilots with replay files
 * in the replay folder; the second lists the chosen pilot's replays, which can then be played back
 * or deleted. ScanReplayFiles builds one array of every file and one with a single entry per pilot
 * name and slot. OpenReplayLevel fills a third array with the chosen pilot's files, and
 * FillPilotRows and _MakeReplayDataLine turn these arrays into the visible rows. Update steps a
 * state number through fading, input, loading and an error popup; a state above 20 means the
 * replay level to Render, UpdateArrows and the glide. Create must run before Update or Render,
 * because it allocates the row displays they dereference.
 */
#include "career/replay_list.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/input/input_man.h"
#include "engine/obj/command_list.h"
#include "engine/obj/factory.h"
#include "engine/util/debug.h"
#include "menus/flight_start.h"
#include "menus/popup_windows.h"
#include "platform/input/dik.h"
#include "platform/sys/files.h"
#include "state/game_env.h"
#include "state/text_codec.h"

// One cached header per visible row position, indexed by row rather than by file; an empty name
// marks the slot as unread.
CReplayLineCache g_ReplayLineCache[8];

namespace {

constexpr const char* kAtlas = "08-01.dds";
constexpr const char* kWall = "wall01.dds";
// The cursor's x differs by level. Rows start at y 153 and lie 27 pixels apart, so the cursor on
// row 3 sits at y 234.
constexpr int kCursorXPilot = 93;
constexpr int kCursorXReplay = 69;
constexpr int kRowTop = 153;
constexpr int kRowPitch = 27;

// Atlas sprite of the 640 x 480 screen.
void Atlas(CSpriteItem& s, int x, int y, int w, int h, int u, int v, int alpha, int visible) {
    SetupMenuSprite(s, kAtlas, 512, 512, x, y, w, h, u, v, alpha, visible);
}
// Atlas sprite stretched from a texel range.
void Stretch(CSpriteItem& s, int x, int y, int w, int h, int u0, int v0, int u1, int v1, int alpha) {
    SetupMenuSprite(s, kAtlas, 512, 512, x, y, w, h, u0, v0, alpha, 1);
    s.SetUVRect(u0, v0, u1, v1);
}
// An untextured rectangle.
void Plain(CSpriteItem& s, int x, int y, int w, int h, int r, int g, int b, int a) {
    // A fully opaque colour gets alpha flag 0 and any translucent one gets flag 1, as the dim
    // layers at 127 do.
    SetupMenuSprite(s, nullptr, 512, 512, x, y, w, h, 0, 0, a < 255 ? 1 : 0, 1);
    s.SetColor(r, g, b, a);
}

void ShowDigits(CNumberDisplay& d, int visible) {
    // Displays and text lines are shown and hidden glyph by glyph, over their current digit or
    // character count.
    for (int i = 0; i < d.m_iDigits; ++i) d.m_Digits[i].SetVisible(visible);
}
void ShowLine(CTextLine& t, int visible) {
    for (int i = 0; i < t.m_iCount; ++i) t.m_Glyphs[i].SetVisible(visible);
}
void DrawLine(CTextLine& t) {
    for (int i = 0; i < t.m_iCount; ++i) t.m_Glyphs[i].Render();
}

// The pilot part of a listed name (from the thirteenth character on, extension included).
std::string PilotPart(const CReplayListEntry& e) { return std::string(e.szFileName + std::min<size_t>(12, std::strlen(e.szFileName))); }

// The pilot part without its ".sav", as UTF-16 for a text line.
void PilotName(const CReplayListEntry& e, char16_t (&out)[CTextLine::kMaxChars + 1]) {
    std::string part = PilotPart(e);
    // Drops the last four characters; a part shorter than four becomes empty instead of wrapping
    // the size.
    part.resize(part.size() >= 4 ? part.size() - 4 : 0);
    Utf8ToUtf16(part.c_str(), part.size(), out, CTextLine::kMaxChars + 1);
}

// Only the replay store's names with a pilot part: "REPLAY", two digits, "_", two digits, "_",
// at least one character, ".sav".
bool IsListedName(const std::string& n) { return CReplayData::IsReplayName(n.c_str()) && n.size() > 16; }

}  // namespace

// ---- line cache and the row tables ----

void ClearReplayLineCache() {
    // Blanks every cached name and zeroes its fields, so the next fill reads each row's header
    // again.
    for (CReplayLineCache& c : g_ReplayLineCache) {
        c.name[0] = 0;
        c.bLoadFailed = c.bFreeFlight = c.iPlaneType = c.iCloudLevel = c.iLessonNo = 0;
    }
}

void ShiftReplayLineCacheDown() {
    // On a scroll up, each cached row moves one place down and the top row becomes unread; the
    // last entry's old contents are dropped.
    for (int i = 7; i >= 1; --i) g_ReplayLineCache[i] = g_ReplayLineCache[i - 1];
    g_ReplayLineCache[0].name[0] = 0;
}

void ShiftReplayLineCacheUp() {
    // This mirrors the shift down: on a scroll down each entry moves up one place and the last one
    // becomes unread.
    for (int i = 0; i < 7; ++i) g_ReplayLineCache[i] = g_ReplayLineCache[i + 1];
    g_ReplayLineCache[7].name[0] = 0;
}

// Gives the digit shown in a lesson row's mark. Lessons 1 to 5 give themselves and 10 gives 6;
// pairs such as 11 and 16 share a digit. Any lesson not listed, for example 14, gives 0.
int ReplayMarkOfLesson(int lesson) {
    switch (lesson) {
        case 1: case 2: case 3: case 4: case 5: return lesson;
        case 10: return 6;
        case 11: case 16: return 1;
        case 12: case 17: return 2;
        case 13: case 18: return 3;
        case 15: case 19: return 4;
        case 20: return 5;
        case 24: return 6;
        case 25: return 7;
        default: return 0;
    }
}

ReplayPlaneLook ReplayPlaneLookOf(int t) {
    // Types 6 to 9 repeat the first value of types 0 to 3 (type 7 gives 117, as type 1 does) and
    // differ in the other three. A type outside 0 to 14 returns -1 first, and the caller then
    // keeps the name cell it had.
    if (t >= 0 && t <= 5) return {98 + 19 * t, 0, 0, 0};
    if (t >= 6 && t <= 9) return {98 + 19 * (t - 6), 23, 98, 227};
    switch (t) {
        case 10: return {174, 23, 98, 227};
        case 11: return {193, 23, 98, 227};
        case 12: return {174, 35, 37, 227};
        case 13: return {174, 35, 1, 227};
        case 14: return {136, 23, 73, 227};
        default: return {-1, 0, 0, 0};
    }
}

// Maps a cloud level to the v of its weather label in five rows 19 apart. Levels 4 to 7, for
// example, share 136; any other value gives -1, and the caller keeps the label's cell.
int ReplayWeatherRow(int c) {
    if (c == 0) return 98;
    if (c >= 1 && c <= 3) return 117;
    if (c >= 4 && c <= 7) return 136;
    if (c >= 8 && c <= 10) return 155;
    if (c == 11) return 174;
    return -1;
}

// Any lesson outside 1 to 15, including the 0 stored for a failed header, takes the third strip at
// v 43.
int ReplayCourseRow(int lesson) {
    if (lesson >= 1 && lesson <= 10) return 1;
    if (lesson >= 11 && lesson <= 15) return 22;
    return 43;
}

SYSTEMTIME ReplayFileTimeToSystemTime(const FILETIME& ft) {
    // FILETIME ticks count 100 ns since 1601-01-01. Dividing by 10000 gives milliseconds, and
    // 86400000 of those make one day.
    const uint64_t ticks = plat::FileTimeTicks(ft);
    const uint64_t ms = ticks / 10000;
    int64_t days = static_cast<int64_t>(ms / 86400000);
    const uint64_t inDay = ms % 86400000;
    SYSTEMTIME st{};
    st.wHour = static_cast<uint16_t>(inDay / 3600000);
    st.wMinute = static_cast<uint16_t>(inDay / 60000 % 60);
    st.wSecond = static_cast<uint16_t>(inDay / 1000 % 60);
    st.wMilliseconds = static_cast<uint16_t>(inDay % 1000);
    // Worked example: one day of ticks gives days 1, so day of week (1+1)%7 = 2, a Tuesday with
    // Sunday as 0.
    st.wDayOfWeek = static_cast<uint16_t>((days + 1) % 7);  // 1 January 1601 was a Monday
    // Days since 1601-01-01 to a civil date (proleptic Gregorian, eras of 400 years).
    const int64_t era = days / 146097;
    // An era of 400 years holds 146097 days. The three corrections remove the leap days before the
    // division by 365: doe 365 gives yoe 1 and doy 0, which is 1602-01-01.
    const int64_t doe = days % 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t year = 1601 + era * 400 + yoe;
    static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int month = 0;
    // Subtracts whole month lengths, with February one day longer in a leap year. In 1604, doy 59
    // minus 31 leaves 28, which is under 29, so the date is February 29.
    while (month < 12) {
        const int len = kMonthDays[month] + (month == 1 && leap ? 1 : 0);
        if (doy < len) break;
        doy -= len;
        ++month;
    }
    st.wYear = static_cast<uint16_t>(year);
    st.wMonth = static_cast<uint16_t>(month + 1);
    st.wDay = static_cast<uint16_t>(doy + 1);
    return st;
}

// ---- the scene ----

CObjScn0801::CObjScn0801(void*) { ClearReplayLineCache(); }

CObjScn0801::~CObjScn0801() {
    UnloadMenuTexture(kAtlas);
    // Deleting a null pointer does nothing, so this holds even for rows Create never allocated.
    for (int k = 0; k < kRows; ++k) {
        delete m_pPilotSlot[k];
        delete m_pPilotName[k];
        m_pPilotSlot[k] = nullptr;
        m_pPilotName[k] = nullptr;
    }
    delete m_pHeaderSlot;
    delete m_pHeaderName;
    delete m_pPopup;
    m_pHeaderSlot = nullptr;
    m_pHeaderName = nullptr;
    m_pPopup = nullptr;
}

int CObjScn0801::GetInput(CCommandList* pList) {
    // The base GetInput is handed an emptied list.
    if (pList != nullptr) pList->Clear();
    return CObjScene::GetInput(pList);
}

int CObjScn0801::Create() {
    DebugOutputString("*** CObjScn0801::Create() : Started. \n");
    CObjScene::Create();
    g_CurrentSceneId = SCENE_REPLAY_LIST;
    for (const char* t : {kWall, kAtlas, "word.dds", "09-00.dds"}) LoadMenuTexture(t);

    // The UV rect spans 640 x 480 texels from (5,4), one texel per screen pixel.
    SetupMenuSprite(m_Background, kWall, 128, 128, 0, 0, 640, 480, 5, 4, 0, 1);
    m_Background.SetUVRect(5, 4, 5 + 640, 4 + 480);
    // The two dim layers start full-screen; PlaceDeleteBox reshapes them around the cursor row.
    for (CSpriteItem& d : m_Dim) Plain(d, 0, 0, 640, 480, 0, 0, 0, 127);

    Stretch(m_BottomBar[0], 59, 399, 2, 34, 248, 50, 250, 84, 0);
    Stretch(m_BottomBar[1], 579, 399, 2, 34, 248, 50, 250, 84, 0);
    Stretch(m_BottomBar[2], 59, 399, 522, 2, 248, 50, 255, 51, 0);
    Stretch(m_BottomBar[3], 59, 431, 522, 2, 248, 50, 255, 51, 0);
    Stretch(m_BottomBar[4], 61, 401, 518, 30, 251, 53, 252, 80, 1);

    Atlas(m_Button[kDecideIcon], 60, 398, 42, 34, 1, 377, 1, 1);
    Atlas(m_Button[kDecideLabel], 102, 399, 88, 34, 43, 377, 1, 1);
    Atlas(m_Button[kCancelIcon], 190, 398, 42, 34, 131, 377, 1, 1);
    Atlas(m_Button[kCancelLabel], 232, 399, 88, 34, 173, 377, 1, 1);
    // Delete starts hidden; only OpenReplayLevel shows it, and state 0 hides it again.
    Atlas(m_Button[kDeleteIcon], 320, 398, 42, 34, 131, 412, 1, 0);
    Atlas(m_Button[kDeleteLabel], 362, 399, 88, 34, 173, 412, 1, 0);

    // The box parts are made at the origin, and PlaceDeleteBox moves them to the cursor's row each
    // time the box opens.
    Stretch(m_Box[kBoxShadow], 0, 0, 320, 70, 268, 505, 269, 506, 0);
    Stretch(m_Box[kBoxBorder], 0, 0, 320, 70, 260, 497, 261, 498, 0);
    Stretch(m_Box[kBoxFill], 0, 0, 316, 66, 252, 489, 253, 490, 0);
    Atlas(m_Box[kBoxText], 0, 0, 245, 24, 1, 483, 1, 1);
    Atlas(m_Box[kBoxDecideIcon], 0, 0, 42, 34, 1, 377, 1, 1);
    Atlas(m_Box[kBoxDecideLabel], 0, 0, 88, 34, 173, 412, 1, 1);
    Atlas(m_Box[kBoxCancelIcon], 0, 0, 42, 34, 131, 377, 1, 1);
    Atlas(m_Box[kBoxCancelLabel], 0, 0, 88, 34, 173, 447, 1, 1);
    Atlas(m_Box[kBoxStrip], 0, 0, 342, 24, 137, 231, 0, 1);
    m_Box[kBoxDecideLabel].SetColor(1, 1, 1, 255);
    m_Box[kBoxCancelLabel].SetColor(1, 1, 1, 255);

    Atlas(m_Heading[kPilotTitle], 90, 74, 242, 23, 1, 257, 1, 1);
    Atlas(m_Heading[kPilotTitle2], 332, 74, 150, 23, 1, 1, 1, 1);
    Atlas(m_Heading[kCaption], 90, 104, 263, 23, 1, 281, 1, 1);
    Atlas(m_Heading[kCaption2], 353, 104, 185, 23, 1, 25, 1, 1);
    // The replay and no-replays titles start hidden; SetLevelVisibility and OpenReplayLevel choose
    // which heading shows.
    Atlas(m_Heading[kReplayTitle], 90, 74, 305, 23, 1, 305, 1, 0);
    Atlas(m_Heading[kNoReplaysTitle], 90, 74, 228, 23, 1, 329, 1, 0);

    // The frames are plain colour: light edges, a pale panel the dark row texts stand on, gold
    // rules under the captions and above the bottom of the list.
    Plain(m_Frame[0], 83, 132, 2, 264, 70, 90, 130, 255);
    Plain(m_Frame[1], 555, 132, 2, 264, 70, 90, 130, 255);
    Plain(m_Frame[2], 83, 132, 474, 2, 70, 90, 130, 255);
    Plain(m_Frame[3], 83, 394, 474, 2, 70, 90, 130, 255);
    Plain(m_Frame[4], 85, 134, 470, 260, 226, 232, 242, 255);
    Plain(m_Frame[5], 84, 153, 472, 4, 255, 206, 90, 255);
    Plain(m_Frame[6], 84, 371, 472, 4, 255, 206, 90, 255);
    // At the replay level the tall frame is drawn first and the list frame over it, around the
    // header line at y 105.
    Plain(m_TallFrame[0], 83, 101, 2, 295, 70, 90, 130, 255);
    Plain(m_TallFrame[1], 555, 101, 2, 295, 70, 90, 130, 255);
    Plain(m_TallFrame[2], 83, 101, 474, 4, 255, 206, 90, 255);
    Plain(m_TallFrame[3], 85, 105, 470, 289, 226, 232, 242, 255);
    // The separators lie 27 pixels apart, between the rows, starting at y 182.
    for (int k = 0; k < 7; ++k) Plain(m_Separator[k], 84, 182 + 27 * k, 472, 2, 150, 165, 195, 255);

    Atlas(m_UpArrow, 536, 135, 17, 16, 211, 50, 1, 0);
    Atlas(m_DownArrow, 536, 376, 17, 16, 228, 50, 1, 0);
    Atlas(m_Cursor, kCursorXPilot, kRowTop, 18, 33, 0, 98, 1, 1);

    for (int k = 0; k < kRows; ++k) {
        // Pilot row k's name is at y 157 + 27k; its slot digits sit 4 pixels lower and keep
        // leading zeros.
        const int y = 157 + kRowPitch * k;
        m_pPilotSlot[k] = new CNumberDisplay(4);
        m_pPilotSlot[k]->m_bBlankZeros = 0;
        m_pPilotSlot[k]->SetPos(118, y + 4);
        m_pPilotName[k] = new CTextLine(18);
        m_pPilotName[k]->SetColor(1, 1, 1, 255);
        m_pPilotName[k]->SetPos(170, y);
    }
    m_pHeaderSlot = new CNumberDisplay(4);
    m_pHeaderSlot->m_bBlankZeros = 0;
    m_pHeaderSlot->SetPos(118, 109);
    m_pHeaderName = new CTextLine(18);
    m_pHeaderName->SetColor(1, 1, 1, 255);
    m_pHeaderName->SetPos(170, 105);

    for (int a = 0; a < kRows; ++a) {
        CReplayRow& r = m_Rows[a];
        // Replay rows sit three pixels lower than pilot rows, at y 160 + 27a.
        const int y = 160 + kRowPitch * a;
        for (CNumberDisplay* d : {&r.month, &r.day, &r.hour, &r.minute, &r.markDigit}) d->m_bBlankZeros = 0;
        r.month.SetPos(91, y);
        Atlas(r.slash, 115, y - 2, 12, 23, 44, 98, 0, 1);
        r.day.SetPos(128, y);
        r.hour.SetPos(159, y);
        Atlas(r.colon, 186, y + 6, 4, 14, 127, 242, 0, 1);
        r.minute.SetPos(195, y);
        Atlas(r.kind, 225, y - 1, 44, 21, 2, 199, 1, 1);
        Atlas(r.planeName, 276, y + 1, 140, 19, 116, 98, 0, 0);
        Atlas(r.planeMark, 417, y + 2, 23, 17, 98, 227, 1, 0);
        Atlas(r.weather, 463, y + 1, 60, 19, 56, 98, 0, 0);
        Atlas(r.course, 276, y + 1, 100, 20, 260, 1, 0, 0);
        Atlas(r.markPrefix, 396, y + 1, 20, 20, 260, 64, 0, 0);
        r.markDigit.SetPos(419, y + 1);
        ShowDigits(r.markDigit, 0);
        Atlas(r.markSuffix, 432, y + 1, 40, 20, 281, 64, 0, 0);
        // The load-error strip covers the plane and course columns and is shown only for a row
        // whose header could not be read.
        Atlas(r.loadError, 276, y + 1, 217, 20, 272, 458, 1, 0);
    }

    // If allocation fails the scene runs without a popup; every later use checks for null.
    m_pPopup = new (std::nothrow) CPopupReplay;
    if (m_pPopup != nullptr) {
        m_pPopup->bVisible = 0;
        m_pPopup->Create();
    }
    DebugOutputString("*** CObjScn0801::Create() : Completed. \n");
    return 1;
}

int CObjScn0801::IsSameName(const CReplayListEntry& a, const CReplayListEntry& b) {
    // Names match from the thirteenth character on, whatever digits come before.
    // "REPLAY03_01_ace.sav" matches "REPLAY05_07_ace.sav", so callers also compare the slot.
    return PilotPart(a) == PilotPart(b) ? 1 : 0;
}

int CObjScn0801::IsListed(int slot, const CReplayListEntry& file) const {
    // A linear search over the pilots found so far.
    for (int i = 0; i < m_iPilotCount; ++i)
        if (m_pPilots[i].iSlot == slot && IsSameName(m_pPilots[i], file)) return 1;
    return 0;
}

int CObjScn0801::ScanReplayFiles() {
    std::vector<std::string> names;
    for (const std::string& n : plat::ListFiles(kReplayFolder))
        if (IsListedName(n)) names.push_back(n);
    // The counts and arrays are reset before the early return, so an empty folder leaves null
    // arrays with counts of zero.
    m_iFileCount = 0;
    m_iPilotCount = 0;
    m_iReplayCount = 0;
    m_pFiles.reset();
    m_pPilots.reset();
    m_pReplays.reset();
    if (names.empty()) return 0;
    const size_t count = names.size();
    // Every array is sized to the number of listed names, since at most each file becomes one
    // pilot or one replay.
    m_pFiles.reset(new CReplayListEntry[count]());
    m_pPilots.reset(new CReplayListEntry[count]());
    m_pReplays.reset(new CReplayListEntry[count]());
    for (const std::string& n : names) {
        CReplayListEntry& e = m_pFiles[static_cast<size_t>(m_iFileCount)];
        // The times are read here rather than through the replay store, which keeps the name of
        // the file it last looked at: listing must leave the store as it was. A file that has
        // gone since the folder was read keeps zero times and still shows its row.
        FILETIME c{}, a{}, w{};
        if (plat::GetFileTimes(std::string(kReplayFolder) + n, &c, &a, &w)) {
            plat::FileTimeToLocalFileTime(&c, &e.ftCreated);
            plat::FileTimeToLocalFileTime(&a, &e.ftAccessed);
            plat::FileTimeToLocalFileTime(&w, &e.ftWritten);
        }
        // The name is kept both narrow and as UTF-16 of at most 128 units; the narrow name is the
        // one used to read, load and delete.
        CopyNarrow(e.szFileName, sizeof e.szFileName, n.c_str());
        Utf8ToUtf16(n.c_str(), n.size(), e.wszFileName, 128);
        // Slot and sequence are read from the fixed digit positions that IsListedName checked, so
        // "REPLAY12_03_x.sav" gives slot 12 and sequence 3.
        e.iSlot = (n[6] - '0') * 10 + (n[7] - '0');
        e.iSeq = (n[9] - '0') * 10 + (n[10] - '0');
        ++m_iFileCount;
    }
    // The first file of each slot-and-name pair, in ListFiles order, becomes the pilot entry, with
    // its sequence cleared.
    for (int i = 0; i < m_iFileCount; ++i) {
        const CReplayListEntry& f = m_pFiles[i];
        if (IsListed(f.iSlot, f)) continue;
        CReplayListEntry& p = m_pPilots[m_iPilotCount++];
        p = f;
        p.iSeq = 0;
    }
    return m_iPilotCount;
}

void CObjScn0801::FillPilotRows() {
    for (int k = 0; k < kRows; ++k) {
        // A row is used while an entry remains for it: with 3 pilots and m_iPilotFirst 0, rows 0
        // to 2 are filled and the rest hidden. A hidden row keeps its old text.
        const bool used = k < m_iShownCount - m_iPilotFirst;
        if (used) {
            const CReplayListEntry& e = m_pPilots[m_iPilotFirst + k];
            m_pPilotSlot[k]->SetValue(e.iSlot);
            char16_t name[CTextLine::kMaxChars + 1] = {};
            PilotName(e, name);
            m_pPilotName[k]->SetText(name);
        }
        ShowDigits(*m_pPilotSlot[k], used ? 1 : 0);
        ShowLine(*m_pPilotName[k], used ? 1 : 0);
    }
}

void CObjScn0801::SetLevelVisibility() {
    // With no entries only the no-replays title stays up; the cursor, decide button, arrows and
    // pilot rows are hidden.
    const int any = m_iShownCount > 0 ? 1 : 0;
    for (int h : {kPilotTitle, kPilotTitle2, kCaption, kCaption2}) m_Heading[h].SetVisible(any);
    m_Heading[kReplayTitle].SetVisible(0);
    m_Heading[kNoReplaysTitle].SetVisible(any ? 0 : 1);
    m_Cursor.SetVisible(any);
    m_Button[kDecideIcon].SetVisible(any);
    m_Button[kDecideLabel].SetVisible(any);
    if (!any) {
        m_UpArrow.SetVisible(0);
        m_DownArrow.SetVisible(0);
        for (int k = 0; k < kRows; ++k) {
            ShowDigits(*m_pPilotSlot[k], 0);
            ShowLine(*m_pPilotName[k], 0);
        }
    }
}

void CObjScn0801::UpdateArrows() {
    if (m_iShownCount <= 0) return;
    const int first = m_iState > 20 ? m_iReplayFirst : m_iPilotFirst;
    m_UpArrow.SetVisible(first > 0 ? 1 : 0);
    // The down arrow shows only while entries lie below the last visible row: when first + kRows
    // equals the count it is hidden.
    m_DownArrow.SetVisible(m_iShownCount > kRows && first + kRows < m_iShownCount ? 1 : 0);
}

void CObjScn0801::StartGlide() {
    // Each level keeps its own start y and step, but both share the one m_bGliding flag.
    const int level = m_iState > 20 ? 1 : 0;
    m_iGlideY0[level] = static_cast<int>(m_Cursor.m_fY);
    m_iGlideStep[level] = 0;
    m_bGliding = 1;
}

void CObjScn0801::Glide(int x, int cursor) {
    const int level = m_iState > 20 ? 1 : 0;
    const int target = kRowTop + kRowPitch * cursor;
    if (!m_bGliding) {
        m_Cursor.SetPos(x, target);
        return;
    }
    int& n = m_iGlideStep[level];
    const int y0 = m_iGlideY0[level];
    // Moves in thirds from the recorded y to the target row: from 153 to 180 the steps give 153,
    // 162, 171 and 180. After the fourth step later calls snap to the target.
    m_Cursor.SetPos(x, y0 + (target - y0) * n / 3);
    if (++n > 3) m_bGliding = 0;
}

void CObjScn0801::HideReplayRow(int a) {
    CReplayRow& r = m_Rows[a];
    for (CNumberDisplay* d : {&r.month, &r.day, &r.hour, &r.minute, &r.markDigit}) ShowDigits(*d, 0);
    for (CSpriteItem* s : {&r.slash, &r.colon, &r.kind, &r.planeName, &r.planeMark, &r.weather, &r.course,
                           &r.markPrefix, &r.markSuffix, &r.loadError})
        s->SetVisible(0);
}

void CObjScn0801::OpenReplayLevel() {
    for (int a = 0; a < kRows; ++a) HideReplayRow(a);
    for (int h : {kPilotTitle, kPilotTitle2, kCaption, kCaption2, kNoReplaysTitle}) m_Heading[h].SetVisible(0);
    m_Heading[kReplayTitle].SetVisible(1);
    m_Button[kDeleteIcon].SetVisible(1);
    m_Button[kDeleteLabel].SetVisible(1);

    m_iReplayCount = 0;
    if (m_iPilotCount > 0) {
        // The chosen pilot is first + cursor, clamped into the list. Its replays are the files
        // with the same pilot part and the same slot, in file order.
        const int index = std::clamp(m_iPilotFirst + m_iPilotCursor, 0, m_iPilotCount - 1);
        const CReplayListEntry& p = m_pPilots[index];
        char16_t name[CTextLine::kMaxChars + 1] = {};
        PilotName(p, name);
        m_pHeaderName->SetText(name);
        m_pHeaderSlot->SetValue(p.iSlot);
        for (int i = 0; i < m_iFileCount; ++i) {
            const CReplayListEntry& f = m_pFiles[i];
            if (IsSameName(f, p) && f.iSlot == p.iSlot) m_pReplays[m_iReplayCount++] = f;
        }
    }
    m_iShownCount = m_iReplayCount;

    // Clearing the cache makes each row read its file's header on this fill.
    ClearReplayLineCache();
    m_iReplayFirst = 0;
    // With no replays, every row stays hidden from the HideReplayRow pass above.
    if (m_iReplayCount > 0)
        for (int a = 0; a < kRows; ++a) _MakeReplayDataLine(a);
    UpdateArrows();
    m_iReplayCursor = 0;
    m_Cursor.SetPos(kCursorXReplay, kRowTop);
    m_bGliding = 0;
}

void CObjScn0801::_MakeReplayDataLine(int a) {
    if (a < 0 || a >= kRows) return;
    CReplayRow& r = m_Rows[a];
    const int y = 160 + kRowPitch * a;
    // A row past the list's end hides only its date, time and kind; the other parts keep whatever
    // state they had.
    if (a >= m_iShownCount - m_iReplayFirst) {
        for (CNumberDisplay* d : {&r.month, &r.day, &r.hour, &r.minute}) ShowDigits(*d, 0);
        r.slash.SetVisible(0);
        r.colon.SetVisible(0);
        r.kind.SetVisible(0);
        return;
    }
    const CReplayListEntry& e = m_pReplays[m_iReplayFirst + a];
    CReplayLineCache& c = g_ReplayLineCache[a];
    if (c.name[0] == 0) {
        // Only the header is read, into a record of the row's own: the flight settings of the
        // game and the replay held for playback stay as they were.
        CFlightStat stat;
        const int ok = CReplayData::ReadHeader(e.szFileName, stat);
        std::copy(std::begin(e.wszFileName), std::end(e.wszFileName), std::begin(c.name));
        // The cached name is filled from the full UTF-16 name and cut at 127, so a listed file's
        // row never reads as unread again until a clear or shift.
        c.name[127] = 0;
        c.created = e.ftCreated;
        c.bLoadFailed = ok ? 0 : 1;
        c.bFreeFlight = ok ? stat.IsFreeFlight() : 0;
        c.iPlaneType = ok ? stat.iPlaneType : 0;
        c.iCloudLevel = ok ? stat.iCloudLevel : 0;
        c.iLessonNo = ok ? stat.iLessonNo : 0;
    }

    // The creation time was already made local by the scan; the row shows its month, day, hour and
    // minute.
    const SYSTEMTIME st = ReplayFileTimeToSystemTime(c.created);
    r.month.SetValue(st.wMonth);
    r.day.SetValue(st.wDay);
    r.hour.SetValue(st.wHour);
    r.minute.SetValue(st.wMinute);
    for (CNumberDisplay* d : {&r.month, &r.day, &r.hour, &r.minute}) ShowDigits(*d, 1);
    r.slash.SetVisible(1);
    r.colon.SetVisible(1);

    // On a failed header the date stays and the error strip replaces every other column.
    if (c.bLoadFailed) {
        DebugOutputString("*** CObjScn0801::_MakeReplayDataLine() : ERROR!! - Replaydata Load Failed. \n");
        r.loadError.SetVisible(1);
        for (CSpriteItem* s : {&r.kind, &r.planeName, &r.planeMark, &r.weather, &r.course, &r.markPrefix, &r.markSuffix})
            s->SetVisible(0);
        ShowDigits(r.markDigit, 0);
        return;
    }
    r.loadError.SetVisible(0);
    // Free flights take the kind cell at v 199, show a plane name and weather, and show a mark
    // only for looks with a positive width. Lessons take v 174 and show course, mark prefix, digit
    // and suffix.
    if (c.bFreeFlight) {
        r.kind.SetRect(225, y - 1, 44, 21, 2, 199);
        r.planeMark.SetVisible(0);
        const ReplayPlaneLook look = ReplayPlaneLookOf(c.iPlaneType);
        if (look.nameV >= 0) r.planeName.SetUV(116, look.nameV);
        if (look.markW > 0) {
            r.planeMark.SetRect(417, y + 2, look.markW, 17, look.markU, look.markV);
            r.planeMark.SetVisible(1);
        }
        const int wv = ReplayWeatherRow(c.iCloudLevel);
        if (wv >= 0) r.weather.SetUV(56, wv);
        r.planeName.SetVisible(1);
        r.weather.SetVisible(1);
        r.course.SetVisible(0);
        r.markPrefix.SetVisible(0);
        ShowDigits(r.markDigit, 0);
        r.markSuffix.SetVisible(0);
    } else {
        r.kind.SetRect(225, y - 1, 44, 21, 2, 174);
        r.course.SetUV(260, ReplayCourseRow(c.iLessonNo));
        r.markDigit.SetValue(ReplayMarkOfLesson(c.iLessonNo));
        r.planeName.SetVisible(0);
        r.planeMark.SetVisible(0);
        r.weather.SetVisible(0);
        r.course.SetVisible(1);
        r.markPrefix.SetVisible(1);
        ShowDigits(r.markDigit, 1);
        r.markSuffix.SetVisible(1);
    }
    r.kind.SetVisible(1);
}

void CObjScn0801::PlaceDeleteBox() {
    const int c = m_iReplayCursor;
    // Every part moves down 27 pixels per cursor row: cursor 2 puts the border at y 136 and the
    // strip at y 236.
    m_Box[kBoxShadow].SetPos(162, 27 * c + 84);
    m_Box[kBoxBorder].SetPos(160, 27 * c + 82);
    m_Box[kBoxFill].SetPos(162, 27 * c + 84);
    m_Box[kBoxText].SetPos(194, 27 * c + 90);
    m_Box[kBoxDecideIcon].SetPos(198, 27 * c + 116);
    m_Box[kBoxDecideLabel].SetPos(240, 27 * c + 116);
    m_Box[kBoxCancelIcon].SetPos(328, 27 * c + 116);
    m_Box[kBoxCancelLabel].SetPos(370, 27 * c + 116);
    m_Box[kBoxStrip].SetPos(149, 27 * c + 182);
    m_Dim[0].SetPos(0, 0);
    // The dims cover the screen above y 27c + 156 and from 27c + 183 down, leaving the 27-pixel
    // band of the chosen row lit.
    m_Dim[0].SetSize(640, 27 * c + 156);
    m_Dim[1].SetPos(0, 27 * c + 183);
    m_Dim[1].SetSize(640, 480);
}

int CObjScn0801::PilotLevel() {
    // Commands are read from index 1 to the count; the first that acts returns 1. A command that
    // does nothing refreshes the arrows, and the scan goes on.
    for (int i = 1; m_pCommandList != nullptr && i <= m_pCommandList->GetCount(); ++i) {
        int code = 0, value = 0;
        if (!m_pCommandList->Get(i, &code, &value)) continue;
        if (code == MENU_DECIDE_PAD || code == MENU_DECIDE) {
            if (m_iShownCount >= 1) {
                PlayMenuSound(CUE_DECIDE);
                // State 20 fades out and then opens the replay level; state 19 fades out to the
                // main menu.
                m_iState = 20;
                return 1;
            }
        } else if (code == MENU_CANCEL_PAD || code == MENU_CANCEL) {
            PlayMenuSound(CUE_CANCEL);
            m_iState = 19;
            return 1;
        } else if (code == MENU_UP || code == MENU_UP_PAD) {
            if (m_iShownCount >= 1 && !(m_iPilotCursor == 0 && m_iPilotFirst == 0)) {
                PlayMenuSound(CUE_CURSOR);
                StartGlide();
                // Moving above row 0 keeps the cursor there and scrolls the list up one, refilling
                // every pilot row.
                if (--m_iPilotCursor < 0) {
                    m_iPilotCursor = 0;
                    m_iPilotFirst = std::max(0, m_iPilotFirst - 1);
                    FillPilotRows();
                }
                UpdateArrows();
                return 1;
            }
        } else if (code == MENU_DOWN || code == MENU_DOWN_PAD) {
            // Down is allowed while another entry lies below the cursor; passing the last row
            // scrolls instead.
            if (m_iShownCount >= 1 && m_iPilotCursor < m_iShownCount - m_iPilotFirst - 1) {
                PlayMenuSound(CUE_CURSOR);
                StartGlide();
                if (++m_iPilotCursor > kRows - 1) {
                    m_iPilotCursor = kRows - 1;
                    ++m_iPilotFirst;
                    FillPilotRows();
                }
                UpdateArrows();
                return 1;
            }
        }
        UpdateArrows();
    }
    return 0;
}

int CObjScn0801::ReplayLevel() {
    for (int i = 1; m_pCommandList != nullptr && i <= m_pCommandList->GetCount(); ++i) {
        int code = 0, value = 0;
        if (!m_pCommandList->Get(i, &code, &value)) continue;
        // The chosen entry is taken before the command acts.
        const int entry = m_iReplayFirst + m_iReplayCursor;
        if (code == MENU_DECIDE_PAD || code == MENU_DECIDE) {
            PlayMenuSound(CUE_DECIDE);
            if (m_bDeleteBox) {
                // The file the scan found, by the very name it was found under.
                if (entry >= 0 && entry < m_iReplayCount) g_ReplayData.RemoveGame(m_pReplays[entry].szFileName);
                // State 0 rescans the folder and rebuilds the pilot level, so the deleted file
                // drops out.
                m_bDeleteBox = 0;
                m_iState = 0;
            } else {
                g_NextSceneId = SCENE_LOADING_FLIGHT;
                m_iState = 30;
                // Holding Y or P while deciding sets the pad index to 0.
                if (g_pInputMan != nullptr &&
                    (g_pInputMan->GetKey(di::DIK_Y) == KEY_PRESSED || g_pInputMan->GetKey(di::DIK_P) == KEY_PRESSED))
                    g_GameEnv.iPadIndex = 0;
            }
            return 1;
        }
        if (code == MENU_CANCEL_PAD || code == MENU_CANCEL) {
            if (m_bDeleteBox) {
                // With the box open, cancel closes it silently and the remaining commands are
                // still read.
                m_bDeleteBox = 0;
            } else {
                PlayMenuSound(CUE_CANCEL);
                // State 31 fades out to state 0, back to the rescanned pilot level.
                m_iState = 31;
                return 1;
            }
        } else if (code == MENU_UP || code == MENU_UP_PAD) {
            // The cursor stays on the row the open delete box names.
            if (!m_bDeleteBox && m_iShownCount >= 1 && !(m_iReplayCursor == 0 && m_iReplayFirst == 0)) {
                PlayMenuSound(CUE_CURSOR);
                StartGlide();
                if (--m_iReplayCursor < 0) {
                    m_iReplayCursor = 0;
                    if (m_iReplayFirst > 0) {
                        --m_iReplayFirst;
                        // The shift keeps headers already read, so only the newly shown top row
                        // reads its file.
                        ShiftReplayLineCacheDown();
                        for (int a = 0; a < kRows; ++a) _MakeReplayDataLine(a);
                    }
                }
                return 1;
            }
        } else if (code == MENU_DOWN || code == MENU_DOWN_PAD) {
            if (!m_bDeleteBox && m_iShownCount >= 1 && m_iReplayCursor < m_iShownCount - m_iReplayFirst - 1) {
                PlayMenuSound(CUE_CURSOR);
                StartGlide();
                if (++m_iReplayCursor > kRows - 1) {
                    m_iReplayCursor = kRows - 1;
                    ++m_iReplayFirst;
                    ShiftReplayLineCacheUp();
                    for (int a = 0; a < kRows; ++a) _MakeReplayDataLine(a);
                }
                return 1;
            }
        } else if (code == MENU_D) {
            if (m_iShownCount >= 1) {
                PlayMenuSound(6);
                // Opening the box freezes the cursor and positions the box at the current row.
                m_bDeleteBox = 1;
                PlaceDeleteBox();
                return 1;
            }
        }
    }
    return 0;
}

int CObjScn0801::StartPlayback() {
    // The loaded replay's header becomes the game's flight settings, with this scene as the return
    // scene and play mode 4.
    g_ReplayData.GetHeaderToStat(g_GameEnv.FlightStat);
    g_GameEnv.FlightStat.iReturnScene = SCENE_REPLAY_LIST;
    g_GameEnv.FlightStat.SetPlayMode(4);
    return StartFlightThroughLoading(*this, 4, SCENE_REPLAY_LIST);
}

int CObjScn0801::Update() {
    switch (m_iState) {
        case 0: {
            // State 0 is reached on entry, after a delete and after leaving the replay level; each
            // time the folder is scanned afresh.
            ClearReplayLineCache();
            m_iShownCount = m_iPilotCount = ScanReplayFiles();
            // A file may have gone since the last scan (here or from outside): the first row
            // and the cursor stay within the list.
            m_iPilotFirst = std::clamp(m_iPilotFirst, 0, std::max(0, m_iShownCount - kRows));
            if (m_iShownCount > 0) FillPilotRows();
            SetLevelVisibility();
            m_Button[kDeleteIcon].SetVisible(0);
            m_Button[kDeleteLabel].SetVisible(0);
            UpdateArrows();
            m_iState = 1;
            m_iCount = 0;
            // The cursor is clamped onto the last shown row; with no entries it becomes -1 and
            // then 0.
            if (m_iPilotCursor > m_iShownCount - m_iPilotFirst - 1) m_iPilotCursor = m_iShownCount - m_iPilotFirst - 1;
            if (m_iPilotCursor < 0) m_iPilotCursor = 0;
            m_Cursor.SetPos(kCursorXPilot, kRowTop + kRowPitch * m_iPilotCursor);
            break;
        }
        case 1:
            if (FadeIn()) m_iState = 10;
            break;
        case 10:
            SetLevelVisibility();
            m_bGliding = 0;
            m_iState = 11;
            break;
        case 11:
            // A glide started by this step's command moves from the next step on.
            if (PilotLevel() == 0) Glide(kCursorXPilot, m_iPilotCursor);
            break;
        case 19:
            if (FadeOut()) {
                g_NextSceneId = SCENE_MAIN_MENU;
                m_iState = 99;
            }
            break;
        case 20:
            if (FadeOut()) m_iState = 21;
            break;
        case 21:
            OpenReplayLevel();
            m_iState = 22;
            break;
        case 22:
            if (FadeIn()) m_iState = 28;
            break;
        case 28: {
            const int acted = ReplayLevel();
            // ReplayLevel may have moved to another state; only while the list is still active do
            // the arrows and glide update.
            if (m_iState == 28) {
                UpdateArrows();
                if (acted == 0) Glide(kCursorXReplay, m_iReplayCursor);
            }
            break;
        }
        case 30: {
            const int entry = m_iReplayFirst + m_iReplayCursor;
            // Only a Load result of 1 counts as success and leads to the fade-out. Anything else
            // shows the popup through states 80 to 89 and returns to the list.
            const bool ok = entry >= 0 && entry < m_iReplayCount &&
                            g_ReplayData.Load(m_pReplays[entry].szFileName, m_pReplays[entry].szFileName) == 1;
            if (ok) {
                m_iState = 90;
            } else {
                DebugOutputString("*** CObjScn0801::Update() : ERROR!! - Replaydata Load Failed. \n");
                m_iState = 80;
            }
            break;
        }
        case 31:
            if (FadeOut()) m_iState = 0;
            break;
        case 80:
            if (m_pPopup != nullptr) m_pPopup->bVisible = 1;
            m_iState = 81;
            break;
        case 81:
            // The popup stays up until a decide command, and then the list resumes.
            if (HasCommand(MENU_DECIDE_PAD) || HasCommand(MENU_DECIDE)) m_iState = 89;
            break;
        case 89:
            if (m_pPopup != nullptr) m_pPopup->bVisible = 0;
            m_iState = 28;
            break;
        case 90:
            if (FadeOut()) m_iState = 92;
            break;
        case 92:
            m_iState = 99;
            break;
        case 99:
            // State 19 set the main menu as the next scene; any other path reaching here starts
            // playback of the loaded replay.
            if (g_NextSceneId == SCENE_MAIN_MENU) {
                ChangeScene(SCENE_MAIN_MENU, nullptr);
            } else if (StartPlayback() == 0) {
                // Nothing could be handed over: the list comes back with a new scan.
                m_iState = 0;
            }
            break;
        default:
            break;
    }
    return 1;
}

int CObjScn0801::Render() {
    m_Background.Render();
    for (CSpriteItem& s : m_BottomBar) s.Render();
    for (CSpriteItem& s : m_Button) s.Render();
    for (CSpriteItem& s : m_Heading) s.Render();
    // The state picks the level drawn. The dims and delete box come after every row, and the popup
    // is drawn last, over everything.
    if (m_iState > 20) {
        for (CSpriteItem& s : m_TallFrame) s.Render();
        for (CSpriteItem& s : m_Frame) s.Render();
        m_pHeaderSlot->Render();
        DrawLine(*m_pHeaderName);
        for (CReplayRow& r : m_Rows) {
            r.month.Render();
            r.slash.Render();
            r.day.Render();
            r.hour.Render();
            r.colon.Render();
            r.minute.Render();
            r.kind.Render();
            r.planeName.Render();
            r.planeMark.Render();
            r.weather.Render();
            r.course.Render();
            r.markPrefix.Render();
            r.markDigit.Render();
            r.markSuffix.Render();
            r.loadError.Render();
        }
    } else {
        for (CSpriteItem& s : m_Frame) s.Render();
        for (int k = 0; k < kRows; ++k) {
            m_pPilotSlot[k]->Render();
            DrawLine(*m_pPilotName[k]);
        }
    }
    for (CSpriteItem& s : m_Separator) s.Render();
    m_UpArrow.Render();
    m_DownArrow.Render();
    m_Cursor.Render();
    if (m_bDeleteBox) {
        for (CSpriteItem& s : m_Dim) s.Render();
        for (CSpriteItem& s : m_Box) s.Render();
    }
    if (m_pPopup != nullptr) m_pPopup->Draw();
    return CObjScene::Render();
}

// Registers the scene's factory under its scene id.
void RegisterReplayList() { RegisterObjectClass(SCENE_REPLAY_LIST, &MakeObject<CObjScn0801>); }
