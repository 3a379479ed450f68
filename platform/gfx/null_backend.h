// The null backend's record of what was drawn: every draw with the state it was drawn with and
// its vertices decoded, and every clear. Tests read it to check what a sprite, a gauge or a model
// would draw, without pixels.
//
// Recording is off until a test starts it (StartRecording): a headless game run only counts draws,
// scenes, presents and resets, and pays next to nothing per draw. Once on, the record holds the
// frame being drawn (since the last Present, its latest kMaxDrawsPerFrame draws) and the last
// presented frame, so a long headless run does not grow it.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/gfx/device.h"

namespace gfx {

struct RecordedVertex {
    float position[4] = {0, 0, 0, 1};   // x, y, z and rhw (pre-transformed) or 1
    float normal[3] = {0, 0, 0};
    COLOR diffuse = 0xFFFFFFFF;        // opaque white when the vertex has none
    COLOR specular = 0;
    float tex[4][2] = {};
    float weights[3] = {0, 0, 0};      // blend weights as given (the third is not derived)
    float pointSize = 0;
};

struct RecordedDraw {
    PrimitiveType type = PT_TRIANGLELIST;
    uint32_t primitiveCount = 0;
    bool indexed = false;
    VertexLayout layout;
    // The vertices in drawing order (an indexed draw is expanded through its indices).
    std::vector<RecordedVertex> vertices;
    // For an indexed draw, the vertex numbers the indices picked (base vertex applied).
    std::vector<uint32_t> indices;
    DeviceState state;     // the whole state at the draw (resource pointers are not owned)
    bool toRenderTarget = false;
    // The shader program the draw used (empty: the fixed-function pipeline) and its uniform values.
    std::string program;
    std::vector<ProgramValue> programValues;
    const ProgramValue* FindValue(const char* name) const;
};

struct RecordedClear {
    DWORD flags = 0;
    COLOR color = 0;
    float z = 0;
    DWORD stencil = 0;
    Viewport viewport;
    uint32_t rectCount = 0;
};

class NullRecorder {
public:
    // A frame without a present keeps only its latest draws.
    static constexpr size_t kMaxDrawsPerFrame = 4096;

    // Draws and clears are recorded from now on (counters always are).
    void StartRecording() { recording = true; }
    bool recording = false;

    // The frame being drawn.
    std::deque<RecordedDraw> draws;
    std::vector<RecordedClear> clears;
    // The frame last presented.
    std::deque<RecordedDraw> lastFrameDraws;
    std::vector<RecordedClear> lastFrameClears;
    uint64_t drawCount = 0;   // draws the device accepted, recorded or not
    uint64_t presentCount = 0;
    uint64_t beginSceneCount = 0;
    uint64_t endSceneCount = 0;
    uint64_t resetCount = 0;
    // Forgets everything recorded (recording stays on or off as it was).
    void Forget();
};

}  // namespace gfx
