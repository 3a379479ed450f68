// The window of the pilot's flight record: day, night and total flight time for each of the
// four aircraft groups and their sum, and the counts of take-offs, landings and crashes. The
// screens after a flight and the lesson menu share it. The values are read from the progress
// record once, by Create; a table kept open does not follow later changes.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/sprite/sprite_anime.h"
#include "engine/sprite/text_widgets.h"

class CGameStat;

class CRecordTable {
public:
    static constexpr int kFramePieces = 10;
    static constexpr int kLines = 16;
    static constexpr int kCornerMarks = 4;
    static constexpr int kLabels = 21;
    static constexpr int kRows = 5;  // the four aircraft groups and the sum row
    static constexpr int kColumns = 6;
    static constexpr int kCounts = 3;
    static constexpr int kMaxShown = 99999;

    // The numbers the table shows, worked out from a progress record: per row day hours and
    // minutes, night hours and minutes, total hours and minutes; then take-offs, landings and
    // crashes. Values below 0 from a damaged save count as 0; every number shown is held to
    // 0..99999 and the sums are worked in 64 bits.
    struct Values {
        int time[kRows][kColumns] = {};
        int counts[kCounts] = {};
    };
    static Values ValuesOf(const CGameStat& stat);

    CRecordTable();
    ~CRecordTable();
    CRecordTable(const CRecordTable&) = delete;
    CRecordTable& operator=(const CRecordTable&) = delete;

    // Makes every picture and number at the origin (the frame at its fixed place) and fills
    // the numbers from g_GameStat. Returns 1.
    int Create();
    // Places every member but the frame's first nine pieces at the origin plus its offset.
    int SetPos(int x, int y);
    // Draws frame, lines, labels, marks, then the times and the counts.
    int Render();

    int iX = 0;
    int iY = 0;

    CSpriteItem m_Frame[kFramePieces];
    CSpriteItem m_Line[kLines];
    CSpriteItem m_Label[kLabels];
    CSpriteItem m_Unit[kRows * kColumns];
    std::unique_ptr<CNumberDisplay> m_pTime[kRows * kColumns];
    std::unique_ptr<CNumberDisplay> m_pCount[kCounts];

    CNumberDisplay& Time(int row, int column) { return *m_pTime[row * kColumns + column]; }
    CNumberDisplay& Count(int i) { return *m_pCount[i]; }

private:
    void Place();
};
