// Where a table of named entries last found a name. A table asked for the same few names again
// and again (every frame draws with them) looks at the entry it found the name at last time
// before it searches: the entry still decides, and a remembered place only counts while the
// entry there holds the name. This gives what the search gives as long as the table names no
// two entries alike, which its naming (only after a search found no entry) sees to.
#pragma once
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>

class CRecentNames {
public:
    CRecentNames() { Forget(); }
    void Forget() { m_iIndex.fill(-1); }
    // The remembered index of a name (-1: none); letter case does not tell names apart here.
    int& Of(const char* name) {
        uint32_t h = 2166136261u;
        for (const char* p = name; *p != '\0'; ++p) {
            h ^= static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(*p)));
            h *= 16777619u;
        }
        return m_iIndex[h % kSlots];
    }

private:
    static constexpr size_t kSlots = 64;
    std::array<int, kSlots> m_iIndex;
};
