// The pilot-slot file: an image is refused or taken whole; a taken image lists and loads every
// used slot without reading out of bounds.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "state/game_stat.h"
#include "state/player_save.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CPlayerSave* ps = new CPlayerSave();
    static std::vector<uint8_t> image(CPlayerSave::kFileSize, 0);
    // The input fills the file from its start; a second copy goes to a slot further on.
    std::memset(image.data(), 0, image.size());
    std::memcpy(image.data(), data, size < image.size() ? size : image.size());
    size_t later = CPlayerSave::kHeaderSize + 57 * CPlayerSave::kSlotSize;
    if (size > 0 && (data[0] & 1) != 0) std::memcpy(image.data() + later, data, size < CPlayerSave::kSlotSize ? size : CPlayerSave::kSlotSize);

    ps->Image.assign(CPlayerSave::kFileSize, 0);
    if (ps->SetImage(data, size) && size != CPlayerSave::kFileSize) std::abort();
    if (!ps->SetImage(image.data(), image.size())) {
        for (uint8_t b : ps->Image) {
            if (b != 0) std::abort();  // a refused image changes nothing
        }
        return 0;
    }
    auto list = std::make_unique<CPilotList>();
    ps->ListPilots(list.get());
    if (list->iCount < 0 || list->iCount > 100 || list->iCount != ps->CountUsed()) std::abort();
    for (int i = 0; i < list->iCount; ++i) {
        if (std::strlen(list->Entry[i].szPilotName) > 21) std::abort();
    }
    auto rec = std::make_unique<CGameStat>();
    for (int slot = 0; slot < 100; ++slot) {
        const uint8_t* p = ps->Image.data() + CPlayerSave::kHeaderSize + CPlayerSave::kSlotSize * static_cast<size_t>(slot);
        if (p[0] == 0 && p[1] == 0) continue;
        if (ps->LoadGameStat(*rec, slot) != 1 || !rec->HasValidIndices()) std::abort();
    }
    return 0;
}
