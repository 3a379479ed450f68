/*
 * Keeps a fixed array of texture entries, each named by upper-cased base name and extension,
 * loaded from m_szDir followed by the file name and handed out as CTexture wrappers. NewLoad and
 * PreloadFile both go through NameEntry, which reuses the entry holding a known base name or names
 * the first free one. PreloadFile decodes without the lock and parks the picture in m_pPending;
 * the next NewLoad or GetTexture makes the device texture through FinishPending. UnloadFree
 * unloads an entry (state 0), then frees it (state -1). Every table operation takes the recursive
 * lock, so the methods can call one another while holding it.
 */
#include "engine/tex/tex_man.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/graph/graph_man.h"
#include "engine/util/debug.h"
#include "platform/d3dx/texture_create.h"
#include "platform/d3dx/texture_file.h"

namespace {

// File names are at most 63 characters. A name that is null, empty, longer, or has an empty
// base name (".dds") is refused.
constexpr size_t kMaxName = 63;

// Works on an upper-cased copy; e.g. "ship.dds" gives base "SHIP", ext "DDS" and upper "SHIP.DDS".
// The loop copies len + 1 bytes so the terminator comes along; upper, when given, must hold 64
// bytes.
bool PrepareName(const char* fileName, char* base, char* ext, char* upper = nullptr) {
    base[0] = ext[0] = '\0';
    if (fileName == nullptr) return false;
    // strnlen stops at 64, so an overlong name is refused without being scanned to its end.
    const size_t len = strnlen(fileName, kMaxName + 1);
    if (len == 0 || len > kMaxName) return false;
    char copy[kMaxName + 1];
    for (size_t i = 0; i <= len; ++i) copy[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(fileName[i])));
    SplitFileName(copy, base, ext);
    if (upper != nullptr) std::memcpy(upper, copy, len + 1);
    return base[0] != '\0';
}

bool IsXprExt(const char* ext) { return std::strcmp(ext, "XPR") == 0 || std::strcmp(ext, "xpr") == 0; }

}  // namespace

void SplitFileName(const char* name, char* base, char* ext, int baseSize, int extSize) {
    base[0] = ext[0] = '\0';
    if (name == nullptr) return;
    const char* dot = std::strchr(name, '.');
    // Splits at the first dot without changing case: "a.b.dds" gives base "a" and ext "b.dds", cut
    // to extSize - 1.
    const size_t baseLen = dot != nullptr ? static_cast<size_t>(dot - name) : std::strlen(name);
    const size_t b = std::min(baseLen, static_cast<size_t>(baseSize - 1));
    std::memcpy(base, name, b);
    base[b] = '\0';
    if (dot != nullptr) {
        const size_t e = std::min(std::strlen(dot + 1), static_cast<size_t>(extSize - 1));
        std::memcpy(ext, dot + 1, e);
        ext[e] = '\0';
    }
}

CTexMan* GetTexMan() { return g_pGraphMan != nullptr ? g_pGraphMan->m_pTexMan : nullptr; }

// ---- CTexture ----

CTexture::CTexture() = default;

CTexture::~CTexture() { Release(); }

gfx::HRESULT CTexture::Create(const char* file, const char* dir, gfx::Format format) {
    (void)format;  // the loader keeps the file's own texels
    std::string path = std::string(dir != nullptr ? dir : "") + (file != nullptr ? file : "");
    // Any texture already held is dropped before loading. On failure the pointer is left null, so
    // a later Release has nothing to free.
    m_bNotOwned = 0;
    Release();
    gfx::Device* device = g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr;
    gfx::HRESULT hr = dx::CreateTextureFromFile(device, path, &m_pTexture);
    if (gfx::Failed(hr)) {
        DebugPrintf("*** CTexture::Create() : ERROR !! : D3DAPPERR_MEDIANOTFOUND. \n");
        m_pTexture = nullptr;
    }
    return hr;
}

gfx::HRESULT CTexture::CreateFromImage(dx::DecodedImage&& image) {
    m_bNotOwned = 0;
    Release();
    gfx::Device* device = g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr;
    gfx::HRESULT hr = dx::CreateTextureFromImage(device, std::move(image), &m_pTexture);
    if (gfx::Failed(hr)) {
        DebugPrintf("*** CTexture::Create() : ERROR !! : D3DAPPERR_MEDIANOTFOUND. \n");
        m_pTexture = nullptr;
    }
    return hr;
}

void CTexture::Release() {
    if (m_pTexture != nullptr && !m_bNotOwned) m_pTexture->Release();
    m_pTexture = nullptr;
}

gfx::HRESULT CTexture::SetTexture(int stage) {
    gfx::Device* device = g_pGraphMan != nullptr ? g_pGraphMan->m_pd3dDevice : nullptr;
    if (device == nullptr) return gfx::ERR_INVALIDCALL;
    return device->SetTexture(static_cast<uint32_t>(stage), m_pTexture);
}

// ---- CTexManEntry ----

CTexManEntry::CTexManEntry() = default;

CTexManEntry::~CTexManEntry() { delete m_pTexture; }

std::string CTexManEntry::FileName() const {
    std::string file = m_szBase;
    if (m_szExt[0] != '\0') file += std::string(".") + m_szExt;
    return file;
}

// The pending picture is taken out first, so it is discarded on every path, including when a
// texture already exists and 1 is returned. The state becomes 1 only after a successful upload.
int CTexManEntry::FinishPending() {
    if (!m_pPending) return 0;
    std::unique_ptr<dx::DecodedImage> image = std::move(m_pPending);
    if (m_pTexture != nullptr) return 1;
    m_pTexture = new CTexture;
    if (gfx::Failed(m_pTexture->CreateFromImage(std::move(*image)))) return 0;
    m_iState = 1;
    return 1;
}

bool CTexManEntry::IsXpr() const { return IsXprExt(m_szExt); }

void CTexManEntry::SetName(const char* base, const char* ext) {
    // Only a free entry is renamed, so a name changes only after Free. snprintf cuts names that do
    // not fit the buffers.
    if (m_iState >= 0) return;
    std::snprintf(m_szBase, sizeof m_szBase, "%s", base);
    std::snprintf(m_szExt, sizeof m_szExt, "%s", ext);
    m_iState = 0;
    m_pTexture = nullptr;
}

int CTexManEntry::Load(const char* dir) {
    // A wrapper already present gives 0. A picture decoded by PreloadFile is finished instead of
    // the file being read again.
    if (m_pTexture != nullptr) return 0;
    if (m_pPending) return FinishPending();
    const std::string name = FileName();
    const char* file = name.c_str();
    DebugPrintf("*** CTexManEntry::Load() : Started. Filename = %s \n", file);
    // An XPR entry is marked loaded without any texture being made, so GetTexture on it returns
    // null.
    if (IsXpr()) {
        m_iState = 1;
        return 1;
    }
    m_pTexture = new CTexture;
    if (gfx::Failed(m_pTexture->Create(file, dir, gfx::FMT_UNKNOWN))) return 0;
    m_iState = 1;
    return 1;
}

void CTexManEntry::Unload() {
    m_pPending.reset();
    // An XPR entry's texture is left alone. The name stays, so Find still matches the entry at
    // state 0.
    if (!IsXpr()) {
        delete m_pTexture;
        m_pTexture = nullptr;
    }
    m_iLoaded = 0;
    m_iState = 0;
}

void CTexManEntry::Free() {
    m_pPending.reset();
    if (m_pTexture != nullptr && !IsXpr()) delete m_pTexture;
    m_pTexture = nullptr;
    m_szExt[0] = '\0';
    m_szBase[0] = '\0';
    m_iState = -1;
}

// ---- CTexMan ----

CTexMan::~CTexMan() { delete[] m_pEntries; }

int CTexMan::Create(int count) {
    std::lock_guard<plat::RecursiveLock> lock(m_Lock);
    // Deleting the array runs each entry's destructor, which deletes its CTexture. m_Recent is
    // cleared so that no remembered index refers to the new table.
    delete[] m_pEntries;
    m_pEntries = nullptr;
    m_iCapacity = count > 0 ? count : 0;
    if (m_iCapacity > 0) m_pEntries = new CTexManEntry[static_cast<size_t>(m_iCapacity)];
    m_iCount = 0;
    m_Recent.Forget();
    return 1;
}

int CTexMan::Find(const char* upperBase) const {
    std::lock_guard<plat::RecursiveLock> lock(m_Lock);
    if (upperBase == nullptr || upperBase[0] == '\0') return -1;
    // m_Recent.Find gets the capacity and two tests on an index: whether that entry is in use with
    // this base name, and whether it is in use at all.
    auto holds = [&](int i) {
        const CTexManEntry& e = m_pEntries[i];
        return e.m_iState >= 0 && std::strcmp(e.m_szBase, upperBase) == 0;
    };
    return m_Recent.Find(upperBase, m_iCapacity, holds, [&](int i) { return m_pEntries[i].m_iState >= 0; });
}

bool CTexMan::Holds(const char* fileName) const {
    char base[128], ext[8];
    // Matches on the base name alone, so "ship.png" counts as held when "SHIP.DDS" is.
    return PrepareName(fileName, base, ext) && Find(base) >= 0;
}

int CTexMan::NewLoad(const char* fileName) {
    DebugPrintf("**** CTexMan::NewLoad() : Started. file = %s \n", fileName != nullptr ? fileName : "");
    if (fileName == nullptr || fileName[0] == '\0') return 0;
    char upper[64], base[128], ext[8];
    if (!PrepareName(fileName, base, ext, upper)) {
        DebugPrintf("**** CTexMan::NewLoad() : ERROR!!  - CTexMan::Load() Failed. file = %s \n", fileName);
        return 0;
    }
    std::lock_guard<plat::RecursiveLock> lock(m_Lock);
    // Because entries match by base name, loading "ship.png" after "ship.dds" reuses the DDS entry
    // and its extension.
    const int index = NameEntry(base, ext);
    if (index < 0) return 0;  // table full
    {
        CTexManEntry& e = m_pEntries[index];
        // A loaded entry returns at once, so a second NewLoad of a name reads nothing.
        if (e.m_iState > 0) return 1;
        // Loading is what every screen does as it opens, and the entry logs the file it reads:
        // this line is a trace. The warning is kept for a texture that cannot be had.
        DebugTrace("*** CTexMan::Load() : Started. Filename = %s \n", upper);
        if (e.Load(m_szDir.c_str())) return 1;
    }
    DebugPrintf("*** ---------------------(WARNING)--------------------- CTexMan::Load() : Failed. Filename = %s \n", upper);
    DebugPrintf("**** CTexMan::NewLoad() : ERROR!!  - CTexMan::Load() Failed. file = %s \n", fileName);
    return 0;
}

CTexture* CTexMan::GetTexture(const char* fileName) {
    std::lock_guard<plat::RecursiveLock> lock(m_Lock);
    char base[128], ext[8];
    const int index = PrepareName(fileName, base, ext) ? Find(base) : -1;
    if (index < 0) {
        DebugPrintf("********* CTexMan::GetTexture() : ERROR !! : Texture Notfound. name = %s \n",
                    fileName != nullptr ? fileName : "");
        return nullptr;
    }
    CTexManEntry& e = m_pEntries[index];
    // A picture left by PreloadFile becomes a device texture here, on the calling thread.
    if (e.m_pTexture == nullptr && e.m_pPending) e.FinishPending();
    return e.m_pTexture;
}

int CTexMan::UnloadFree(const char* fileName) {
    std::lock_guard<plat::RecursiveLock> lock(m_Lock);
    // upper is zeroed so the log line has a string to print even when PrepareName refuses the
    // name.
    char upper[64] = {}, base[128], ext[8];
    const bool named = PrepareName(fileName, base, ext, upper);
    DebugPrintf("**** CTexMan::UnloadFree() : Started. file = %s \n", upper);
    int index = named ? Find(base) : -1;
    if (index < 0) {
        DebugPrintf("**** CTexMan::NewLoad() : ERROR!!  - CTexMan::Free() Failed. #1  file = %s \n", upper);
        return 0;
    }
    if (m_pEntries[index].m_iState >= 0) {
        DebugPrintf("**** CTexMan::Unload() : file = %s \n", upper);
        m_pEntries[index].Unload();
    }
    index = Find(base);
    if (index < 0) {
        DebugPrintf("**** CTexMan::NewLoad() : ERROR!!  - CTexMan::Free() Failed. #2  file = %s \n", upper);
        return 0;
    }
    // The count raised by NameEntry drops here, and Free returns the entry to state -1.
    --m_iCount;
    m_pEntries[index].Free();
    DebugPrintf("**** CTexMan::UnloadFree() : Completed. file = %s \n", upper);
    return 1;
}

int CTexMan::UnloadAll() {
    std::lock_guard<plat::RecursiveLock> lock(m_Lock);
    for (int i = 0; i < m_iCapacity; ++i) {
        // Only loaded entries are freed; entries named but left at state 0, such as after a failed
        // load, stay. The base is copied because Free clears the name being read, and a base with
        // no dot works as a file name.
        if (m_pEntries[i].m_iState > 0) {
            char base[128];
            std::memcpy(base, m_pEntries[i].m_szBase, sizeof base);
            UnloadFree(base);
        }
    }
    return 1;
}

int CTexMan::NameEntry(const char* base, const char* ext) {
    // An existing base name wins, so a known file never takes a second entry and the count rises
    // only for a new name.
    int index = Find(base);
    if (index >= 0) return index;
    for (int i = 0; i < m_iCapacity; ++i) {
        if (m_pEntries[i].m_iState < 0) {
            ++m_iCount;
            m_pEntries[i].SetName(base, ext);
            return i;
        }
    }
    return -1;
}

// Runs in three steps. Under the lock it names the entry and stops if the entry is loaded, pending
// or XPR. Without the lock it decodes the file. Under the lock again it looks the name up afresh,
// because the entry may have been freed in between.
int CTexMan::PreloadFile(const char* fileName) {
    char base[128], ext[8];
    if (!PrepareName(fileName, base, ext)) return 0;
    std::string path;
    {
        std::lock_guard<plat::RecursiveLock> lock(m_Lock);
        const int index = NameEntry(base, ext);
        if (index < 0) return 0;
        CTexManEntry& e = m_pEntries[index];
        if (e.m_iState > 0 || e.m_pPending) return 1;
        if (e.IsXpr()) {
            e.m_iState = 1;
            return 1;
        }
        path = m_szDir + e.FileName();
    }
    // The slow part runs without the lock, so the game thread is never held up by it.
    auto image = std::make_unique<dx::DecodedImage>();
    const bool decoded = dx::DecodeTextureFile(path, *image);
    std::lock_guard<plat::RecursiveLock> lock(m_Lock);
    const int index = Find(base);
    if (index < 0) return 0;  // unloaded meanwhile
    CTexManEntry& e = m_pEntries[index];
    // If a load or another pre-load finished meanwhile, that one stands and the decoded picture is
    // dropped with image.
    if (e.m_iState > 0 || e.m_pPending) return 1;
    if (!decoded) {
        DebugPrintf("*** CTexture::Create() : ERROR !! : D3DAPPERR_MEDIANOTFOUND. \n");
        return 0;
    }
    e.m_pPending = std::move(image);
    return 1;
}
