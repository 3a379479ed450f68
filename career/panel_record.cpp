#include "career/panel_record.h"

#include <new>

#include "engine/obj/command_list.h"
#include "menus/record_table.h"

CPanelRecord::~CPanelRecord() {
    delete m_pTable;
    m_pTable = nullptr;
}

int CPanelRecord::Create() {
    m_Help.Create();
    m_pTable = new (std::nothrow) CRecordTable;
    if (m_pTable != nullptr) {
        m_pTable->Create();
        m_pTable->SetPos(83, 93);
    }
    return 1;
}

// The table is a picture of the record: every key goes on to the lesson menu.
int CPanelRecord::Update(CCommandList*) { return 1; }

int CPanelRecord::Render() {
    m_Help.Render();
    if (m_pTable != nullptr) m_pTable->Render();
    return 1;
}
