/*
 * Keeps the whole pilot file in memory as one byte image, a 72-byte header followed by 100 slots
 * of 7212 bytes, and moves progress records between that image and the disk. StoreGameStat and
 * LoadGameStat map a record's stored form onto the header and one slot. Write puts the image on
 * disk, while Read and SetImage replace it only after every used slot passes the range checks. A
 * slot counts as used when its first two bytes, the low and high byte of the record's registration
 * year, are not both zero. Read also sets the damaged and unreadable flags that the screens
 * consult before they write a new image.
 */
#include "state/player_save.h"

#include <cstring>
#include <memory>
#include <string>

#include "engine/util/debug.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/files.h"
#include "state/le_bytes.h"
#include "state/text_codec.h"

CPlayerSave g_PlayerSave;

// A slot holds 7800 − 588 = 7212 bytes, and the file holds 72 + 100 × 7212 = 721272 bytes.
static_assert(CPlayerSave::kSlotSize == 7212 && CPlayerSave::kFileSize == 721272, "pilot slot file layout");

// The program folder is taken when a record is loaded, not here: the global instance is built
// before the platform's own statics are.
CPlayerSave::CPlayerSave() : Image(kFileSize, 0) {
    CopyNarrow(szFileName, sizeof szFileName, "Media\\Save\\PlayerSave.SAV");
}

CPlayerSave::~CPlayerSave() {
    // Read and Write close this handle themselves before they work, so only one left open reaches
    // here.
    if (hFile != nullptr) std::fclose(hFile);
}

void CPlayerSave::GetModulePath(int flag) {
    // Any flag other than 0 leaves szModuleDir as it was.
    if (flag != 0) return;
    CopyNarrow(szModuleDir, sizeof szModuleDir, plat::ProgramDir().c_str());
}

int CPlayerSave::ClearSlot(int slot) {
    // Zeroing the whole slot clears its first two bytes, so CountUsed and ListPilots no longer see
    // it.
    if (IsValidSlot(slot)) std::memset(SlotData(slot), 0, kSlotSize);
    return 0;
}

int CPlayerSave::CountUsed() const {
    int n = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        const uint8_t* p = SlotData(i);
        // stCreated is at 0x24C = 588, so slot bytes 0 and 1 are the two bytes of its wYear.
        if (p[0] != 0 || p[1] != 0) ++n;
    }
    return n;
}

namespace {

// A field of the record, read from a slot (slot byte k = record byte 588 + k).
const uint8_t* InSlot(const uint8_t* slot, size_t recordOffset) {
    // For example iPlayerSlot at 0x1CF8 = 7416 lies at slot byte 7416 − 588 = 6828; record offsets
    // below 588 have no place in a slot.
    return slot + (recordOffset - CGameStat::kSlotOffset);
}

bool IsUsed(const uint8_t* slot) { return slot[0] != 0 || slot[1] != 0; }

}  // namespace

void CPlayerSave::ListPilots(CPilotList* list) const {
    if (list == nullptr) return;
    // The entries below are picked by the same IsUsed test, so iCount equals the number filled and
    // k stays below 100.
    list->iCount = CountUsed();
    int k = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        const uint8_t* p = SlotData(i);
        if (!IsUsed(p)) continue;
        CPilotListEntry& e = list->Entry[k++];
        std::memset(&e, 0, sizeof e);
        e.iPlayerSlot = le::GetI32(InSlot(p, game_stat_layout::iPlayerSlot));
        const uint8_t* name = InSlot(p, game_stat_layout::wszPilotName);
        // The name is stored as 19 little-endian UTF-16 units and is assembled byte by byte from
        // the slot.
        for (size_t c = 0; c < 19; ++c) e.wszPilotName[c] = static_cast<char16_t>(name[2 * c] | (name[2 * c + 1] << 8));
        // Cutting at 21 bytes leaves room for the terminator in the 22-byte szPilotName.
        std::string narrow = CutUtf8(NameToFilePart(e.wszPilotName, 19), 21);
        CopyNarrow(e.szPilotName, sizeof e.szPilotName, narrow.c_str());
    }
}

int CPlayerSave::StoreGameStat(const CGameStat& record, int slot) {
    if (!IsValidSlot(slot)) return 0;
    std::vector<uint8_t> bytes(CGameStat::kStoredSize);
    record.Serialize(bytes.data());
    // The file has one header shared by every slot, so each store replaces it; record bytes 72 to
    // 587 (folder and save name) are not kept anywhere.
    std::memcpy(Image.data(), bytes.data(), kHeaderSize);
    std::memcpy(SlotData(slot), bytes.data() + CGameStat::kSlotOffset, kSlotSize);
    return 1;
}

bool CPlayerSave::SlotIsConsistent(int slot) const {
    if (!IsValidSlot(slot)) return false;
    return SlotBytesAreConsistent(SlotData(slot));
}

bool CPlayerSave::SlotBytesAreConsistent(const uint8_t* p) {
    int32_t logCount = le::GetI32(InSlot(p, game_stat_layout::iLogCount));
    int32_t playerSlot = le::GetI32(InSlot(p, game_stat_layout::iPlayerSlot));
    if (!IsUsed(p)) return true;  // never read as a record unless loaded, which checks it again
    // A used slot must have iLogCount within 0..250 and iPlayerSlot within 0..99.
    return logCount >= 0 && logCount <= CGameStat::kLogCapacity && playerSlot >= 0 && playerSlot < kSlotCount;
}

int CPlayerSave::LoadGameStat(CGameStat& record, int slot) {
    if (!IsValidSlot(slot)) return 0;
    if (!SlotIsConsistent(slot)) {
        DebugPrintf("**** CPlayerSave::LoadGameStat() : ERROR !!  Bad Slot %d.\n", slot);
        return 0;
    }
    std::vector<uint8_t> bytes(CGameStat::kStoredSize);
    // Serializing the record first fills bytes 72 to 587, which the file does not keep, with the
    // record's own values; the header and the slot then overwrite the rest.
    record.Serialize(bytes.data());
    std::memcpy(bytes.data(), Image.data(), kHeaderSize);
    std::memcpy(bytes.data() + CGameStat::kSlotOffset, SlotData(slot), kSlotSize);
    // An unused slot holds zeros where the record keeps its slot number.
    auto tmp = std::make_unique<CGameStat>(record);
    // Deserializing into a copy leaves the caller's record untouched when the bytes are refused.
    if (!tmp->Deserialize(bytes.data(), bytes.size())) {
        DebugPrintf("**** CPlayerSave::LoadGameStat() : ERROR !!  Bad Slot %d.\n", slot);
        return 0;
    }
    // The folder and name come from this object, not from the file: szSaveDir becomes the program
    // folder and wszSaveName the pilot file's path.
    GetModulePath(0);
    CopyNarrow(tmp->szSaveDir, sizeof tmp->szSaveDir, szModuleDir);
    char16_t wide[128];
    Utf8ToUtf16(szFileName, sizeof szFileName, wide, 128);
    for (size_t i = 0; i < 64; ++i) tmp->wszSaveName[i] = wide[i];
    record = *tmp;
    return 1;
}

int CPlayerSave::Write() {
    if (hFile != nullptr) {
        std::fclose(hFile);
        hFile = nullptr;
    }
    // Nothing is written when the file's folder is missing, and the failure is noted as NoFolder.
    if (!FolderOfExists(szFileName)) {
        DebugPrintf("**** CPlayerSave::Write() : ERROR !!  Create Failed. file = %s \n", szFileName);
        plat::NoteSaveFailure(plat::SaveFailure::NoFolder);
        return 0;
    }
    if (!plat::WriteFileAtomic(szFileName, Image.data(), Image.size())) {
        DebugPrintf("**** CPlayerSave::Write() : ERROR !!  Write Failed. file = %s \n", szFileName);
        return 0;
    }
    return 1;
}

int CPlayerSave::Read() {
    if (hFile != nullptr) {
        std::fclose(hFile);
        hFile = nullptr;
    }
    std::vector<uint8_t> bytes;
    std::string why;
    const plat::FileRead r = plat::ReadOutsideFile(szFileName, plat::ExactFileSize("pilot file", kFileSize), bytes, &why);
    // Both flags are cleared before the result is judged, so they describe the latest Read; a
    // missing file leaves them false.
    m_bDamaged = false;
    m_bUnreadable = false;
    if (r == plat::FileRead::Missing) return 0;
    if (r != plat::FileRead::Ok) {
        DebugPrintf("**** CPlayerSave::Read() : ERROR !!  %s (%s).\n", r == plat::FileRead::Unreadable ? "Unreadable" : "Refused",
                    why.c_str());
        m_bDamaged = true;
        // A refused file is damaged but readable; one that could not be opened or read is both.
        m_bUnreadable = r == plat::FileRead::Unreadable;
        return 0;
    }
    // SetImage also rejects a zero-filled image or a bad slot; that counts as damaged but not
    // unreadable.
    if (!SetImage(bytes.data(), bytes.size())) {
        m_bDamaged = true;
        return 0;
    }
    return 1;
}

bool CPlayerSave::SetImage(const uint8_t* data, size_t size) {
    if (data == nullptr || size != kFileSize) {
        DebugPrintf("**** CPlayerSave::Read() : ERROR !!  Bad Size (%zu bytes).\n", size);
        return false;
    }
    if (IsZeroFilled(data, size)) {
        DebugPrintf("**** CPlayerSave::Read() : ERROR !!  Refused (%s).\n", kZeroFilledWhy);
        return false;
    }
    // Each slot is judged where it lies, so a refused image costs no copy.
    for (int i = 0; i < kSlotCount; ++i) {
        // Slot i starts at 72 + 7212 × i, so slot 2 starts at byte 14496.
        if (!SlotBytesAreConsistent(data + kHeaderSize + kSlotSize * static_cast<size_t>(i))) {
            DebugPrintf("**** CPlayerSave::Read() : ERROR !!  Bad Slot %d.\n", i);
            return false;
        }
    }
    // The image is replaced only after every check has passed.
    Image.assign(data, data + size);
    return true;
}
