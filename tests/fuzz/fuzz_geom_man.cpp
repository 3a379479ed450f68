// Model files through the model manager: any bytes are loaded or refused without fault, and
// every surface of a loaded model draws on the null device and is hidden-tested safely.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/effect/effect_draw.h"
#include "engine/graph/graph_man.h"
#include "engine/graph/vb.h"
#include "engine/model/geom_man.h"
#include "platform/gfx/null_backend.h"
#include "platform/sys/files.h"
#include "platform/sys/window.h"

namespace {

std::string Setup() {
    plat::SetVideoMode(plat::VideoMode::Null);
    char tmpl[] = "/tmp/torvane_fuzz_geom_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (dir == nullptr) std::abort();
    const std::string root = std::string(dir) + "/";
    // The folder goes when the run ends (libFuzzer leaves through exit at the end of a run).
    static std::string made;
    made = dir;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(made, ec);
    });
    plat::SetProgramDir(root);
    g_pGraphMan = new CGraphMan;
    g_pGraphMan->m_bSound = 0;
    g_pGraphMan->m_rcClient = plat::Rect{0, 0, 64, 64};
    static const int sizes[6] = {4, 4, 4, 4, 4, 4};
    if (g_pGraphMan->Create(nullptr, 6, sizes, 0) != 1 || g_pGraphMan->Initialize3DEnvironment() != gfx::OK) std::abort();
    return root + "M.BSO";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = Setup();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    CGeomMan* man = g_pGraphMan->m_pGeomMan;
    if (man->NewLoad("M.BSO")) {
        CGeomManEntry* e = man->GetEntry(man->Find("M.BSO"));
        if (e == nullptr || e->m_iState != 1) std::abort();
        const dx::Vector3 dir(0.1f, 0.2f, 1.0f);
        gfx::Matrix world;
        dx::MatrixIdentity(&world);
        for (int i = 0; i < e->m_iSurfaceCount; ++i) {
            CGeomManSurface& s = e->m_pSurfaces[i];
            if (s.pVB) s.pVB->Render(0);
            TestMeshPointHidden(s.pVB, s.iVertexCount, s.pIB, s.iIndexCount, &dir, &world);
        }
        e->m_Geom.UpdateMatrices();
    }
    man->UnloadFree("M.BSO");
    g_pGraphMan->m_pd3dDevice->GetRecorder()->Forget();
    return 0;
}
