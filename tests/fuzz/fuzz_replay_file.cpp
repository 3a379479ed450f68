// Replay files and names: a file image is refused or taken whole with values in range; any
// text is safely judged as a replay name.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "state/replay_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CReplayData* rd = new CReplayData();
    static std::vector<uint8_t> image(CReplayData::kFileSize, 0);
    std::string name(reinterpret_cast<const char*>(data), size);
    int isName = CReplayData::IsReplayName(name.c_str());
    if (isName && std::strncmp(name.c_str(), "REPLAY", 6) != 0) std::abort();

    // The input covers the header, the settings and the length; the stream stays as it was.
    size_t n = size < CReplayData::kStreamOffset ? size : CReplayData::kStreamOffset;
    std::memset(image.data(), 0, CReplayData::kStreamOffset);
    std::memcpy(image.data(), data, n);
    rd->Clear();
    if (rd->Deserialize(image.data(), image.size())) {
        if (rd->iLength < 0 || rd->iLength > CReplayData::kCapacity) std::abort();
        if (!rd->FlightStat.HasValidIndices()) std::abort();
        uint8_t buf[64];
        while (rd->Read(buf, 37) == 1) {
        }
    } else if (rd->iLength != 0) {
        std::abort();
    }
    if (rd->Deserialize(data, size) && size != CReplayData::kFileSize) std::abort();
    return 0;
}
