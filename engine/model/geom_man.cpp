/*
 * Keeps a fixed pool of named model entries and loads each .BSO model into graphics buffers. An
 * entry's state is -1 for a free slot, 0 for a named slot not yet loaded and 1 for a loaded model.
 * Loading parses the file into the entry's CGeomData and copies every surface's vertex and index
 * data straight into newly created buffers, then a CSurfaceList records each surface. Every public
 * CGeomMan call takes a recursive lock, so they can call one another. PreloadFile reads the file
 * ahead without the lock and leaves the bytes on the entry, and Load later parses those instead of
 * opening the file.
 */
#include "engine/model/geom_man.h"

#include <cstdio>
#include <mutex>
#include <cstring>
#include <strings.h>

#include "engine/graph/graph_man.h"
#include "engine/graph/vb.h"
#include "engine/tex/tex_man.h"
#include "engine/util/debug.h"
#include "platform/sys/files.h"

// Null whenever there is no graphics manager.
CGeomMan* GetGeomMan() { return g_pGraphMan != nullptr ? g_pGraphMan->m_pGeomMan : nullptr; }

namespace {

// The name has a '.' as its fourth character from the end.
bool HasExtension(const char* name) {
    // Only three-character extensions are recognised: for "a.bso", n is 5 and name[1] is the '.'.
    const size_t n = std::strlen(name);
    return n >= 4 && name[n - 4] == '.';
}

bool IsBso(const char* name) {
    // Only all-lowercase or all-uppercase endings match, so "Bso" is not taken for a model.
    const char* ext = name + std::strlen(name) - 3;
    return std::strcmp(ext, "bso") == 0 || std::strcmp(ext, "BSO") == 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// CSurfaceList

void CSurfaceList::Create(CGeomData& geom) {
    // Each call rebuilds the list from scratch: triangle surfaces are counted by indices, and
    // point sets by vertices.
    m_Items.clear();
    const int n = geom.GetSurfaceCount();
    DebugPrintf("    ****** CSurfaceList::Create() : Started. SurfaceNum = %d \n", n);
    for (int i = 0; i < n; ++i) {
        const CBsoSurface* s = geom.GetSurface(i);
        Item item;
        item.name = s->szName;
        if (s->dwIndexCount != 0) {
            item.count = static_cast<int>(s->dwIndexCount);
            DebugPrintf("        ----- : name=%s, count=%d \n", s->szName, item.count);
        } else {
            item.count = static_cast<int>(s->dwVertexCount);
            item.point = true;
            // The first vertex as it sits in the surface's buffer.
            if (s->pVB != nullptr && s->pVB->m_pVertexBuffer != nullptr && s->dwVertexCount > 0) {
                const std::vector<uint8_t>& data = s->pVB->m_pVertexBuffer->Data();
                if (data.size() >= sizeof(CBsoVertex)) {
                    CBsoVertex v;
                    std::memcpy(&v, data.data(), sizeof v);
                    item.pos[0] = v.x;
                    item.pos[1] = v.y;
                    item.pos[2] = v.z;
                }
            }
            DebugPrintf("        POINT : name=%s, count=%d, Point=( %f, %f, %f ) \n", s->szName, item.count,
                        static_cast<double>(item.pos[0]), static_cast<double>(item.pos[1]),
                        static_cast<double>(item.pos[2]));
        }
        m_Items.push_back(item);
    }
}

// ---------------------------------------------------------------------------------------
// CGeomManEntry

CGeomManEntry::~CGeomManEntry() {
    // Buffers are released before the list is deleted.
    ReleaseBuffers();
    delete m_pSurfaceList;
}

void CGeomManEntry::ReleaseBuffers() {
    if (m_pSurfaces != nullptr) {
        for (int i = 0; i < m_iSurfaceCount; ++i) {
            // The vertex buffer owns its index buffer; a lone index buffer goes by itself.
            CGeomManSurface& s = m_pSurfaces[i];
            if (s.pVB != nullptr) {
                if (s.pVB->m_pIndexBuffer != s.pIB) delete s.pIB;
                delete s.pVB;
            } else {
                delete s.pIB;
            }
            s.pVB = nullptr;
            s.pIB = nullptr;
        }
        delete[] m_pSurfaces;
        m_pSurfaces = nullptr;
    }
    // Clears every parsed surface's buffer pointer, even when m_pSurfaces was already null, so
    // that no surface keeps pointing at a deleted buffer.
    for (int i = 0; i < m_Geom.GetSurfaceCount(); ++i) m_Geom.GetSurface(i)->pVB = nullptr;
}

int CGeomManEntry::Load() {
    DebugPrintf("  *** CGeomManEntry::Load() : Started. Filename = %s \n", m_szName);
    // An already loaded entry is not read again.
    if (m_iState == 1) return 1;
    // A name with no extension fails, while a name that is not .BSO succeeds with nothing loaded
    // and its state unchanged.
    if (!HasExtension(m_szName)) return 0;
    if (!IsBso(m_szName)) {
        DebugPrintf("  *** CGeomManEntry::Load() : Completed. Filename = %s \n", m_szName);
        return 1;
    }
    // A previous failed attempt left nothing behind (it unloaded itself), but be sure.
    ReleaseBuffers();
    m_Geom.Free();

    CTexMan* texMan = GetTexMan();
    // The path is the texture manager's directory followed by the name, e.g. "data\\" + "car.bso".
    const std::string path = (texMan != nullptr ? texMan->m_szDir : std::string()) + m_szName;
    // Pending bytes from PreloadFile are moved in and used once, and are cleared on either outcome
    // so that a retry reads the file itself.
    const int read = m_bPending ? m_Geom.ReadBsoHeld(std::move(m_Pending), path.c_str()) : m_Geom.ReadBso(path.c_str());
    m_Pending.clear();
    m_bPending = false;
    if (read == 0) {
        // A missing or refused file: the entry stays named with an empty model, harmless to
        // draw, and the caller hears of it.
        DebugPrintf("  *** CGeomManEntry::Load() : ERROR!! The model cannot be read.  Filename = %s \n", m_szName);
        Unload();
        return 0;
    }

    m_iFrameCount = m_Geom.GetFrameCount();
    m_iSurfaceCount = m_Geom.GetSurfaceCount();
    m_iTextureCount = m_Geom.GetTextureCount();
    // One entry-side record per surface, or null when the model has none.
    m_pSurfaces = m_iSurfaceCount > 0 ? new CGeomManSurface[m_iSurfaceCount] : nullptr;
    CSurfaceBufferPair* pairs = m_Geom.AllocSurfaceBuffers();
    m_Geom.OpenVertexData();

    bool failed = false;
    for (int i = 0; i < m_iSurfaceCount && !failed; ++i) {
        CBsoSurface* surf = m_Geom.GetSurface(i);
        const int V = static_cast<int>(surf->dwVertexCount);
        const int I = static_cast<int>(surf->dwIndexCount);
        gfx::DWORD usage;
        gfx::PrimitiveType type;
        int primitives;
        // A surface without indices is drawn as points, one primitive per vertex; otherwise it is
        // a triangle list, e.g. 36 indices give 12 triangles.
        if (I == 0) {
            usage = gfx::USAGE_POINTS;
            type = gfx::PT_POINTLIST;
            primitives = V;
        } else {
            usage = 0;
            type = gfx::PT_TRIANGLELIST;
            primitives = I / 3;
        }
        CgmIB* ib = nullptr;
        if (I > 0) {
            // Indices are 16 bits, so 36 indices need 72 bytes.
            ib = g_pGraphMan != nullptr ? g_pGraphMan->CreateIndexBuffer(static_cast<uint32_t>(I) * 2, usage, gfx::FMT_INDEX16, gfx::POOL_MANAGED) : nullptr;
            if (ib == nullptr) {
                DebugPrintf("*** CGeomManEntry::Load() : ERROR!! #1  Filename = %s \n", m_szName);
                failed = true;
                break;
            }
            // The index buffer is stored on the entry before the vertex buffer is made, so if that
            // creation fails, Unload still finds the lone index buffer and deletes it.
            ib->m_iIndexCount = I;
            m_pSurfaces[i].pIB = ib;
        }
        CgmVB* vb = nullptr;
        // A surface with no vertices gets no vertex buffer.
        if (V >= 1) {
            // 32 bytes per vertex: 100 vertices take 3200 bytes.
            vb = g_pGraphMan != nullptr ? g_pGraphMan->CreateVertexBuffer(static_cast<uint32_t>(V) * BSO_VERTEX_SIZE, usage,
                                                                           gfx::FVF_XYZ | gfx::FVF_NORMAL | gfx::FVF_TEX1, gfx::POOL_MANAGED)
                                        : nullptr;
            if (vb == nullptr) {
                DebugPrintf("*** CGeomManEntry::Load() : ERROR!! #2  Filename = %s \n", m_szName);
                failed = true;
                break;
            }
            // Linking the index buffer here lets ReleaseBuffers free both buffers through the
            // vertex buffer.
            vb->m_pIndexBuffer = ib;
            vb->m_iStride = BSO_VERTEX_SIZE;
            vb->m_dwFVF = gfx::FVF_XYZ | gfx::FVF_NORMAL | gfx::FVF_TEX1;
            vb->m_iVertexCount = V;
            vb->m_iPrimType = type;
            vb->m_iPrimCount = primitives;
            m_pSurfaces[i].pVB = vb;
        }
        // Straight from the file into the buffers.
        uint8_t* vdata = nullptr;
        uint8_t* idata = nullptr;
        // Both failure paths break out before these locks, so no buffer is ever left locked. Both
        // buffers stay locked while ReadSurfaceData writes into them.
        if (vb != nullptr) vb->m_pVertexBuffer->Lock(0, 0, &vdata, 0);
        if (ib != nullptr) ib->m_pIndexBuffer->Lock(0, 0, &idata, 0);
        // When AllocSurfaceBuffers returns null, no surface data is copied at all.
        if (pairs != nullptr) {
            pairs[i].pVertices = vdata;
            pairs[i].pIndices = idata;
            if (m_Geom.ReadSurfaceData(i, &pairs[i]) == 0) {
                // The data changed under us or cannot be read: draw nothing harmful.
                DebugPrintf("*** CGeomManEntry::Load() : The data of surface %d cannot be read.  Filename = %s \n", i, m_szName);
                // Zeroed indices all point at vertex 0, so every triangle collapses and nothing
                // visible is drawn.
                if (vdata) std::memset(vdata, 0, static_cast<size_t>(V) * BSO_VERTEX_SIZE);
                if (idata) std::memset(idata, 0, static_cast<size_t>(I) * 2);
            }
        }
        if (vb != nullptr) vb->m_pVertexBuffer->Unlock();
        if (ib != nullptr) ib->m_pIndexBuffer->Unlock();
        m_pSurfaces[i].iVertexCount = V;
        m_pSurfaces[i].iIndexCount = I;
        m_pSurfaces[i].iTexture = surf->iTexture;
        // Links the parsed surface to its buffer; CSurfaceList::Create reads point positions
        // through it, and ReleaseBuffers clears it.
        surf->pVB = vb;
    }
    // The pairs are freed before the failure check, so they are released on both paths.
    m_Geom.FreeSurfaceBuffers(pairs);
    if (failed) {
        // Nothing of a half-made model is kept: a later attempt starts clean.
        Unload();
        return 0;
    }
    // Textures are handed to the texture manager only once every surface has succeeded.
    if (texMan != nullptr)
        for (int t = 0; t < m_iTextureCount; ++t) texMan->NewLoad(m_Geom.GetTextureName(t));
    m_iState = 1;
    DebugPrintf("  *** CGeomManEntry::Load() : Completed. Filename = %s \n", m_szName);
    return 1;
}

// Unloading keeps the name, since the state drops to 0 rather than -1. A name without an extension
// is refused with its state left as it was.
int CGeomManEntry::Unload() {
    DebugPrintf("*** CGeomManEntry::Unload() : Started. Filename = %s \n", m_szName);
    if (!HasExtension(m_szName)) {
        DebugPrintf("*** CGeomManEntry::Unload() :   Check #00. \n");
        return 0;
    }
    DebugPrintf("*** CGeomManEntry::Unload() :   Check #01. \n");
    if (IsBso(m_szName)) {
        DebugPrintf("*** CGeomManEntry::Unload() :   Check #02. \n");
        DebugPrintf("*** CGeomManEntry::Unload() :   Check #03. \n");
        ReleaseBuffers();
        DebugPrintf("*** CGeomManEntry::Unload() :   Check #04. \n");
        m_Geom.Free();
        DebugPrintf("*** CGeomManEntry::Unload() :   Check #05. \n");
    }
    DebugPrintf("*** CGeomManEntry::Unload() :   Check #06. \n");
    m_iState = 0;
    m_iTextureCount = 0;
    m_iFrameCount = 0;
    m_iSurfaceCount = 0;
    m_pSurfaces = nullptr;
    DebugPrintf("*** CGeomManEntry::Unload() : Completed. Filename = %s \n", m_szName);
    return 1;
}

// Drops any pending bytes and marks the slot free. The name stays in place, but Find ignores free
// slots. Returns 0 if the slot was already free.
int CGeomManEntry::Free() {
    m_Pending.clear();
    m_bPending = false;
    if (m_iState == -1) return 0;
    m_iState = -1;
    return 1;
}

// ---------------------------------------------------------------------------------------
// CGeomMan

CGeomMan::CGeomMan(int count) { Create(count); }

CGeomMan::~CGeomMan() {
    UnloadAll();
    delete[] m_pEntries;
}

// Any previous entries are deleted, and their destructors release their buffers. A count of 0 or
// less leaves no entries, so every lookup then returns null.
int CGeomMan::Create(int count) {
    std::lock_guard<plat::RecursiveLock> lock(m_Lock);
    delete[] m_pEntries;
    m_pEntries = nullptr;
    m_iCapacity = count > 0 ? count : 0;
    if (m_iCapacity > 0) m_pEntries = new CGeomManEntry[m_iCapacity];
    m_Recent.Forget();
    return 1;
}

// Turns any out-of-range index, including Find's -1, into null.
CGeomManEntry* CGeomMan::GetEntry(int index) {
    return index >= 0 && index < m_iCapacity ? &m_pEntries[index] : nullptr;
}

CGeomManEntry* CGeomMan::FindLoaded(const char* name) {
    std::lock_guard<plat::RecursiveLock> lock(m_Lock);
    CGeomManEntry* e = GetEntry(Find(name));
    return e != nullptr && e->m_iState >= 1 ? e : nullptr;
}

int CGeomMan::Find(const char* name) const {
    std::lock_guard<plat::RecursiveLock> lock(m_Lock);
    if (name == nullptr || name[0] == '\0') return -1;
    // A slot matches when it is live and its name equals the given one, ignoring case; free slots
    // are skipped by both tests.
    auto holds = [&](int i) { return m_pEntries[i].m_iState >= 0 && strcasecmp(m_pEntries[i].m_szName, name) == 0; };
    return m_Recent.Find(name, m_iCapacity, holds, [&](int i) { return m_pEntries[i].m_iState >= 0; });
}

int CGeomMan::NewLoad(const char* name) {
    DebugPrintf("\n");
    DebugPrintf("*** CGeomMan::NewLoad() : Started. name = %s \n", name != nullptr ? name : "");
    if (name == nullptr || name[0] == '\0') {
        DebugPrintf("*** CGeomMan::NewLoad() : Completed. (Already Loaded...) \n");
        return 0;
    }
    // A name as long as the array would leave no room for its terminator.
    if (std::strlen(name) >= sizeof m_pEntries[0].m_szName) {
        DebugPrintf("*** CGeomMan::NewLoad() : The name is too long. name = %s \n", name);
        DebugPrintf("*** CGeomMan::NewLoad() : Failed. \n");
        return 0;
    }
    std::lock_guard<plat::RecursiveLock> lock(m_Lock);
    // Null here means the name had no slot and every slot was already in use.
    if (NameEntry(name) == nullptr) {
        DebugPrintf("*** CGeomMan::NewLoad() : Completed. (Already Loaded...) \n");
        return 0;
    }
    const int result = Load(name);
    DebugPrintf(result != 0 ? "*** CGeomMan::NewLoad() : Completed. \n" : "*** CGeomMan::NewLoad() : Failed. \n");
    return result != 0 ? 1 : 0;
}

int CGeomMan::Load(const char* name) {
    std::lock_guard<plat::RecursiveLock> lock(m_Lock);
    CGeomManEntry* e = GetEntry(Find(name));
    if (e == nullptr) return 0;
    // The surface list is rebuilt only after a successful entry load, which includes non-.BSO
    // names; those get a list of an empty model.
    if (e->m_iState > 0) return 1;
    const int result = e->Load();
    if (result != 0) {
        delete e->m_pSurfaceList;
        e->m_pSurfaceList = new CSurfaceList;
        e->m_pSurfaceList->Create(e->m_Geom);
    }
    return result;
}

void* CGeomMan::GetUserData(const char* name) {
    std::lock_guard<plat::RecursiveLock> lock(m_Lock);
    CGeomManEntry* e = GetEntry(Find(name));
    return e != nullptr ? e->m_pUserData : nullptr;
}

int CGeomMan::UnloadFree(const char* name) {
    std::lock_guard<plat::RecursiveLock> lock(m_Lock);
    CGeomManEntry* e = GetEntry(Find(name));
    if (e == nullptr) return 0;
    int result = 1;
    // The slot is freed even when Unload refuses it, and that refusal is reported as 0.
    if (e->m_iState != -1 && e->Unload() == 0) result = 0;
    e->Free();
    return result;
}

int CGeomMan::UnloadAll() {
    std::lock_guard<plat::RecursiveLock> lock(m_Lock);
    for (int i = 0; i < m_iCapacity; ++i) {
        CGeomManEntry& e = m_pEntries[i];
        // Entries in state 0 are skipped, so named but unloaded slots keep their names and any
        // pending bytes.
        if (e.m_iState < 1) continue;
        e.Unload();
        e.Free();
    }
    return 1;
}

CGeomManEntry* CGeomMan::NameEntry(const char* name) {
    std::lock_guard<plat::RecursiveLock> lock(m_Lock);
    // An existing live slot for the name is reused whatever its state.
    if (CGeomManEntry* found = GetEntry(Find(name))) return found;
    CGeomManEntry* e = nullptr;
    // Takes the lowest-numbered free slot.
    for (int i = 0; i < m_iCapacity && e == nullptr; ++i)
        if (m_pEntries[i].m_iState == -1) e = &m_pEntries[i];
    if (e == nullptr) return nullptr;
    std::snprintf(e->m_szName, sizeof e->m_szName, "%s", name);
    e->m_iState = 0;
    e->m_szSubDir[0] = '\0';
    // The subdirectory is everything before the last backslash, e.g. "cars\\red.bso" gives "cars";
    // the length check done by callers keeps it inside the array.
    if (const char* slash = std::strrchr(name, '\\')) {
        const size_t n = static_cast<size_t>(slash - name);
        std::memcpy(e->m_szSubDir, name, n);
        e->m_szSubDir[n] = '\0';
    }
    return e;
}

int CGeomMan::PreloadFile(const char* name) {
    if (name == nullptr || name[0] == '\0' || std::strlen(name) >= sizeof m_pEntries[0].m_szName) return 0;
    std::string path;
    {
        std::lock_guard<plat::RecursiveLock> lock(m_Lock);
        CGeomManEntry* e = NameEntry(name);
        if (e == nullptr) return 0;
        // Nothing is read for a model that is already loaded or already has its bytes waiting.
        if (e->m_iState >= 1 || e->m_bPending) return 1;
        if (!IsBso(name)) return 1;  // nothing to read ahead
        CTexMan* texMan = GetTexMan();
        path = (texMan != nullptr ? texMan->m_szDir : std::string()) + name;
    }
    // Reading the file is the slow part: it runs without the lock.
    std::vector<uint8_t> file;
    std::string why;
    // The read is size-limited, and its reason for failing goes into why.
    const bool read = plat::ReadOutsideFile(path, plat::file_limit::kModel, file, &why) == plat::FileRead::Ok;
    std::lock_guard<plat::RecursiveLock> lock(m_Lock);
    // The slot is looked up again after relocking, because it may have been freed or given another
    // name in the meantime.
    CGeomManEntry* e = GetEntry(Find(name));
    if (e == nullptr) return 0;  // unloaded meanwhile
    // Another load or preload may have finished while the lock was released; the bytes just read
    // are then dropped.
    if (e->m_iState >= 1 || e->m_bPending) return 1;
    if (!read) {
        DebugPrintf("*** CGeomMan::PreloadFile() : Cannot read %s (%s) \n", path.c_str(), why.c_str());
        return 0;
    }
    // The bytes stay on the entry until Load consumes them or Free drops them.
    e->m_Pending = std::move(file);
    e->m_bPending = true;
    return 1;
}
