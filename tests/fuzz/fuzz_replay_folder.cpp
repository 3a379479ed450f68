// The save folder as the replay list reads it: a file of any name and any head, whole or cut
// short. The list must take exactly the files named as replays, read their slot and number
// from the name, and show a replay's settings only when the whole file would load: a row the
// player can pick must play, and a file that loads must not be shown as broken.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/files.h"
#include "state/replay_data.h"
#include "state/text_codec.h"

namespace {

std::string g_folder;  // the save folder on disk, with a trailing '/'

void Setup() {
    char tmpl[] = "/tmp/torvane_fuzz_replays_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (dir == nullptr) std::abort();
    static std::string made;
    made = dir;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(made, ec);
    });
    plat::SetProgramDir(made);
    if (!plat::MakeDirectories(kReplayFolder)) std::abort();
    g_folder = plat::ResolvePath(kReplayFolder);
    if (g_folder.empty()) std::abort();
    if (g_folder.back() != '/') g_folder += '/';
}

void EmptyFolder() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(g_folder, ec)) std::filesystem::remove_all(e.path(), ec);
}

std::vector<uint8_t> Stat(const CFlightStat& s) {
    std::vector<uint8_t> out(CFlightStat::kStoredSize);
    s.Serialize(out.data());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (Setup(), true);
    (void)ready;
    static std::vector<uint8_t> image(CReplayData::kFileSize, 0);
    static CReplayData* store = new CReplayData;  // a store of the fuzzer's own, 2 MB

    // byte 0: how long the file is; byte 1: the name's length; the name; the file's head,
    // its recording's length first, then the flight settings, then the header: the fields a
    // list row depends on come early in the input.
    if (size < 2) return 0;
    const int sizeMode = data[0] & 3;
    const size_t nameLen = std::min<size_t>(data[1], size - 2);
    std::string name(reinterpret_cast<const char*>(data + 2), nameLen);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return 0;
    const uint8_t* head = data + 2 + nameLen;
    const size_t headLen = std::min(size - 2 - nameLen, CReplayData::kStreamOffset);
    const size_t fileSize = sizeMode == 0   ? CReplayData::kFileSize
                            : sizeMode == 1 ? CReplayData::kFileSize - 1
                            : sizeMode == 2 ? CReplayData::kFileSize + 1
                                            : std::min(headLen, CReplayData::kStreamOffset);

    EmptyFolder();
    const std::string path = g_folder + name;
    // The head as the file holds it, zeros where the input ended.
    std::memset(image.data(), 0, CReplayData::kStreamOffset);
    size_t from = 0;
    for (const auto& [at, end] : {std::pair{CReplayData::kLengthOffset, CReplayData::kStreamOffset},
                                  std::pair{CReplayData::kFlightStatOffset, CReplayData::kLengthOffset},
                                  std::pair{size_t(0), CReplayData::kFlightStatOffset}}) {
        const size_t n = std::min(end - at, headLen - from);
        std::memcpy(image.data() + at, head + from, n);
        from += n;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;  // a name the file system takes no file by (too long)
    const size_t written = std::min(fileSize, CReplayData::kStreamOffset);
    if (std::fwrite(image.data(), 1, written, f) != written) std::abort();
    std::fclose(f);
    // The rest of the recording reads as zeros.
    if (truncate(path.c_str(), static_cast<off_t>(fileSize)) != 0) std::abort();

    const bool isName = CReplayData::IsReplayName(name.c_str()) != 0;

    // The store's own scan.
    const int listed = store->ScanDir();
    if (listed != (isName ? 1 : 0)) std::abort();
    if (isName) {
        const CReplayListEntry& e = store->pList[0];
        if (std::strcmp(e.szFileName, name.c_str()) != 0) std::abort();
        if (e.iSlot != (name[6] - '0') * 10 + (name[7] - '0')) std::abort();
        if (e.iSeq != (name[9] - '0') * 10 + (name[10] - '0')) std::abort();
        if (e.iSlot < 0 || e.iSlot > 99 || e.iSeq < 0 || e.iSeq > 99) std::abort();
        if (!store->Exists(e.iSlot, e.iSeq, e.wszFileName)) std::abort();
    }

    // What the list row shows against what loading the file does.
    const bool whole = fileSize == CReplayData::kFileSize;
    const bool wouldLoad = isName && whole && store->Deserialize(image.data(), image.size());
    const std::vector<uint8_t> loadedStat = Stat(store->FlightStat);

    CFlightStat shown;
    const std::vector<uint8_t> untouched = Stat(shown);
    const bool headerRead = CReplayData::ReadHeader(name.c_str(), shown) == 1;
    if (headerRead != wouldLoad) std::abort();
    if (headerRead ? Stat(shown) != loadedStat : Stat(shown) != untouched) std::abort();

    store->Clear();
    const bool loaded = store->Load(name.c_str(), name.c_str()) == 1;
    if (loaded != wouldLoad) std::abort();
    if (loaded && (Stat(store->FlightStat) != loadedStat || !store->FlightStat.HasValidIndices())) std::abort();
    return 0;
}
