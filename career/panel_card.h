// Tab 5 of the lesson menu: the pilot's record book, paged card by card with left and right and
// turned over with down.
#pragma once
#include "career/tab_common.h"
#include "career/tab_panel.h"

class CCommandList;
class CSpriteItem;
class CLicenceState;
class CRecordBook;

extern CRecordBook* g_RecordBook;

class CPanelCard : public CTabPanel {
public:
    CPanelCard();
    ~CPanelCard() override;

    int Create() override;
    int Update(CCommandList* pList) override;
    int UpdateBook() override;
    int Render() override;

    // The last card the player can page to (1, 2 or 3) and whether the card shows its back.
    static int LastCard();
    static int Flipped();

    int m_iCard = 0;
    TabHelpSprites m_Help;
    CSpriteItem* m_pBackground = nullptr;
};
