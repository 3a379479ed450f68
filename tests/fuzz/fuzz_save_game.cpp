// The progress record file: any bytes are either refused or taken whole into a record whose
// index values are in range and which stores back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "state/game_stat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto rec = std::make_unique<CGameStat>();
    std::vector<uint8_t> before(CGameStat::kStoredSize);
    rec->Serialize(before.data());
    // Short inputs are repeated over a file of the right size, so that they reach every field.
    std::vector<uint8_t> full(CGameStat::kStoredSize, 0);
    for (size_t at = 0; size > 0 && at < full.size(); at += size) {
        std::memcpy(full.data() + at, data, size < full.size() - at ? size : full.size() - at);
    }
    if (rec->Deserialize(full.data(), full.size())) {
        if (!rec->HasValidIndices()) std::abort();
        std::vector<uint8_t> back(CGameStat::kStoredSize);
        rec->Serialize(back.data());
        // Only the padding bytes may differ.
        for (size_t i = 0; i < back.size(); ++i) {
            if (i == 0x1D22 || i == 0x1D23) continue;
            if (back[i] != full[i]) std::abort();
        }
    } else {
        std::vector<uint8_t> now(CGameStat::kStoredSize);
        rec->Serialize(now.data());
        if (now != before) std::abort();  // a refused record changes nothing
    }
    if (rec->Deserialize(data, size) && size != CGameStat::kStoredSize) std::abort();
    return 0;
}
