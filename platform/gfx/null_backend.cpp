/*
 * Implements a graphics backend that draws nothing and instead keeps a record in a NullRecorder.
 * Scene, reset and present calls bump counters, and clears are stored only while recording is on.
 * Each draw is stored with the device state, the program name and values, and every vertex
 * decoded: Draw walks the vertices in order from firstVertex, or through the 16- or 32-bit index
 * data, and passes each to Decode, which reads that vertex's attributes from the streams. Present
 * moves the current frame's draws and clears into the last-frame slots. Callers get an instance
 * only through MakeNullBackend and read the record through Recorder().
 */
#include "platform/gfx/null_backend.h"

#include <cstring>

#include "platform/gfx/backend.h"

namespace gfx {

// Linear search returning the first value whose name matches, or null for a null name or no match;
// the pointer stays valid only while programValues is not changed.
const ProgramValue* RecordedDraw::FindValue(const char* name) const {
    if (name == nullptr) return nullptr;
    for (const ProgramValue& v : programValues)
        if (v.name == name) return &v;
    return nullptr;
}

// Empties both frames and zeroes all five counters, but leaves the recording flag as it was.
void NullRecorder::Forget() {
    draws.clear();
    clears.clear();
    lastFrameDraws.clear();
    lastFrameClears.clear();
    drawCount = presentCount = beginSceneCount = endSceneCount = resetCount = 0;
}

namespace {

// memcpy reads the four bytes at any alignment and in native byte order, where a pointer cast
// would need aligned, correctly typed data.
float ReadFloat(const uint8_t* p) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
}

uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Decodes one vertex through the layout.
RecordedVertex Decode(const DrawCall& call, uint32_t vertex) {
    RecordedVertex out;
    for (const VertexAttribute& a : call.layout->attributes) {
        // Byte address of the attribute: the stream's base, plus the vertex number times that
        // stream's stride, plus the attribute offset; for example, stride 24, vertex 3 and offset
        // 12 give byte 84.
        const uint8_t* p = call.streamData[a.stream] + static_cast<size_t>(vertex) * call.streamStride[a.stream] + a.offset;
        // Float count of the attribute: FLOAT1..FLOAT4 are 0..3, so the value plus one gives 1..4,
        // while a packed color reads no floats. Components not read keep 0, 0, 0, 1.
        uint32_t n = a.type == VDT_COLOR ? 0 : a.type + 1u;
        float f[4] = {0, 0, 0, 1};
        for (uint32_t i = 0; i < n; ++i) f[i] = ReadFloat(p + 4 * i);
        switch (a.reg) {
        case VREG_POSITION:
            out.position[0] = f[0];
            out.position[1] = f[1];
            out.position[2] = f[2];
            // The fourth position component comes from the data only for a four-float attribute;
            // otherwise it is 1.
            out.position[3] = n == 4 ? f[3] : 1.0f;
            break;
        case VREG_BLENDWEIGHT:
            // At most three weights are kept, so the fourth float of a FLOAT4 weight attribute is
            // dropped.
            for (uint32_t i = 0; i < n && i < 3; ++i) out.weights[i] = f[i];
            break;
        case VREG_NORMAL:
            std::memcpy(out.normal, f, sizeof out.normal);
            break;
        case VREG_PSIZE: out.pointSize = f[0]; break;
        // Only a COLOR attribute supplies a packed diffuse value; a float-typed one yields opaque
        // white.
        case VREG_DIFFUSE: out.diffuse = a.type == VDT_COLOR ? ReadU32(p) : 0xFFFFFFFFu; break;
        case VREG_SPECULAR: out.specular = a.type == VDT_COLOR ? ReadU32(p) : 0; break;
        default:
            // Registers TEXCOORD0..TEXCOORD0+3 map to sets 0..3 (register 9 fills tex[2]); any
            // other unlisted register is ignored.
            if (a.reg >= VREG_TEXCOORD0 && a.reg < VREG_TEXCOORD0 + 4) {
                out.tex[a.reg - VREG_TEXCOORD0][0] = f[0];
                out.tex[a.reg - VREG_TEXCOORD0][1] = n >= 2 ? f[1] : 0.0f;
            }
            break;
        }
    }
    return out;
}

class NullBackend : public Backend {
public:
    bool IsNull() const override { return true; }
    HRESULT Init(void*, const PresentParameters&) override { return OK; }
    HRESULT Reset(const PresentParameters&) override {
        ++m_rec.resetCount;
        return OK;
    }
    void BeginScene() override { ++m_rec.beginSceneCount; }
    void EndScene() override { ++m_rec.endSceneCount; }
    HRESULT Clear(const DeviceState& state, DWORD count, const Rect*, DWORD flags, COLOR color, float z, DWORD stencil) override {
        if (!m_rec.recording) return OK;
        RecordedClear c;
        c.flags = flags;
        c.color = color;
        c.z = z;
        c.stencil = stencil;
        c.viewport = state.viewport;
        c.rectCount = count;
        m_rec.clears.push_back(c);
        return OK;
    }
    HRESULT Present() override {
        ++m_rec.presentCount;
        m_rec.lastFrameDraws = std::move(m_rec.draws);
        m_rec.lastFrameClears = std::move(m_rec.clears);
        // A moved-from container is valid but unspecified, so clearing it guarantees the new frame
        // starts empty.
        m_rec.draws.clear();
        m_rec.clears.clear();
        return OK;
    }
    HRESULT Draw(const DeviceState& state, const DrawCall& call, uint32_t) override {
        RecordedDraw d;
        d.type = call.type;
        d.primitiveCount = call.primitiveCount;
        // An index size of 0 marks a non-indexed draw.
        d.indexed = call.indexSize != 0;
        d.layout = *call.layout;
        d.state = state;
        d.toRenderTarget = state.renderTarget != nullptr;
        if (state.program) {
            d.program = state.program->Name();
            d.programValues = state.program->Values();
        }
        d.vertices.reserve(call.vertexCount);
        for (uint32_t i = 0; i < call.vertexCount; ++i) {
            uint32_t v;
            if (call.indexSize == 0) {
                v = call.firstVertex + i;
            } else {
                // An index size of 2 reads 16-bit indices; any other nonzero size reads 32-bit
                // ones.
                v = call.indexSize == 2 ? reinterpret_cast<const uint16_t*>(call.indexData)[i]
                                        : reinterpret_cast<const uint32_t*>(call.indexData)[i];
                d.indices.push_back(v + call.baseVertex);
            }
            d.vertices.push_back(Decode(call, v));
        }
        // A run without presents must not grow without end; dropping the oldest is constant time.
        if (m_rec.draws.size() >= NullRecorder::kMaxDrawsPerFrame) m_rec.draws.pop_front();
        m_rec.draws.push_back(std::move(d));
        return OK;
    }
    NullRecorder* Recorder() override { return &m_rec; }

private:
    NullRecorder m_rec;
};

}  // namespace

// The caller owns the returned backend and the recorder inside it.
std::unique_ptr<Backend> MakeNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace gfx
