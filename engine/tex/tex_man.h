// Texture manager: textures loaded from the data folder by file name, each kept once and
// identified by its upper-cased base name (the part before the first '.'), handed out as
// CTexture wrappers and unloaded by name. No reference count: one unload removes a texture for
// every user.
#pragma once
#include <memory>
#include <string>

#include "platform/gfx/device.h"
#include "platform/sys/recent_names.h"
#include "platform/sys/thread.h"

namespace dx {
struct DecodedImage;
}

// Copies the characters before the first '.' into base and those after it into ext (empty
// without a '.'). base holds baseSize and ext extSize bytes; longer parts are cut.
void SplitFileName(const char* name, char* base, char* ext, int baseSize = 128, int extSize = 8);

class CTexture {
public:
    CTexture();
    ~CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    // Loads the file named by dir followed by file (the file's own format when format is
    // FMT_UNKNOWN). OK or the loader's error, logged.
    gfx::HRESULT Create(const char* file, const char* dir, gfx::Format format);
    // Makes the device texture from a picture decoded beforehand (taking over its memory).
    gfx::HRESULT CreateFromImage(dx::DecodedImage&& image);
    // Releases the device texture unless it is not owned; the pointer becomes null.
    void Release();
    gfx::HRESULT SetTexture(int stage);

    int m_iValid = 1;
    gfx::Texture* m_pTexture = nullptr;
    int m_bNotOwned = 0;
};

class CTexManEntry {
public:
    CTexManEntry();
    ~CTexManEntry();
    CTexManEntry(const CTexManEntry&) = delete;
    CTexManEntry& operator=(const CTexManEntry&) = delete;

    // Names a free entry (base and extension upper-cased already); state 0, no texture.
    void SetName(const char* base, const char* ext);
    // Loads the named entry's file from dir. 1 or 0.
    int Load(const char* dir);
    // The entry's file name: base, and ".ext" when it has one.
    std::string FileName() const;
    // Makes the device texture of a picture the pre-loader decoded. 1, or 0 when there is none.
    int FinishPending();
    // Drops the texture; the entry stays named (state 0).
    void Unload();
    // Drops the texture and the name; the entry is free (state -1).
    void Free();
    bool IsXpr() const;

    int m_iState = -1;     // -1 free, 0 named, 1 loaded
    int m_iLoaded = 0;
    char m_szBase[128] = {};
    char m_szExt[8] = {};
    CTexture* m_pTexture = nullptr;
    // Decoded by the pre-loader, waiting for the game thread to make its device texture.
    std::unique_ptr<dx::DecodedImage> m_pPending;
};

// Every operation may be called from the game thread and from the pre-loader's thread at once;
// device textures are only ever made on the calling thread of NewLoad and GetTexture (the game
// thread), the pre-loader only reads and decodes files.
class CTexMan {
public:
    CTexMan() = default;
    ~CTexMan();
    CTexMan(const CTexMan&) = delete;
    CTexMan& operator=(const CTexMan&) = delete;

    // Replaces the table by count free entries. 1.
    int Create(int count);
    // Names an entry for the file and loads it unless it is loaded already. 1 or 0.
    int NewLoad(const char* fileName);
    // The texture of the entry with the same base name (null when that entry is not loaded);
    // null and a log line when no entry has the name.
    CTexture* GetTexture(const char* fileName);
    // Unloads the entry's texture and frees the entry. 1, or 0 (logged) when there is none.
    int UnloadFree(const char* fileName);
    // UnloadFree of every loaded entry. 1.
    int UnloadAll();

    // The entry whose base name matches (free entries never match), or -1.
    int Find(const char* upperBase) const;
    // Whether an entry holds the file's name, in any case, with any extension; silent.
    bool Holds(const char* fileName) const;

    // The pre-loader's load: names the entry and reads and decodes its file, leaving the device
    // texture to the next NewLoad or GetTexture of the name. 1 or 0.
    int PreloadFile(const char* fileName);

    int m_iCapacity = 0;
    int m_iCount = 0;
    CTexManEntry* m_pEntries = nullptr;
    std::string m_szDir;  // the texture folder, held whole

private:
    // The entry of the name, naming a free one when there is none. -1 when the table is full.
    int NameEntry(const char* base, const char* ext);

    mutable plat::RecursiveLock m_Lock;
    mutable plat::RecentNames m_Recent;   // where Find found each name last (under m_Lock)
};

// The texture manager of the graphics manager, or null.
CTexMan* GetTexMan();
