// Reads an aircraft state record from arbitrary bytes; an accepted one is flown briefly.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "flight/flight_env.h"
#include "flight/instruments.h"
#include "flight/plane_flight_model.h"
#include "records/plane_state.h"

// An accepted state must have 0..4 engines and must deserialize again from its own serialized
// bytes. It is then flown for 120 steps of 1/120 s, which is one simulated second.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CPlaneState s;
    if (!s.Deserialize(data, size)) return 0;
    if (s.iEngineCount < 0 || s.iEngineCount > 4) std::abort();

    uint8_t out[CPlaneState::kSize];
    s.Serialize(out);
    CPlaneState again;
    if (!again.Deserialize(out, sizeof(out))) std::abort();

    InitFlightEnvironment();
    CPlaneFlightModel model;
    RAF_Instruments instruments;
    model.Init();
    // The spec index is the byte just past the record, taken mod 16, giving 0..15. Inputs no
    // longer than the record use spec 3.
    model.LoadSpec(GetPlaneSpec(size > CPlaneState::kSize ? data[CPlaneState::kSize] % 16 : 3));
    model.AttachInstruments(&instruments);
    model.SetState(&s, 1);
    for (int i = 0; i < 4 * 30; ++i) model.Step(1.0 / 120.0);
    CPlaneState after;
    model.GetState(&after);
    after.Serialize(out);
    return 0;
}
