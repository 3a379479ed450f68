// Action bindings: which key or controller input triggers which input action.
#pragma once

struct KeyBind {
    int iAction = -1;  // action number, -1 = empty slot
    int iKind = -1;    // 0 keyboard key, 1 controller input, -1 empty
    int iCode = 0;     // key code (kind 0) or controller input number (kind 1)
};

class CKeyBindTable {
public:
    static constexpr int kSlotCount = 64;

    CKeyBindTable();
    virtual ~CKeyBindTable();
    CKeyBindTable(const CKeyBindTable&) = delete;
    CKeyBindTable& operator=(const CKeyBindTable&) = delete;

    // Empties every slot: (-1, -1, 0).
    void Clear();
    int GetCount() const { return m_iCount; }
    // The slot, or nullptr outside 0..count-1.
    KeyBind* Get(int slot);
    const KeyBind* Get(int slot) const;

private:
    int m_iCount;
    KeyBind* m_pBinds;
};

// Clears the table and sets the start-up bindings.
void SetDefaultKeyBinds(CKeyBindTable& table);
