// Tab 2 of the lesson menu: the pilot's flight-record table. It takes no keys.
#pragma once
#include "career/tab_common.h"
#include "career/tab_panel.h"

class CCommandList;
class CRecordTable;

class CPanelRecord : public CTabPanel {
public:
    CPanelRecord() = default;
    ~CPanelRecord() override;

    int Create() override;
    int Update(CCommandList* pList) override;
    int Render() override;

    TabHelpSprites m_Help;
    CRecordTable* m_pTable = nullptr;
};
