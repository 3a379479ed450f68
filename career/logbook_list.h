// The pilot's logbook in a window of four lines (date, lesson, score and a pass mark each) with
// scroll arrows; the logbook tab of the lesson menu scrolls it, the page after a flight shows
// it at the newest lines.
#pragma once
#include "engine/sprite/sprite_anime.h"

class CNumberDisplay;
class CCommandList;

class CLogbookList {
public:
    static constexpr int kRows = 4;
    static constexpr int kItems = 12;

    CLogbookList() = default;
    ~CLogbookList();
    CLogbookList(const CLogbookList&) = delete;
    CLogbookList& operator=(const CLogbookList&) = delete;

    int Create();
    int SetPos(int x, int y);
    // Fills a row from a logbook line, or hides it past the last line.
    int SetRow(int row, int entry);
    int ScrollTo(int first);
    // The frame, the row lines, the rows and the arrows, in that order.
    int Render();

    int m_iX = 0, m_iY = 0;
    int m_iFirstRow = 0;
    CSpriteItem* m_pFrame[9] = {};
    CSpriteItem* m_pLines[5][kRows] = {};
    CSpriteItem* m_pItems[kRows][kItems] = {};
    CNumberDisplay* m_pNumbers[kRows][4] = {};   // month, day, lesson mark, score
    CSpriteItem* m_pUpArrow = nullptr;
    CSpriteItem* m_pDownArrow = nullptr;

private:
    void PlaceRow(int row);
};

// The logbook tab of the lesson menu.
class CPanelLog {
public:
    CPanelLog() = default;
    ~CPanelLog();
    CPanelLog(const CPanelLog&) = delete;
    CPanelLog& operator=(const CPanelLog&) = delete;

    int Create();
    int Update(CCommandList* pList);
    int Render();

    int m_iFirstRow = 0;
    CSpriteItem* m_pHelp[4] = {};
    CLogbookList* m_pList = nullptr;
};
