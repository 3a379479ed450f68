// The pilot-slot file: an image is refused or taken whole; a taken image lists every used slot
// and loads each record that holds without reading out of bounds.
//
// Between inputs both the work image and the save's own image are all zeros, and only the
// parts an input wrote are put back to zero: a whole 721,272-byte image copied or scanned byte
// by byte several times per input held the target to a few dozen inputs a second.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "state/game_stat.h"
#include "state/player_save.h"

namespace {

constexpr size_t kFile = CPlayerSave::kFileSize;
constexpr size_t kLater = CPlayerSave::kHeaderSize + 57 * CPlayerSave::kSlotSize;

bool AllZero(const std::vector<uint8_t>& bytes) {
    static const std::vector<uint8_t> zeros(kFile, 0);
    return bytes.size() == kFile && std::memcmp(bytes.data(), zeros.data(), kFile) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CPlayerSave* ps = new CPlayerSave();
    static std::vector<uint8_t> image(kFile, 0);

    // The input straight as a file: only an image of the exact size can be taken.
    if (ps->SetImage(data, size)) {
        if (size != kFile) std::abort();
        std::memset(ps->Image.data(), 0, kFile);
    } else if (!AllZero(ps->Image)) {
        std::abort();  // a refused image changes nothing
    }

    // The input fills the file from its start; a second copy goes to a slot further on.
    const size_t head = std::min(size, kFile);
    const size_t copy = size > 0 && (data[0] & 1) != 0 ? std::min(size, CPlayerSave::kSlotSize) : 0;
    std::memcpy(image.data(), data, head);
    std::memcpy(image.data() + kLater, data, copy);
    const bool taken = ps->SetImage(image.data(), image.size());
    if (!taken) {
        if (!AllZero(ps->Image)) std::abort();
    } else {
        // Made once: under the sanitizer every fresh allocation is filled and paged in.
        static CPilotList* list = new CPilotList();
        static CGameStat* rec = new CGameStat();
        ps->ListPilots(list);
        if (list->iCount < 0 || list->iCount > 100 || list->iCount != ps->CountUsed()) std::abort();
        for (int i = 0; i < list->iCount; ++i) {
            if (std::strlen(list->Entry[i].szPilotName) > 21) std::abort();
        }
        for (int slot = 0; slot < 100; ++slot) {
            const uint8_t* p = ps->Image.data() + CPlayerSave::kHeaderSize + CPlayerSave::kSlotSize * static_cast<size_t>(slot);
            if (p[0] == 0 && p[1] == 0) continue;
            // A used slot whose record does not hold (a lesson, count or score out of range)
            // is refused; one that loads has every index in range.
            if (ps->LoadGameStat(*rec, slot) == 1 && !rec->HasValidIndices()) std::abort();
        }
        std::memset(ps->Image.data(), 0, head);
        std::memset(ps->Image.data() + kLater, 0, copy);
    }
    std::memset(image.data(), 0, head);
    std::memset(image.data() + kLater, 0, copy);
    return 0;
}
