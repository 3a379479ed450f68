// The controller file "CONTROLLER.DEF": up to five binding presets (two keyboard layouts,
// two game-pad layouts, one joystick layout) as text lines NAME=hex under section lines.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/input/key_bind.h"

// Device sections of the file.
enum : int {
    CONTROLLER_KEYBOARD1 = 0,
    CONTROLLER_KEYBOARD2 = 1,
    CONTROLLER_GAMEPAD1 = 2,
    CONTROLLER_GAMEPAD2 = 3,
    CONTROLLER_JOYSTICK = 4,
};

class CControllerEntry {
public:
    CControllerEntry() = default;
    CControllerEntry(int device, int action, int value) : m_iDevice(device), m_iAction(action), m_iValue(value) {}
    virtual ~CControllerEntry() = default;
    CControllerEntry(const CControllerEntry&) = default;
    CControllerEntry& operator=(const CControllerEntry&) = default;

    int GetDevice() const { return m_iDevice; }
    int GetAction() const { return m_iAction; }
    int GetValue() const { return m_iValue; }
    void Clear() { m_iDevice = m_iAction = m_iValue = 0; }

private:
    int m_iDevice = 0;
    int m_iAction = 0;
    int m_iValue = 0;
};

// The lines of a text file, comments dropped.
class CTextLines {
public:
    static constexpr int kLineBuffer = 128;  // longer lines are split into pieces of 127

    CTextLines() = default;
    virtual ~CTextLines() = default;
    CTextLines(const CTextLines&) = delete;
    CTextLines& operator=(const CTextLines&) = delete;

    // Reads the file named the game's way: 1, or 0 when it cannot be read.
    int Load(const char* path);
    // The same from a file's bytes already in memory: 1.
    int LoadFromBuffer(const char* data, size_t size);
    void Clear() { m_lines.clear(); }
    int GetCount() const { return static_cast<int>(m_lines.size()); }
    // The line, or nullptr outside 0..count-1.
    const char* GetLine(int i) const;

private:
    std::vector<std::string> m_lines;
};

class CControllerDef {
public:
    CControllerDef();
    virtual ~CControllerDef();
    CControllerDef(const CControllerDef&) = delete;
    CControllerDef& operator=(const CControllerDef&) = delete;

    // Reads the file: true when it was read and had at least one line.
    bool Load(const char* path);
    // The same from a file's bytes in memory.
    bool LoadFromBuffer(const char* data, size_t size);
    // The low byte of the version; 0 means no usable file was read.
    int GetVersion() const { return m_iVersion & 0xFF; }
    // A copy of entry i in file order, or an empty entry outside the list.
    CControllerEntry GetEntry(int i) const;
    int GetCount() const { return m_iCount; }
    void Clear();

private:
    bool _Parse();

    std::vector<CControllerEntry> m_entries;
    int m_iCount = 0;
    int m_iCursor = 0;
    CActionNameList m_ActionNames;
    CTextLines m_Lines;
    int m_iVersion = 0;
};
