// The sprite-set managers: tables of named sprite objects the graphics manager creates at
// start-up (768 and 256 entries). Nothing in the game names or loads an entry; the flight
// scenes empty both tables with UnloadAll.
#pragma once
#include <string>
#include <vector>

class CgmSprite;

struct CSpriteSetEntry {
    int m_iFlag = 0;          // 1 while a bank's sub-names are being unloaded
    int m_iState = -1;        // -1 free, 0 named, 1 loaded
    int m_bOwned = 0;
    CgmSprite* m_pObject = nullptr;
    std::vector<std::string> m_SubNames;   // a bank ("spb") unloads these instead
    std::string m_Name;
};

// The table behind both managers; className names it in the log.
class CSpriteSetTable {
public:
    explicit CSpriteSetTable(const char* className) : m_pszClass(className) {}
    ~CSpriteSetTable();
    CSpriteSetTable(const CSpriteSetTable&) = delete;
    CSpriteSetTable& operator=(const CSpriteSetTable&) = delete;

    int Create(int count);
    // Names a free entry and gives it an object (owned) or bank sub-names. 1, or 0 when the
    // table is full or the name is in use.
    int AddEntry(const std::string& name, CgmSprite* object, const std::vector<std::string>& subNames = {});
    int UnloadFree(const std::string& name);
    int UnloadAll();
    int Find(const std::string& name) const;

    int m_iCapacity = 0;
    int m_iCount = 0;
    std::vector<CSpriteSetEntry> m_Entries;

private:
    void Unload(CSpriteSetEntry& e);
    const char* m_pszClass;
};

class CSpriteMan : public CSpriteSetTable {
public:
    CSpriteMan() : CSpriteSetTable("CSpriteMan") {}
};

class CSprite3DMan : public CSpriteSetTable {
public:
    CSprite3DMan() : CSpriteSetTable("CSprite3DMan") {}
};
