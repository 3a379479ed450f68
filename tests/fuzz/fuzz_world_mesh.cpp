// Builds the zone list, the runway table and a ground table from a model described by the
// input bytes (names, flags, frames, any float positions including NaN and infinities, any
// indices), then asks every world query about points taken from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "world/area.h"
#include "world/ground_height.h"
#include "world/model_mesh.h"
#include "world/runway.h"

namespace {

// Reads the input front to back. Once it runs out, every read yields 0 instead of failing, so a
// short input still describes a whole model, with zero counts, zero bytes and zero floats from
// there on.
struct Input {
    const uint8_t* p;
    size_t n;
    uint8_t U8() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
    uint16_t U16() { return static_cast<uint16_t>(U8() | (U8() << 8)); }
    // Takes four bytes, the first as the lowest, and copies their bits into a float, so every bit
    // pattern arrives as it stands, NaN and infinities included.
    float F32() {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= uint32_t(U8()) << (8 * i);
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
};

// Twelve names. Surfaces pick from all twelve by a byte modulo the count, while the area queries
// below use only the first eight (index & 7).
const char* const kNames[] = {"SHC10017", "SHC10035", "SHC11017", "SHC11035", "MIC04022", "MIC05004",
                              "SHC00003", "CAM01",    "GROU01",   "SANG",     "SHC09001", "ABCDEFGHIJKLMNOP"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in{data, size};
    CModelMesh mesh;
    // Zero to three frames, so a surface may name a frame that was never built.
    const int frames = in.U8() % 4;
    for (int f = 0; f < frames; ++f) {
        CMeshFrame fr;
        fr.szName[0] = (in.U8() & 1) ? '3' : 'x';
        dx::MatrixTranslation(&fr.mWorld, in.F32(), in.F32(), in.F32());
        mesh.frames.push_back(fr);
    }
    const int surfaces = in.U8() % 8;
    for (int s = 0; s < surfaces; ++s) {
        CMeshSurface sf;
        const char* name = kNames[in.U8() % (sizeof kNames / sizeof kNames[0])];
        std::memcpy(sf.szName, name, std::strlen(name) < 16 ? std::strlen(name) : 16);
        sf.dwFlags = in.U8();
        // Ranges from -1 to 4. With two frames built, for example, the values 2, 3 and 4 name no
        // frame, and -1 is kept as it is.
        sf.iFrame = static_cast<int>(in.U8() % 6) - 1;
        const int v = in.U8() % 12;
        for (int i = 0; i < v; ++i) sf.vPositions.push_back(dx::Vector3(in.F32(), in.F32(), in.F32()));
        const int k = in.U8() % 16;
        // Indices go up to 15 while a surface has at most 11 positions, so they can point past its
        // vertices.
        for (int i = 0; i < k; ++i) sf.wIndices.push_back(in.U16() % 16);
        mesh.surfaces.push_back(sf);
    }

    // The area and ground tables are shared between runs; emptying them first keeps one input's
    // model out of the next.
    ClearAreas();
    ClearGroundTables();
    CMatrix tile;
    BuildAreasFromModel(mesh, tile);
    g_AirportPoints.Load();
    g_RunwayTable.Build();
    BuildGroundTriangles(31, &mesh, &mesh);

    // Each round takes 13 bytes. The last round may run short, and the reads pad it with zeros.
    while (in.n > 0) {
        const CVec3 pos(in.F32(), in.F32(), in.F32());
        // Ranges from -2 to 11. For the names, -2 & 7 is 6 and -1 & 7 is 7, so negative numbers
        // still pick a name; the cast to unsigned below turns -2 into a very large number.
        const int runway = static_cast<int>(in.U8() % 14) - 2;
        IsInArea(kNames[runway & 7], pos);
        CVec3 out;
        GetAreaPoint(kNames[runway & 7], &out);
        GetCourseAngle(runway, &pos);
        IsInIlsCoverage(static_cast<unsigned>(runway), &pos);
        GetGlidePathError(runway, &pos);
        IsOnApproachSide(runway, &pos);
        GetDistanceToGlidePoint(runway, &pos);
        FindNearestIlsRunway(&pos);
        FindApproachRunway(&pos);
        GetDistanceAlongRunway(&pos);
        GetGroundHeight(pos.x, pos.y, pos.z);
        // A second height query with x and z scaled by 1e-6 and x moved by a fixed amount, so
        // ordinary-sized floats from the input land within a few units of one fixed point.
        GetGroundHeight(pos.x * 1e-6f + 37758.0f, 0, pos.z * 1e-6f);
    }
    return 0;
}
