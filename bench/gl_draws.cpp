// Draws per second and milliseconds per frame on the OpenGL device at 640 x 480, made as the
// pixel tests make theirs (SDL's off-screen video driver, Mesa's software renderer).
//
// A frame is what a flight scene sends: textured, lit meshes from vertex and index buffers, each
// with its own world matrix, a material or texture change every few meshes and blending on for a
// few of them; then pre-transformed, alpha-blended sprites from memory (a panel, text). Meshes
// are small on screen so the figure is the cost of sending draws, not of filling pixels.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/d3dx/dxmath.h"
#include "platform/gfx/device.h"
#include "tests/support/gl_test_device.h"

namespace {

// Each frame sends 300 + 100 = 400 draws; only the 200 frames after the 20 warm-up frames are
// timed.
constexpr uint32_t kWidth = 640, kHeight = 480;
constexpr int kMeshesPerFrame = 300;
constexpr int kSpritesPerFrame = 100;
constexpr int kWarmupFrames = 20;
constexpr int kFrames = 200;
// With kGrid 12 a mesh has 13 x 13 = 169 vertices and 12 x 12 x 2 = 288 triangles, so every index
// fits in 16 bits.
constexpr int kGrid = 12;   // mesh: a kGrid x kGrid patch of a sphere

// The field order must match kMeshFvf: position, normal, then one texture pair; the stride passed
// to SetStreamSource is sizeof(MeshVertex), 32 bytes.
struct MeshVertex {
    float x, y, z, nx, ny, nz, u, v;
};
constexpr gfx::DWORD kMeshFvf = gfx::FVF_XYZ | gfx::FVF_NORMAL | gfx::FVF_TEX1;

// Screen-space vertex with rhw, a packed colour and one texture pair, laid out in kSpriteFvf's
// order for draws that skip the transform.
struct SpriteVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
constexpr gfx::DWORD kSpriteFvf = gfx::FVF_XYZRHW | gfx::FVF_DIFFUSE | gfx::FVF_TEX1;

// Reports the failing call's name and code to stderr and returns true only on success, so callers
// can chain checks with || and stop at the first failure.
bool Check(gfx::HRESULT hr, const char* what) {
    if (gfx::Failed(hr)) std::fprintf(stderr, "gl_draws: %s failed (0x%08x)\n", what, static_cast<unsigned>(hr));
    return !gfx::Failed(hr);
}

// Fills every level of a 64 x 64 texture with 4-pixel checks of a and b; for example x = 5, y = 2
// gives (1 + 0) & 1 = 1, so colour a. Returns null if the texture cannot be made.
gfx::Texture* Checker(gfx::Device* dev, uint32_t a, uint32_t b) {
    gfx::Texture* t = nullptr;
    if (!Check(dev->CreateTexture(64, 64, 0, 0, gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &t), "CreateTexture")) return nullptr;
    for (uint32_t level = 0; level < t->GetLevelCount(); ++level) {
        gfx::LockedRect r;
        t->LockRect(level, &r, nullptr, 0);
        for (uint32_t y = 0; y < t->Height(level); ++y) {
            // Rows are stepped by the locked Pitch rather than width times four, since a level's
            // rows may be wider than its pixels.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(r.pBits) + static_cast<size_t>(y) * r.Pitch);
            for (uint32_t x = 0; x < t->Width(level); ++x) row[x] = ((x / 4 + y / 4) & 1) ? a : b;
        }
        t->UnlockRect(level);
    }
    return t;
}

}  // namespace

int main() {
    GLTestDevice gl;
    // Open returns an empty string on success and a reason otherwise.
    std::string why = gl.Open("gl_draws", kWidth, kHeight);
    if (!why.empty()) {
        std::fprintf(stderr, "gl_draws: no OpenGL device: %s\n", why.c_str());
        return 1;
    }
    gfx::Device* dev = gl.Device();

    // One mesh shared by every draw.
    std::vector<MeshVertex> verts;
    for (int j = 0; j <= kGrid; ++j)
        for (int i = 0; i <= kGrid; ++i) {
            // th runs 0 to pi down the rows and ph 0 to 2 pi around; on a unit sphere the normal
            // equals the position, so both take nx, ny, nz. Column kGrid repeats column 0's
            // position with u = 1.
            float th = 3.14159265f * static_cast<float>(j) / kGrid, ph = 6.2831853f * static_cast<float>(i) / kGrid;
            float nx = std::sin(th) * std::cos(ph), ny = std::cos(th), nz = std::sin(th) * std::sin(ph);
            verts.push_back({nx, ny, nz, nx, ny, nz, static_cast<float>(i) / kGrid, static_cast<float>(j) / kGrid});
        }
    std::vector<uint16_t> indices;
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            // at(a, b) is the index of column a in row b of the 13-wide grid; each cell becomes
            // two triangles sharing its diagonal.
            auto at = [](int a, int b) { return static_cast<uint16_t>(b * (kGrid + 1) + a); };
            indices.insert(indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    gfx::VertexBuffer* vb = nullptr;
    gfx::IndexBuffer* ib = nullptr;
    // 169 x 32 = 5408 vertex bytes and 1728 x 2 = 3456 index bytes.
    uint32_t vbBytes = static_cast<uint32_t>(verts.size() * sizeof(MeshVertex));
    uint32_t ibBytes = static_cast<uint32_t>(indices.size() * sizeof(uint16_t));
    if (!Check(dev->CreateVertexBuffer(vbBytes, 0, kMeshFvf, gfx::POOL_MANAGED, &vb), "CreateVertexBuffer") ||
        !Check(dev->CreateIndexBuffer(ibBytes, 0, gfx::FMT_INDEX16, gfx::POOL_MANAGED, &ib), "CreateIndexBuffer"))
        return 1;
    uint8_t* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    std::copy(reinterpret_cast<const uint8_t*>(verts.data()), reinterpret_cast<const uint8_t*>(verts.data()) + vbBytes, p);
    vb->Unlock();
    ib->Lock(0, 0, &p, 0);
    std::copy(reinterpret_cast<const uint8_t*>(indices.data()), reinterpret_cast<const uint8_t*>(indices.data()) + ibBytes, p);
    ib->Unlock();
    const uint32_t meshVertices = static_cast<uint32_t>(verts.size());
    const uint32_t meshTriangles = static_cast<uint32_t>(indices.size() / 3);

    // The third texture's first colour has alpha 0x80, so the blended sprites show
    // half-transparent checks.
    gfx::Texture* textures[3] = {Checker(dev, 0xFF808080, 0xFFC0C0C0), Checker(dev, 0xFF406020, 0xFF60A040),
                                 Checker(dev, 0x80FFFFFF, 0xFF202020)};
    for (gfx::Texture* t : textures)
        if (!t) return 1;
    gfx::Material materials[2];
    materials[0].Diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
    materials[0].Ambient = {0.3f, 0.3f, 0.3f, 1.0f};
    materials[1].Diffuse = {0.9f, 0.5f, 0.3f, 1.0f};
    materials[1].Ambient = {0.2f, 0.1f, 0.1f, 1.0f};

    gfx::Matrix view, proj;
    dx::Vector3 eye{0, 0, -30}, at{0, 0, 0}, up{0, 1, 0};
    dx::MatrixLookAtLH(&view, &eye, &at, &up);
    // Camera 30 units back on -z looking at the origin; the aspect is 640 / 480 and the depth
    // range runs from 1 to 200.
    dx::MatrixPerspectiveFovLH(&proj, 0.8f, static_cast<float>(kWidth) / kHeight, 1.0f, 200.0f);

    // n only drives the spin angle, so each frame's world matrices differ from the last.
    auto frame = [&](int n) {
        dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF304060, 1.0f, 0);
        dev->BeginScene();
        // The world: lit, textured, depth-tested meshes.
        dev->SetRenderState(gfx::RS_ZENABLE, gfx::ZB_TRUE);
        dev->SetRenderState(gfx::RS_LIGHTING, 1);
        dev->SetRenderState(gfx::RS_AMBIENT, 0xFF404040);
        gfx::Light sun;
        sun.Type = gfx::LIGHT_DIRECTIONAL;
        sun.Diffuse = {1, 1, 1, 1};
        sun.Direction = {0.3f, -0.8f, 0.5f};
        dev->SetLight(0, &sun);
        dev->LightEnable(0, 1);
        dev->SetTransform(gfx::TS_VIEW, &view);
        dev->SetTransform(gfx::TS_PROJECTION, &proj);
        dev->SetVertexShader(kMeshFvf);
        dev->SetStreamSource(0, vb, sizeof(MeshVertex));
        dev->SetIndices(ib, 0);
        dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
        dev->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
        dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
        dev->SetTextureStageState(0, gfx::TSS_MINFILTER, gfx::TEXF_LINEAR);
        dev->SetTextureStageState(0, gfx::TSS_MAGFILTER, gfx::TEXF_LINEAR);
        dev->SetTextureStageState(0, gfx::TSS_MIPFILTER, gfx::TEXF_LINEAR);
        for (int i = 0; i < kMeshesPerFrame; ++i) {
            // A few state changes between draws, as a scene sorted by material has.
            if (i % 10 == 0) dev->SetTexture(0, textures[(i / 10) % 2]);
            if (i % 25 == 0) dev->SetMaterial(&materials[(i / 25) % 2]);
            // Blend state is set every 50 meshes and is on only when (i / 50) % 3 == 2, that is
            // for meshes 100 to 149 and 250 to 299.
            if (i % 50 == 0) {
                bool blend = (i / 50) % 3 == 2;
                dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, blend ? 1 : 0);
                dev->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA);
                dev->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA);
            }
            gfx::Matrix world, spin;
            // Meshes sit in 20 columns by 15 rows: x runs from -22.8 to 22.8 in steps of 2.4, y
            // from -13.3 to 13.3 in steps of 1.9; mesh 299 is at 22.8, 13.3.
            float x = static_cast<float>(i % 20) * 2.4f - 22.8f, y = static_cast<float>(i / 20) * 1.9f - 13.3f;
            dx::MatrixRotationY(&spin, 0.01f * static_cast<float>(n) + 0.1f * static_cast<float>(i));
            dx::MatrixTranslation(&world, x, y, 0);
            dx::MatrixMultiply(&world, &spin, &world);
            dev->SetTransform(gfx::TS_WORLD, &world);
            dev->DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, 0, meshVertices, 0, meshTriangles);
        }
        // The panel: pre-transformed, blended sprites drawn from memory.
        dev->SetRenderState(gfx::RS_ZENABLE, gfx::ZB_FALSE);
        dev->SetRenderState(gfx::RS_LIGHTING, 0);
        dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
        dev->SetVertexShader(kSpriteFvf);
        dev->SetTexture(0, textures[2]);
        for (int i = 0; i < kSpritesPerFrame; ++i) {
            // Sprites are 30 x 14 at 32-pixel columns, 20 to a row, in 5 rows from y = 400; the
            // last ends at 464 + 14 = 478, inside the 480 lines.
            float l = static_cast<float>(i % 20) * 32.0f, t = 400.0f + static_cast<float>(i / 20) * 16.0f;
            // Every seventh sprite takes a tint with alpha 0xC0; the rest are opaque white.
            uint32_t c = (i % 7 == 0) ? 0xC0FFE080 : 0xFFFFFFFF;
            SpriteVertex q[4] = {{l, t, 0, 1, c, 0, 0}, {l + 30, t, 0, 1, c, 1, 0}, {l + 30, t + 14, 0, 1, c, 1, 1}, {l, t + 14, 0, 1, c, 0, 1}};
            // Four fan vertices make the quad's two triangles, sent from memory with no buffer.
            dev->DrawPrimitiveUP(gfx::PT_TRIANGLEFAN, 2, q, sizeof(SpriteVertex));
        }
        dev->SetTexture(0, nullptr);
        dev->EndScene();
        dev->Present();
    };

    std::vector<uint32_t> pixels;
    uint32_t w = 0, h = 0;
    for (int n = 0; n < kWarmupFrames; ++n) frame(n);
    dev->ReadPixels(&pixels, &w, &h);   // waits for the GPU, so the timing starts idle
    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < kFrames; ++n) frame(kWarmupFrames + n);
    dev->ReadPixels(&pixels, &w, &h);   // and waits again, so every frame timed is finished
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Draws per second is 400 x 200 / seconds; for example 2 seconds gives 40000 draws a second
    // and 10 ms a frame.
    const int drawsPerFrame = kMeshesPerFrame + kSpritesPerFrame;
    std::printf("gl_draws: %.0f draws per second, %.3f ms per frame (%d frames of %d draws: %d lit textured meshes of %u "
                "triangles with a texture, material or blend change every 10-50 draws, and %d pre-transformed sprites; "
                "640x480, off-screen, wall clock after %d warm-up frames, finished by a read-back)\n",
                drawsPerFrame * kFrames / seconds, 1000.0 * seconds / kFrames, kFrames, drawsPerFrame, kMeshesPerFrame,
                meshTriangles, kSpritesPerFrame, kWarmupFrames);

    for (gfx::Texture* t : textures) t->Release();
    // The buffers are unbound from the device before they are released.
    dev->SetStreamSource(0, nullptr, 0);
    dev->SetIndices(nullptr, 0);
    vb->Release();
    ib->Release();
    return 0;
}
