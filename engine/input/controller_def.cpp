#include "engine/input/controller_def.h"

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/util/debug.h"
#include "platform/sys/files.h"

namespace {

const char* const kSectionNames[] = {"#KEYBOARD1", "#KEYBOARD2", "#GAMEPAD1", "#GAMEPAD2", "#JOYSTICK"};

// A hexadecimal number as "%x" reads it; 0 when there is none.
int ReadHex(const char* text) {
    if (text == nullptr) return 0;
    unsigned int value = 0;
    if (std::sscanf(text, "%x", &value) != 1) return 0;
    return static_cast<int>(value);
}

}  // namespace

// ---------------------------------------------------------------------------------------

int CTextLines::Load(const char* path) {
    m_lines.clear();
    if (path == nullptr || std::strlen(path) <= 7) return 0;
    std::vector<uint8_t> data;
    std::string why;
    const plat::FileRead read = plat::ReadOutsideFile(path, plat::file_limit::kControllerDef, data, &why);
    if (read == plat::FileRead::Missing) return 0;
    if (read != plat::FileRead::Ok) {
        DebugPrintf("*** CTextLines::Load() : refused %s : %s \n", path, why.c_str());
        return 0;
    }
    return LoadFromBuffer(reinterpret_cast<const char*>(data.data()), data.size());
}

int CTextLines::LoadFromBuffer(const char* data, size_t size) {
    m_lines.clear();
    // Read as text: a carriage return before a line feed is part of the line end.
    std::string text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') continue;
        text.push_back(data[i]);
    }
    // Pieces of at most 127 characters, each ending after its line feed. A piece that runs
    // into the end of the file before its line feed (a last line without a line end) is
    // not taken.
    size_t pos = 0;
    const size_t n = text.size();
    while (pos < n) {
        size_t len = 0;
        bool lineEnd = false;
        while (len < static_cast<size_t>(kLineBuffer - 1) && pos + len < n) {
            if (text[pos + len++] == '\n') {
                lineEnd = true;
                break;
            }
        }
        bool full = len == static_cast<size_t>(kLineBuffer - 1);
        if (!lineEnd && !full) break;
        const char* piece = text.data() + pos;
        pos += len;
        if (piece[0] == '\n' || (len >= 2 && piece[0] == '/' && piece[1] == '/')) continue;
        // Text stops at a NUL byte.
        std::string line(piece, strnlen(piece, len));
        size_t lf = line.rfind('\n');
        if (lf != std::string::npos) line.erase(lf);
        m_lines.push_back(std::move(line));
    }
    return 1;
}

const char* CTextLines::GetLine(int i) const {
    if (i < 0 || i >= GetCount()) return nullptr;
    return m_lines[static_cast<size_t>(i)].c_str();
}

// ---------------------------------------------------------------------------------------

CControllerDef::CControllerDef() = default;

CControllerDef::~CControllerDef() { Clear(); }

void CControllerDef::Clear() {
    m_entries.clear();
    m_iCount = 0;
    m_iCursor = 0;
}

bool CControllerDef::Load(const char* path) {
    Clear();
    if (!m_Lines.Load(path)) return false;  // no file: the built-in presets serve, no message
    bool read = _Parse();
    if (!read || GetVersion() == 0) {
        DebugPrintf("*** CControllerDef::Load() : %s has no usable version, ignored. \n", path);
    }
    return read;
}

bool CControllerDef::LoadFromBuffer(const char* data, size_t size) {
    Clear();
    if (data == nullptr && size != 0) return false;
    m_Lines.LoadFromBuffer(data, size);
    return _Parse();
}

bool CControllerDef::_Parse() {
    if (m_Lines.GetCount() == 0) return false;

    m_iVersion = 0;
    for (int i = 0; i < m_Lines.GetCount(); ++i) {
        const char* line = m_Lines.GetLine(i);
        if (std::strstr(line, "#VER") == nullptr) continue;
        const char* eq = std::strrchr(line, '=');
        m_iVersion = eq != nullptr ? ReadHex(eq + 1) : 0;
    }

    int device = CONTROLLER_KEYBOARD1;
    for (int i = 0; i < m_Lines.GetCount(); ++i) {
        const char* line = m_Lines.GetLine(i);
        if (std::strstr(line, "#VER") != nullptr) continue;
        bool section = false;
        for (int d = 0; d < 5; ++d) {
            if (std::strcmp(line, kSectionNames[d]) == 0) {
                device = d;
                section = true;
                break;
            }
        }
        if (section) continue;

        int action = 0, value = 0;
        const char* first = std::strchr(line, '=');
        if (first != nullptr) {
            // A name too long for the action table is no action; the length is checked
            // before any copy.
            size_t nameLen = static_cast<size_t>(first - line);
            if (nameLen < static_cast<size_t>(CActionNameList::kNameSize)) {
                char name[CActionNameList::kNameSize];
                std::memcpy(name, line, nameLen);
                name[nameLen] = '\0';
                action = m_ActionNames.GetID(name);
            }
            value = ReadHex(std::strrchr(line, '=') + 1);
        }
        m_entries.emplace_back(device, action, value);
    }
    m_iCount = static_cast<int>(m_entries.size());
    return true;
}

CControllerEntry CControllerDef::GetEntry(int i) const {
    if (i < 0 || i >= m_iCount) return CControllerEntry();
    return m_entries[static_cast<size_t>(i)];
}
