// The pilot slots: "PlayerSave.SAV", a header and 100 slots, held whole in memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "state/game_stat.h"

// One pilot of the list made by ListPilots (64 bytes).
struct CPilotListEntry {
    int iPlayerSlot;            // as stored in the pilot's record
    char16_t wszPilotName[19];
    char szPilotName[22];       // the name in UTF-8, cut on a character boundary, terminated
};
static_assert(sizeof(CPilotListEntry) == 64, "pilot list entry");

struct CPilotList {
    int iCount;
    CPilotListEntry Entry[100];
};

class CPlayerSave {
public:
    static constexpr int kSlotCount = 100;
    static constexpr size_t kHeaderSize = CGameStat::kHeaderSize;                                 // 72
    static constexpr size_t kSlotSize = CGameStat::kStoredSize - CGameStat::kSlotOffset;          // 7212
    static constexpr size_t kFileSize = kHeaderSize + kSlotCount * kSlotSize;                     // 721272

    CPlayerSave();
    virtual ~CPlayerSave();
    CPlayerSave(const CPlayerSave&) = delete;
    CPlayerSave& operator=(const CPlayerSave&) = delete;

    char szModuleDir[260] = {};   // the program's folder (taken by GetModulePath)
    char szFileName[260] = {};    // "Media\Save\PlayerSave.SAV"
    FILE* hFile = nullptr;
    std::vector<uint8_t> Image;   // the whole file

    void GetModulePath(int flag);
    // Zeroes a slot; always 0. Slot numbers outside 0..99 change nothing.
    int ClearSlot(int slot);
    int CountUsed() const;
    void ListPilots(CPilotList* list) const;
    // Record header -> file header, record bytes 588.. -> the slot. 1, or 0 for a bad slot.
    int StoreGameStat(const CGameStat& record, int slot);
    // File header, program folder, file name and the slot -> the record. 1, or 0 (record
    // unchanged) for a bad slot number or a slot whose values are out of range.
    int LoadGameStat(CGameStat& record, int slot);
    // Writes the whole image; the old file survives any failure.
    int Write();
    // Reads the whole file. A file that is not a plain file, has the wrong size, is zero-filled
    // or has a bad slot is refused with a log line, the image is left as it was and the file
    // counts as damaged; one the system will not let be opened or read (no permission, a disk
    // error) counts as damaged and unreadable.
    int Read();
    // Whether the last Read found a pilot file it could not take (not missing: there, and
    // refused). The file may still hold pilots: the screens that would write a new image over
    // it (a new pilot, a deletion) ask this first and leave it as it is.
    bool FileIsDamaged() const { return m_bDamaged; }
    // Whether that file could not even be opened or read, whatever it holds: it is not known
    // to be damaged, and the player is told so.
    bool FileIsUnreadable() const { return m_bUnreadable; }

    // Takes a whole file image when it has the right size, is not zero-filled and every used
    // slot is consistent; false (with a log line) and the image unchanged otherwise.
    bool SetImage(const uint8_t* data, size_t size);

    static bool IsValidSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
    // True when the slot's record values used as indices lie in range.
    bool SlotIsConsistent(int slot) const;

private:
    bool m_bDamaged = false;
    bool m_bUnreadable = false;
    // SlotIsConsistent for a slot's bytes wherever they lie.
    static bool SlotBytesAreConsistent(const uint8_t* slot);
    const uint8_t* SlotData(int slot) const { return Image.data() + kHeaderSize + kSlotSize * static_cast<size_t>(slot); }
    uint8_t* SlotData(int slot) { return Image.data() + kHeaderSize + kSlotSize * static_cast<size_t>(slot); }
};

extern CPlayerSave g_PlayerSave;
