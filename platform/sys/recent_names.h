// Where a table of named entries last found a name. A table asked for the same few names again
// and again (every frame draws with them) looks at the entries it found the name at before it
// searches: the entry still decides, and a remembered place only counts while the entry there
// holds the name. This gives what the search gives as long as the table names no two entries
// alike, which its naming (only after a search found no entry) sees to.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace plat {

class RecentNames {
public:
    RecentNames() { Forget(); }
    RecentNames(const RecentNames&) = delete;
    RecentNames& operator=(const RecentNames&) = delete;
    void Forget() { m_index.fill(-1); }

    // The index a table holds a name at, looked for where the name is remembered (-1: not
    // found there). holds(i) says whether entry i holds the name; letter case does not tell
    // names apart here. Each name has two places, so that two names busy at once need not
    // push each other out.
    template <class Holds>
    int Recall(const char* name, int capacity, Holds&& holds) {
        Places(name);
        for (int* p : {m_first, m_second})
            if (*p >= 0 && *p < capacity && holds(*p)) return *p;
        return -1;
    }
    // Remembers where the name last given to Recall was found; live(i) says whether entry i
    // holds any name (a place in use for another name is kept).
    template <class Live>
    void Remember(int index, int capacity, Live&& live) {
        int* p = (*m_first >= 0 && *m_first < capacity && live(*m_first)) ? m_second : m_first;
        *p = index;
    }

    // The first index of 0 .. capacity - 1 that holds the name, looked for where it was found
    // before; -1 when none does. live(i): whether entry i holds any name.
    template <class Holds, class Live>
    int Find(const char* name, int capacity, Holds&& holds, Live&& live) {
        const int recent = Recall(name, capacity, holds);
        if (recent >= 0) return recent;
        for (int i = 0; i < capacity; ++i) {
            if (!holds(i)) continue;
            Remember(i, capacity, live);
            return i;
        }
        return -1;
    }

private:
    void Places(const char* name) {
        uint32_t h = 2166136261u;
        for (const char* c = name; *c != '\0'; ++c) {
            // Folded as strcasecmp folds in the C locale; a name folded otherwise is only
            // searched for again.
            const uint32_t u = static_cast<unsigned char>(*c);
            h ^= (u >= 'a' && u <= 'z') ? u - 32u : u;
            h *= 16777619u;
        }
        m_first = &m_index[h % kSlots];
        m_second = &m_index[(h >> 16) % kSlots];
    }
    static constexpr size_t kSlots = 256;
    std::array<int, kSlots> m_index;
    int* m_first = nullptr;
    int* m_second = nullptr;
};

}  // namespace plat
