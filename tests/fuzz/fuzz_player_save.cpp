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
    // The input fills the file from its start and is repeated over the slots, so short inputs
    // still reach every slot.
    std::vector<uint8_t> image(CPlayerSave::kFileSize, 0);
    if (size > 0) {
        for (size_t i = 0; i < image.size(); ++i) image[i] = data[i % size];
    }
    if (size > 0 && (data[0] & 1) != 0) {
        std::memset(image.data() + CPlayerSave::kHeaderSize, 0, image.size() - CPlayerSave::kHeaderSize);
        std::memcpy(image.data() + CPlayerSave::kHeaderSize, data, size < image.size() - 72 ? size : image.size() - 72);
    }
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
    if (list->iCount < 0 || list->iCount > 100) std::abort();
    for (int i = 0; i < list->iCount; ++i) {
        if (std::strlen(list->Entry[i].szPilotName) > 21) std::abort();
    }
    auto rec = std::make_unique<CGameStat>();
    for (int slot = 0; slot < 100; ++slot) {
        if (ps->LoadGameStat(*rec, slot) == 1 && !rec->HasValidIndices()) std::abort();
    }
    return 0;
}
