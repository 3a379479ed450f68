/*
 * Holds one flight recording in a fixed buffer together with a header and a flight summary, and
 * stores them as a fixed-size file in the replay folder. Each file is named from REPLAY, a
 * two-digit slot, a two-digit number, the pilot name and .sav. Recording appends with Write and
 * playback consumes with Read; Clear and Rewind reset those two positions. SaveNew picks the first
 * free number for the current pilot and writes through SaveGame and Serialize. Load and
 * LoadFromFile read a file back through Deserialize, which changes nothing unless every value
 * checks out. ScanDir builds the list that Exists and the numbering consult.
 */
#include "state/replay_data.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

#include "engine/util/debug.h"
#include "platform/sys/files.h"
#include "state/game_stat.h"
#include "state/le_bytes.h"
#include "state/text_codec.h"

CReplayData g_ReplayData;

namespace {

// Contiguity fixes the offsets: the header starts at 32, the flight summary at 104 and ends at
// 776, the length sits at 1304, and the stream starts at 1320 and runs to the end of the file.
static_assert(LayoutIsContiguous({{0, 32},
                                  {CReplayData::kHeaderOffset, 72},
                                  {CReplayData::kFlightStatOffset, CFlightStat::kStoredSize},
                                  {776, 528},
                                  {CReplayData::kLengthOffset, 4},
                                  {1308, 12},
                                  {CReplayData::kStreamOffset, CReplayData::kCapacity}},
                                 CReplayData::kFileSize),
              "replay file layout");

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string InSaveFolder(const char* name) { return std::string(kReplayFolder) + name; }

// The head of a replay file: everything before the recording, up to its length. The game
// writes its header numbers there (the second one always 2), so a zero-filled head is never
// one it wrote.
constexpr size_t kHeadSize = CReplayData::kLengthOffset + 4;
// kHeadSize is 1304 + 4 = 1308 bytes, so only the head is tested for zeros, never the recording.
constexpr const char* kZeroHeadWhy = "zero-filled: its head is all zeros";

}  // namespace

// The buffer is value-initialized, so a recording never written serializes as zeros; the two
// strings fill the header's 32-byte text fields.
CReplayData::CReplayData() : pBuffer(new uint8_t[kCapacity]()) {
    CopyNarrow(szMaker, sizeof szMaker, "VELK SYSTEM Co.,Ltd");
    CopyNarrow(szTitle, sizeof szTitle, "FLIGHT TORVANE for PC.");
}

CReplayData::~CReplayData() = default;

int CReplayData::SetHeaderFromStat(const CFlightStat& stat) {
    // Only the flight summary is copied; the header strings and numbers stay as they are.
    FlightStat = stat;
    return 1;
}

int CReplayData::GetHeaderToStat(CFlightStat& stat) const {
    stat = FlightStat;
    return 1;
}

int CReplayData::Clear() {
    // The buffer bytes remain, and Serialize still writes the full capacity.
    iLength = 0;
    iReadPos = 0;
    return 1;
}

int CReplayData::Rewind() {
    // Only the read position returns to 0, so the same recording plays again from its start.
    iReadPos = 0;
    return 1;
}

int CReplayData::Write(const void* src, int n) {
    if (n < 0 || src == nullptr) return -1;
    // The sum is formed in 64 bits so a large n cannot overflow int before the comparison.
    if (static_cast<int64_t>(iLength) + n >= iCapacity) return -1;
    std::memcpy(pBuffer.get() + iLength, src, static_cast<size_t>(n));
    iLength += n;
    return 1;
}

int CReplayData::Read(void* dst, int n) {
    if (n < 0 || dst == nullptr) return -1;
    // Reads stay within what was written, with the same 64-bit sum as in Write.
    if (static_cast<int64_t>(iReadPos) + n >= iLength) return -1;
    std::memcpy(dst, pBuffer.get() + iReadPos, static_cast<size_t>(n));
    iReadPos += n;
    return 1;
}

int CReplayData::IsReplayName(const char* name) {
    if (name == nullptr) return 0;
    size_t len = std::strlen(name);
    // "REPLAY" 2 digits "_" 2 digits "_" name ".sav"
    if (len < 16 || len >= sizeof(CReplayListEntry::szFileName)) return 0;
    if (std::strncmp(name, "REPLAY", 6) != 0) return 0;
    if (!IsDigit(name[6]) || !IsDigit(name[7]) || name[8] != '_') return 0;
    if (!IsDigit(name[9]) || !IsDigit(name[10]) || name[11] != '_') return 0;
    // Only the extension is compared without regard to letter case; the prefix must be upper case.
    if (strcasecmp(name + len - 4, ".sav") != 0) return 0;
    // For REPLAY03_07_Ann.sav (19 characters) the pilot part is the 3 characters from index 12.
    std::string pilot(name + 12, len - 16);
    return IsSafeFilePart(pilot) ? 1 : 0;
}

void CReplayData::KeepNames(const char* name, const char* keepName) {
    // szFileName takes keepName while wszFileName takes name, so the two can differ.
    CopyNarrow(szFileName, sizeof szFileName, keepName);
    Utf8ToUtf16(name, 259, wszFileName, 128);
}

int CReplayData::ScanDir() {
    iListCount = 0;
    std::vector<std::string> names;
    for (const std::string& n : plat::ListFiles(kReplayFolder)) {
        if (IsReplayName(n.c_str())) names.push_back(n);
    }
    // With no files the old array stays, but an iListCount of 0 keeps Exists from reading it.
    if (names.empty()) return 0;
    // The array is sized for every matching name, but an entry whose file times cannot be read is
    // skipped, so iListCount can be smaller and the tail stays zeroed.
    pList.reset(new CReplayListEntry[names.size()]());
    int filled = 0;
    for (const std::string& n : names) {
        CReplayListEntry& e = pList[static_cast<size_t>(filled)];
        FILETIME c{}, a{}, w{};
        // Through KeepNames, Check also stores each name in szFileName and wszFileName.
        if (!Check(n.c_str(), n.c_str(), &c, &a, &w)) continue;
        plat::FileTimeToLocalFileTime(&c, &e.ftCreated);
        plat::FileTimeToLocalFileTime(&a, &e.ftAccessed);
        plat::FileTimeToLocalFileTime(&w, &e.ftWritten);
        CopyNarrow(e.szFileName, sizeof e.szFileName, n.c_str());
        Utf8ToUtf16(n.c_str(), n.size(), e.wszFileName, 128);
        // IsReplayName guarantees digits at 6, 7, 9 and 10, so REPLAY03_07_… gives slot 3 and
        // number 7.
        e.iSlot = (n[6] - '0') * 10 + (n[7] - '0');
        e.iSeq = (n[9] - '0') * 10 + (n[10] - '0');
        ++filled;
    }
    iListCount = filled;
    return filled;
}

int CReplayData::Exists(int slot, int seq, const char16_t* name) const {
    if (name == nullptr || !pList) return 0;
    // Only entries with the same slot and number are compared, over at most 128 UTF-16 units;
    // names equal in all 128 units match even without a terminator.
    for (int i = 0; i < iListCount; ++i) {
        const CReplayListEntry& e = pList[static_cast<size_t>(i)];
        if (e.iSlot != slot || e.iSeq != seq) continue;
        size_t k = 0;
        while (k < 128 && e.wszFileName[k] == name[k] && name[k] != 0) ++k;
        if (k == 128 || (e.wszFileName[k] == 0 && name[k] == 0)) return 1;
    }
    return 0;
}

int CReplayData::CountPilotReplays() {
    const int slot = g_GameStat.iPlayerSlot;
    if (slot < 0 || slot > 99) return 0;
    const std::string pilot = NameToFilePart(g_GameStat.wszPilotName, 19);
    ScanDir();
    int taken = 0;
    char16_t wide[128];
    for (int n = 1; n <= 99; ++n) {
        char name[260];
        std::snprintf(name, sizeof name, "REPLAY%02d_%02d_%s.sav", slot, n, pilot.c_str());
        Utf8ToUtf16(name, sizeof name, wide, 128);
        // The same test SaveNew makes before it takes a number.
        if (Exists(slot, n, wide) || plat::FileExists(InSaveFolder(name))) ++taken;
    }
    // A result of 99 means SaveNew would find no free number.
    return taken;
}

int CReplayData::SaveNew() {
    // Clearing first leaves wszFileName empty when the slot check fails.
    for (char16_t& c : wszFileName) c = 0;
    int slot = g_GameStat.iPlayerSlot;
    if (slot < 0 || slot > 99) {
        DebugPrintf("**** CReplayData::SaveNew() : ERROR !!  Bad Slot %d.\n", slot);
        plat::NoteSaveFailure(plat::SaveFailure::Other);
        return 0;
    }
    std::string pilot = NameToFilePart(g_GameStat.wszPilotName, 19);
    ScanDir();
    std::string chosen;
    // Numbers are tried from 1 upward, so with 01 and 02 taken the new file gets 03.
    for (int n = 1; n <= 99; ++n) {
        char name[260];
        std::snprintf(name, sizeof name, "REPLAY%02d_%02d_%s.sav", slot, n, pilot.c_str());
        Utf8ToUtf16(name, sizeof name, wszFileName, 128);
        // A file whose name differs only in letter case is the same file here: never replace it.
        if (!Exists(slot, n, wszFileName) && !plat::FileExists(InSaveFolder(name))) {
            chosen = name;
            break;
        }
    }
    if (chosen.empty()) {
        DebugPrintf("**** CReplayData::SaveNew() : ERROR !!  No replay number is free.\n");
        plat::NoteSaveFailure(plat::SaveFailure::NoFreeName);
        return 0;
    }
    CopyNarrow(szFileName, sizeof szFileName, chosen.c_str());
    return SaveGame(InSaveFolder(chosen.c_str()).c_str());
}

void CReplayData::Serialize(uint8_t* out) const {
    CLeWriter w(out, kFileSize);
    // The 32 bytes before the header are written as zeros.
    w.Zero(kHeaderOffset);
    // Each At checks that the writer stands where the layout puts the next field; a slip clears Ok
    // and trips the assert.
    w.At(kHeaderOffset);
    w.Bytes(szMaker, 32);
    w.Bytes(szTitle, 32);
    w.I32(iHeaderNo1);
    w.I32(iHeaderNo2);
    w.At(kFlightStatOffset);
    uint8_t stat[CFlightStat::kStoredSize];
    FlightStat.Serialize(stat);
    w.Bytes(stat, sizeof stat);
    // This pads the gap from 776 to 1304, and the later Zero pads the gap from 1308 to 1320.
    w.Zero(kLengthOffset - w.Pos());
    w.At(kLengthOffset);
    w.I32(iLength);
    w.Zero(kStreamOffset - w.Pos());
    w.At(kStreamOffset);
    // The whole buffer is written, whatever iLength is.
    w.Bytes(pBuffer.get(), static_cast<size_t>(kCapacity));
    w.At(kFileSize);
    assert(w.Ok());
}

bool CReplayData::Deserialize(const uint8_t* in, size_t size) {
    if (in == nullptr || size != kFileSize) return false;
    CLeReader r(in, size);
    r.At(0);
    r.Skip(kHeaderOffset);
    char maker[32], title[32];
    r.Bytes(maker, 32);
    r.Bytes(title, 32);
    int no1 = r.I32();
    int no2 = r.I32();
    r.At(kFlightStatOffset);
    CFlightStat stat;
    // The summary is parsed straight from its offset while the reader skips over it to the length.
    bool statOk = stat.Deserialize(in + kFlightStatOffset);
    r.Skip(kLengthOffset - kFlightStatOffset);
    int length = r.I32();
    // Everything is checked before any member is set, so a refused buffer leaves the object as it
    // was.
    if (!r.Ok() || !statOk || length < 0 || length > kCapacity || !stat.HasValidIndices()) return false;
    std::memcpy(szMaker, maker, 32);
    std::memcpy(szTitle, title, 32);
    iHeaderNo1 = no1;
    iHeaderNo2 = no2;
    FlightStat = stat;
    iLength = length;
    // The full capacity is copied, not just length bytes.
    std::memcpy(pBuffer.get(), in + kStreamOffset, static_cast<size_t>(kCapacity));
    return true;
}

int CReplayData::SaveGame(const char* path) {
    DebugOutputString("**** CReplayData::SaveGame() : Started !!\n");
    if (path == nullptr || !FolderOfExists(path)) {
        DebugPrintf("**** CReplayData::SaveGame() : ERROR !!  Create Failed. file = %s \n", path != nullptr ? path : "NONE");
        plat::NoteSaveFailure(plat::SaveFailure::NoFolder);
        return 0;
    }
    // This is set on every save that passes the folder check, which is why a head written here is
    // never all zeros.
    iHeaderNo2 = 2;
    std::vector<uint8_t> bytes(kFileSize);
    Serialize(bytes.data());
    if (!plat::WriteFileAtomic(path, bytes.data(), bytes.size())) {
        DebugPrintf("**** CReplayData::SaveGame() : ERROR !!  Write Failed. file = %s \n", path);
        return 0;
    }
    DebugOutputString("**** CReplayData::SaveGame() : Completed !!\n");
    return 1;
}

int CReplayData::LoadFromFile(const char* path) {
    DebugOutputString("**** CReplayData::LoadFromFile() : Started !!\n");
    std::vector<uint8_t> bytes;
    std::string why;
    // A null path is treated like a missing file.
    const plat::FileRead r = path == nullptr ? plat::FileRead::Missing
                                             : plat::ReadOutsideFile(path, plat::ExactFileSize("replay", kFileSize), bytes, &why);
    if (r == plat::FileRead::Missing) {
        DebugOutputString("**** CReplayData::LoadFromFile() : ERROR !!  Open Failed.\n");
        return 0;
    }
    if (r != plat::FileRead::Ok) {
        DebugPrintf("**** CReplayData::LoadFromFile() : ERROR !!  Refused (%s).\n", why.c_str());
        return 0;
    }
    // Only the first 1308 bytes are tested.
    if (IsZeroFilled(bytes.data(), kHeadSize)) {
        DebugPrintf("**** CReplayData::LoadFromFile() : ERROR !!  Refused (%s).\n", kZeroHeadWhy);
        return 0;
    }
    if (!Deserialize(bytes.data(), bytes.size())) {
        DebugOutputString("**** CReplayData::LoadFromFile() : ERROR !!  Bad Data.\n");
        return 0;
    }
    DebugOutputString("**** CReplayData::LoadFromFile() : Completed !!\n");
    return 1;
}

int CReplayData::Check(const char* name, const char* keepName, FILETIME* created, FILETIME* accessed,
                       FILETIME* written) {
    DebugOutputString("**** CReplayData::Check() : Started !!\n");
    // The names are kept before they are validated, so even a refused name replaces szFileName and
    // wszFileName.
    KeepNames(name, keepName);
    if (!IsReplayName(name)) {
        DebugOutputString("**** CReplayData::Check() : ERROR !!  Bad Name.\n");
        return 0;
    }
    // The three times are returned as the system gives them; ScanDir converts them to local time.
    if (!plat::GetFileTimes(InSaveFolder(name), created, accessed, written)) {
        DebugOutputString("**** CReplayData::Check() : ERROR !!  Open Failed.\n");
        return 0;
    }
    DebugOutputString("**** CReplayData::Check() : Completed !!\n");
    return 1;
}

int CReplayData::Load(const char* name, const char* keepName) {
    DebugOutputString("**** CReplayData::Load() : Started !!\n");
    KeepNames(name, keepName);
    if (!IsReplayName(name)) {
        DebugOutputString("**** CReplayData::Load() : ERROR !!  Bad Name.\n");
        return 0;
    }
    return LoadFromFile(InSaveFolder(name).c_str());
}

int CReplayData::RemoveGame(const char* name) {
    DebugOutputString("**** CReplayData::RemoveGame() : Started !!\n");
    // Only a name of the replay form is accepted, and the path is always built inside the replay
    // folder.
    if (!IsReplayName(name)) {
        DebugOutputString("**** CReplayData::RemoveGame() : ERROR !!  Bad Name.\n");
        return 0;
    }
    std::string path = InSaveFolder(name);
    // A missing file and a failed removal both return 0.
    if (!plat::FileExists(path) || !plat::RemoveFile(path)) return 0;
    DebugOutputString("**** CReplayData::RemoveGame() : Completed !!\n");
    return 1;
}

int CReplayData::ReadHeader(const char* name, CFlightStat& out) {
    if (!IsReplayName(name)) {
        DebugOutputString("**** CReplayData::ReadHeader() : ERROR !!  Bad Name.\n");
        return 0;
    }
    // A list of replays reads the head of each file, never the 2 MB recording; the size
    // check still refuses what Load would refuse for its size.
    FILE* file = nullptr;
    std::string why;
    // ExactFileSize makes the open refuse a file of any other size before a byte is read.
    const plat::FileRead r = plat::OpenOutsideFile(InSaveFolder(name), plat::ExactFileSize("replay", kFileSize), &file, &why);
    if (r != plat::FileRead::Ok) {
        DebugPrintf("**** CReplayData::ReadHeader() : ERROR !!  Refused (%s).\n",
                    r == plat::FileRead::Missing ? "missing" : why.c_str());
        return 0;
    }
    uint8_t head[kHeadSize];
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    // The zero test applies only to a complete head; a short read is refused as Bad Data below.
    if (got == sizeof head && IsZeroFilled(head, sizeof head)) {
        DebugPrintf("**** CReplayData::ReadHeader() : ERROR !!  Refused (%s).\n", kZeroHeadWhy);
        return 0;
    }
    CFlightStat stat;
    // The recording's length too, which Load would refuse out of range.
    const int32_t length = static_cast<int32_t>(le::Get32(head + kLengthOffset));
    if (got != sizeof head || length < 0 || length > kCapacity || !stat.Deserialize(head + kFlightStatOffset) ||
        !stat.HasValidIndices()) {
        DebugOutputString("**** CReplayData::ReadHeader() : ERROR !!  Bad Data.\n");
        return 0;
    }
    // out is set only after every check has passed.
    out = stat;
    return 1;
}
