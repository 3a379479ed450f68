// The model manager: .BSO models loaded by name, once each, with a vertex buffer and an index
// buffer per surface and the textures the model names. One instance of 64 entries lives in
// the graphics manager (m_pGeomMan).
#pragma once
#include <string>
#include <vector>

#include "engine/model/geom_data.h"
#include "platform/sys/recent_names.h"
#include "platform/sys/thread.h"

class CgmVB;
class CgmIB;

// The draw record of one surface, in surface order.
struct CGeomManSurface {
    int iReserved = 0;
    int iVertexCount = 0;
    int iIndexCount = 0;
    CgmVB* pVB = nullptr;     // null when the surface has no vertices
    CgmIB* pIB = nullptr;     // null for a point set
    int iTexture = -1;        // negative: none
};

// A diagnostic list of the surfaces of a loaded model: names, and the first point of each
// point set.
class CSurfaceList {
public:
    struct Item {
        std::string name;
        int count = 0;
        bool point = false;
        float pos[3] = {0, 0, 0};
    };
    void Create(CGeomData& geom);
    std::vector<Item> m_Items;
};

class CGeomManEntry {
public:
    CGeomManEntry() = default;
    ~CGeomManEntry();
    CGeomManEntry(const CGeomManEntry&) = delete;
    CGeomManEntry& operator=(const CGeomManEntry&) = delete;

    int Load();
    int Unload();
    int Free();

    int m_iState = -1;          // -1 free, 0 named, 1 loaded
    char m_szName[64] = {};
    char m_szSubDir[64] = {};
    CGeomData m_Geom;
    int m_iTextureCount = 0;
    int m_iFrameCount = 0;
    int m_iSurfaceCount = 0;
    CGeomManSurface* m_pSurfaces = nullptr;
    void* m_pUserData = nullptr;
    CSurfaceList* m_pSurfaceList = nullptr;
    // The whole file, read by the pre-loader and waiting for the game thread to load it.
    std::vector<uint8_t> m_Pending;
    bool m_bPending = false;

private:
    void ReleaseBuffers();
};

class CGeomMan {
public:
    explicit CGeomMan(int count = 64);
    ~CGeomMan();
    CGeomMan(const CGeomMan&) = delete;
    CGeomMan& operator=(const CGeomMan&) = delete;

    // Replaces the table by count free entries. 1.
    int Create(int count);
    // Names an entry for the model if needed and loads it. 1, or 0 when it could not be loaded.
    int NewLoad(const char* name);
    // Loads the named entry (1 at once when loaded) and rebuilds its surface list.
    int Load(const char* name);
    // Case-insensitive match of the whole name over all entries, or -1.
    int Find(const char* name) const;
    // Always null (no entry carries user data).
    void* GetUserData(const char* name);
    int UnloadFree(const char* name);
    int UnloadAll();

    // The pre-loader's load: names the entry and reads its file, leaving the buffers to the
    // next NewLoad or Load of the name on the game thread. 1 or 0.
    int PreloadFile(const char* name);

    // The entry at an index, or null.
    CGeomManEntry* GetEntry(int index);
    // The loaded entry of a name, or null.
    CGeomManEntry* FindLoaded(const char* name);

    int m_iCapacity = 0;
    CGeomManEntry* m_pEntries = nullptr;

private:
    // The entry of the name, naming a free one when there is none; null when the table is full.
    CGeomManEntry* NameEntry(const char* name);

    // The game thread and the pre-loader's thread may both be in here.
    mutable plat::RecursiveLock m_Lock;
    mutable plat::RecentNames m_Recent;   // where Find found each name last (under m_Lock)
};

// The model manager of the graphics manager, or null.
CGeomMan* GetGeomMan();
