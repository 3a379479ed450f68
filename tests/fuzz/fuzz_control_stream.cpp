// The per-frame replay stream as read back from a replay file: any bytes play back to their end
// without harm, keyframes that no flight can reach end the playback, and a voice name read
// back holds only letters, digits and '_'.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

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
    if (size < 1 || size > 65536) return 0;
    g_GameEnv.FlightStat.iFlightKind = (data[0] & 1) != 0 ? 1 : 2;
    g_iPlayModeCopy = (data[0] & 2) != 0 ? 4 : 6;
    g_ReplayData.Clear();
    std::memcpy(g_ReplayData.pBuffer.get(), data + 1, size - 1);
    g_ReplayData.iLength = static_cast<int>(size - 1);

    CControlState cs;
    cs.ResetReplay();
    int frames = 0;
    while (cs.ApplyFrame(model, 1) == 1) {
        for (int s = 0; s < 3; ++s) cs.ApplyFrame(model, 0);
        char voice[13];
        if (cs.GetVoiceName(voice)) {
            for (size_t i = 0; voice[i] != 0; ++i) {
                char c = voice[i];
                bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
                if (!ok) std::abort();
            }
        }
        if (++frames > 4000) std::abort();  // every frame consumes at least 18 bytes
    }
    if (cs.m_iReplayFrame != 0) std::abort();
    return 0;
}
