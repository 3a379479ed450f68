// Replay files and names: a file image is refused or taken whole with values in range, and the
// control stream of a taken file plays back to its end without harm; any text is safely judged
// as a replay name.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "aircraft/control_state.h"
#include "flight/flight_env.h"
#include "flight/plane_flight_model.h"
#include "flight/plane_spec.h"
#include "state/game_env.h"
#include "state/replay_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CPlaneFlightModel* model = [] {
        InitFlightEnvironment();
        auto* m = new CPlaneFlightModel();
        m->Init();
        m->LoadSpec(GetPlaneSpec(2));
        return m;
    }();
    static std::vector<uint8_t> image(CReplayData::kFileSize, 0);
    static size_t dirty = 0;  // stream bytes the last input wrote into the image
    CReplayData& rd = g_ReplayData;

    std::string name(reinterpret_cast<const char*>(data), size);
    int isName = CReplayData::IsReplayName(name.c_str());
    if (isName && std::strncmp(name.c_str(), "REPLAY", 6) != 0) std::abort();

    // The input covers the header, the settings and the length; what lies past them is the
    // start of the control stream, the rest of the stream being zeros.
    const size_t head = std::min(size, CReplayData::kStreamOffset);
    const size_t stream = size > CReplayData::kStreamOffset
                              ? std::min(size - CReplayData::kStreamOffset, size_t(CReplayData::kCapacity))
                              : 0;
    std::memset(image.data(), 0, CReplayData::kStreamOffset);
    std::memcpy(image.data(), data, head);
    std::memcpy(image.data() + CReplayData::kStreamOffset, data + head, stream);
    if (dirty > stream) std::memset(image.data() + CReplayData::kStreamOffset + stream, 0, dirty - stream);
    dirty = stream;

    rd.Clear();
    if (rd.Deserialize(image.data(), image.size())) {
        if (rd.iLength < 0 || rd.iLength > CReplayData::kCapacity) std::abort();
        if (!rd.FlightStat.HasValidIndices()) std::abort();
        uint8_t buf[64];
        while (rd.Read(buf, 37) == 1) {
        }
        // Played back as the replay screen plays a loaded file, when the input gave the whole
        // recorded stream (a long run of zeros teaches the fuzzer nothing).
        if (static_cast<size_t>(rd.iLength) <= stream) {
            g_GameEnv.FlightStat.iFlightKind = (data[0] & 1) != 0 ? 1 : 2;
            g_iPlayModeCopy = (data[0] & 2) != 0 ? 4 : 6;
            CControlState cs;
            cs.ResetReplay();
            int frames = 0;
            while (cs.ApplyFrame(model, 1) == 1) {
                for (int s = 0; s < 3; ++s) cs.ApplyFrame(model, 0);
                if (++frames > rd.iLength / 18 + 1) std::abort();  // every frame takes at least 18 bytes
            }
            if (cs.m_iReplayFrame != 0) std::abort();
        }
    } else if (rd.iLength != 0) {
        std::abort();
    }
    if (rd.Deserialize(data, size) && size != CReplayData::kFileSize) std::abort();
    return 0;
}
