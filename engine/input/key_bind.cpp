#include "engine/input/key_bind.h"

CKeyBindTable::CKeyBindTable() : m_iCount(kSlotCount), m_pBinds(new KeyBind[kSlotCount]) {}

CKeyBindTable::~CKeyBindTable() { delete[] m_pBinds; }

void CKeyBindTable::Clear() {
    for (int i = 0; i < m_iCount; ++i) m_pBinds[i] = KeyBind{};
}

KeyBind* CKeyBindTable::Get(int slot) {
    if (slot < 0 || slot >= m_iCount) return nullptr;
    return &m_pBinds[slot];
}

const KeyBind* CKeyBindTable::Get(int slot) const {
    if (slot < 0 || slot >= m_iCount) return nullptr;
    return &m_pBinds[slot];
}

void SetDefaultKeyBinds(CKeyBindTable& table) { table.Clear(); }
