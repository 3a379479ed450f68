/*
 * Keeps a fixed-size table of named sprite entries, matched by upper-cased name. Each entry either
 * owns a sprite object or, when its extension is "spb", lists sub-names that are unloaded with it.
 * Create sizes the table and deletes what it owned, and AddEntry fills the first free slot.
 * UnloadFree releases an entry's object, or recurses into itself for each of a bank's sub-names,
 * then returns the slot to free. UnloadAll runs UnloadFree on every loaded slot, and every lookup
 * goes through Find.
 */
#include "engine/sprite/sprite_man.h"

#include <cctype>
#include <cstdint>
#include <strings.h>

#include "engine/sprite/sprite.h"
#include "engine/util/debug.h"

namespace {

// Casting through unsigned char keeps toupper's argument in its defined range for bytes above 127;
// e.g. "ship.spb" becomes "SHIP.SPB".
std::string UpperName(const std::string& s) {
    std::string u = s;
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// The compare takes everything after the first dot, so "A.SPB" is a bank and "A.B.SPB" is not.
bool IsBank(const std::string& name) {
    const size_t dot = name.find('.');
    return dot != std::string::npos && strcasecmp(name.c_str() + dot + 1, "spb") == 0;
}

}  // namespace

CSpriteSetTable::~CSpriteSetTable() {
    for (CSpriteSetEntry& e : m_Entries)
        if (e.m_bOwned) delete e.m_pObject;
}

int CSpriteSetTable::Create(int count) {
    DebugPrintf("*** %s::Create() : Started. \n", m_pszClass);
    DebugPrintf("*** %s::Create() : Started. this = %X \n", m_pszClass,
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)));
    // Owned objects are deleted before clear, since entries hold raw pointers. A negative count
    // gives an empty table.
    for (CSpriteSetEntry& e : m_Entries)
        if (e.m_bOwned) delete e.m_pObject;
    m_Entries.clear();
    m_iCapacity = count > 0 ? count : 0;
    m_Entries.resize(static_cast<size_t>(m_iCapacity));
    m_iCount = 0;
    DebugPrintf("*** %s::Create() : Completed. \n", m_pszClass);
    DebugPrintf("*** %s::Create() : Completed. this = %X \n", m_pszClass,
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)));
    return 1;
}

int CSpriteSetTable::Find(const std::string& name) const {
    const std::string upper = UpperName(name);
    // An empty name never matches, so free entries, which have an empty name and state -1, cannot
    // be found.
    if (upper.empty()) return -1;
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].m_iState >= 0 && m_Entries[i].m_Name == upper) return static_cast<int>(i);
    return -1;
}

int CSpriteSetTable::AddEntry(const std::string& name, CgmSprite* object, const std::vector<std::string>& subNames) {
    // Duplicates are refused before a slot is taken. A null object makes an unowned entry, which
    // is how a bank holding only sub-names is stored.
    if (name.empty() || Find(name) >= 0) return 0;
    for (CSpriteSetEntry& e : m_Entries) {
        if (e.m_iState < 0) {
            e.m_Name = UpperName(name);
            e.m_iState = 1;
            e.m_pObject = object;
            e.m_bOwned = object != nullptr;
            e.m_SubNames = subNames;
            ++m_iCount;
            return 1;
        }
    }
    return 0;
}

void CSpriteSetTable::Unload(CSpriteSetEntry& e) {
    if (IsBank(e.m_Name)) {
        // Marked while its sub-names go, so a bank that names itself (or a bank naming it)
        // is not unloaded twice.
        e.m_iFlag = 1;
        const std::vector<std::string> subs = e.m_SubNames;
        for (const std::string& s : subs) UnloadFree(s);
    } else if (e.m_bOwned) {
        delete e.m_pObject;
    }
    e.m_pObject = nullptr;
    e.m_bOwned = 0;
    e.m_iFlag = 0;
    e.m_iState = 0;
}

int CSpriteSetTable::UnloadFree(const std::string& name) {
    const std::string upper = UpperName(name);
    DebugPrintf("**** %s::UnloadFree() : Started. file = %s \n", m_pszClass, upper.c_str());
    int index = Find(upper);
    if (index < 0) {
        DebugPrintf("**** %s::NewLoad() : ERROR!!  - %s::Free() Failed. #1  file = %s \n", m_pszClass, m_pszClass,
                    upper.c_str());
        return 0;
    }
    if (m_Entries[static_cast<size_t>(index)].m_iFlag != 0) return 0;   // being unloaded already
    if (m_Entries[static_cast<size_t>(index)].m_iState >= 0) {
        DebugPrintf("**** %s::Unload() : file = %s \n", m_pszClass, upper.c_str());
        Unload(m_Entries[static_cast<size_t>(index)]);
    }
    // The entry is looked up again because the recursive UnloadFree calls for a bank's sub-names
    // change the table. Unload leaves state 0, which Find still matches.
    index = Find(upper);
    if (index < 0) {
        DebugPrintf("**** %s::NewLoad() : ERROR!!  - %s::Free() Failed. #2  file = %s \n", m_pszClass, m_pszClass,
                    upper.c_str());
        return 0;
    }
    CSpriteSetEntry& e = m_Entries[static_cast<size_t>(index)];
    --m_iCount;
    // Assigning a default entry frees the slot: state -1, empty name, no sub-names.
    e = CSpriteSetEntry();
    DebugPrintf("**** %s::UnloadFree() : Completed. file = %s \n", m_pszClass, upper.c_str());
    return 1;
}

int CSpriteSetTable::UnloadAll() {
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        // Only loaded entries (state 1) are unloaded; named entries at state 0 stay. The name is
        // copied because UnloadFree resets the very entry it came from.
        if (m_Entries[i].m_iState > 0) {
            const std::string name = m_Entries[i].m_Name;
            UnloadFree(name);
        }
    }
    return 1;
}
