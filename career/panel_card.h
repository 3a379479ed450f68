// Tab 5 of the lesson menu: the pilot's record book, paged card by card with left and right and
// turned over with down.
#pragma once
#include "career/tab_common.h"

class CCommandList;
class CSpriteItem;
class CLicenceState;
class CRecordBook;

extern CRecordBook* g_RecordBook;

class CPanelCard {
public:
    CPanelCard();
    ~CPanelCard();
    CPanelCard(const CPanelCard&) = delete;
    CPanelCard& operator=(const CPanelCard&) = delete;

    int Create();
    int Update(const CCommandList& list);
    int UpdateBook();
    int Render();

    // The last card the player can page to (1, 2 or 3) and whether the card shows its back.
    static int LastCard();
    static int Flipped();

    int m_iCard = 0;
    TabHelpSprites m_Help;
    CSpriteItem* m_pBackground = nullptr;
};
