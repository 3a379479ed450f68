// The OpenGL backend keeps what it last sent to GL and sends only changes. These tests draw
// with states changing between draws (one at a time, many at once, set and set back, across a
// reset) and check that every draw's pixels show the state it was drawn with, and that a draw
// with nothing changed sends nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/device.h"
#include "tests/support/gl_test_device.h"

namespace {

struct TLVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
constexpr gfx::DWORD kTLFvf = gfx::FVF_XYZRHW | gfx::FVF_DIFFUSE | gfx::FVF_TEX1;

class GLStateCache : public ::testing::Test {
protected:
    std::string Open(uint32_t w, uint32_t h) {
        std::string why = m_gl.Open("state cache test", w, h);
        m_dev = m_gl.Device();
        return why;
    }
    void Read() { ASSERT_TRUE(m_dev->ReadPixels(&m_px, &m_w, &m_h)); }
    uint32_t At(uint32_t x, uint32_t y) const { return m_px[static_cast<size_t>(y) * m_w + x] & 0xFFFFFF; }
    // Pre-transformed drawing; the colour comes from the source given (vertex colour by default).
    void FlatStates(gfx::DWORD source = gfx::TA_DIFFUSE) {
        m_dev->SetVertexShader(kTLFvf);
        m_dev->SetRenderState(gfx::RS_LIGHTING, 0);
        m_dev->SetRenderState(gfx::RS_ZENABLE, 0);
        m_dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG1);
        m_dev->SetTextureStageState(0, gfx::TSS_COLORARG1, source);
        m_dev->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG1);
        m_dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, source);
    }
    void Quad(float l, float t, float r, float b, uint32_t color) {
        TLVertex v[4] = {{l, t, 0.5f, 1, color, 0, 0}, {r, t, 0.5f, 1, color, 1, 0}, {r, b, 0.5f, 1, color, 1, 1}, {l, b, 0.5f, 1, color, 0, 1}};
        ASSERT_EQ(m_dev->DrawPrimitiveUP(gfx::PT_TRIANGLEFAN, 2, v, sizeof(TLVertex)), gfx::OK);
    }
    // A 2 x 2 texture of one colour.
    gfx::Texture* Solid(uint32_t argb) {
        gfx::Texture* t = nullptr;
        EXPECT_EQ(m_dev->CreateTexture(2, 2, 1, 0, gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &t), gfx::OK);
        gfx::LockedRect r;
        t->LockRect(0, &r, nullptr, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(r.pBits) + y * r.Pitch)[x] = argb;
        t->UnlockRect(0);
        return t;
    }

    GLTestDevice m_gl;
    gfx::Device* m_dev = nullptr;
    std::vector<uint32_t> m_px;
    uint32_t m_w = 0, m_h = 0;
};

#define OPEN_OR_SKIP(w, h)                              \
    if (std::string why = Open(w, h); !why.empty())     \
        GL_SKIP(why);                            \
    ASSERT_NE(m_dev, nullptr)

// Channels within a step of rounding.
bool Near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 2) return false;
    return true;
}

// One state changed between two draws of the same program is seen in the second draw only; set
// and set back before the draw, the second draw looks like the first.
TEST_F(GLStateCache, AStateChangedBetweenDrawsShowsInTheSecondDrawOnly) {
    OPEN_OR_SKIP(64, 32);
    struct Case {
        const char* what;
        std::function<void(gfx::Device*)> change, undo;
        uint32_t second;   // the second quad's colour after the change (the first is 0x2060A0)
    };
    auto rs = [](gfx::RenderState s, gfx::DWORD v) { return [s, v](gfx::Device* d) { d->SetRenderState(s, v); }; };
    const Case cases[] = {
        {"colour writes: red and blue only", rs(gfx::RS_COLORWRITEENABLE, 0x5), rs(gfx::RS_COLORWRITEENABLE, 0xF), 0x200CA0},
        {"culling of clockwise faces", rs(gfx::RS_CULLMODE, gfx::CULL_CW), rs(gfx::RS_CULLMODE, gfx::CULL_CCW), 0x000C00},
        {"additive blending", [](gfx::Device* d) {
             d->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
             d->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_ONE);
             d->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_ONE);
         }, rs(gfx::RS_ALPHABLENDENABLE, 0), 0x206CA0},
        {"the texture factor as colour", [](gfx::Device* d) {
             d->SetRenderState(gfx::RS_TEXTUREFACTOR, 0xFFC08040u);
             d->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TFACTOR);
         }, [](gfx::Device* d) { d->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_DIFFUSE); }, 0xC08040},
        {"a viewport over the left half", [](gfx::Device* d) {
             gfx::Viewport vp{0, 0, 32, 32, 0.0f, 1.0f};
             d->SetViewport(&vp);
         }, [](gfx::Device* d) {
             gfx::Viewport vp{0, 0, 64, 32, 0.0f, 1.0f};
             d->SetViewport(&vp);
         }, 0x000C00},
        {"a depth test that never passes", [](gfx::Device* d) {
             d->SetRenderState(gfx::RS_ZENABLE, 1);
             d->SetRenderState(gfx::RS_ZFUNC, gfx::CMP_NEVER);
         }, rs(gfx::RS_ZENABLE, 0), 0x000C00},
    };
    for (const Case& c : cases) {
        for (bool undo : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (undo ? ", set back" : ""));
            // A background with some green, so that a masked or blended draw shows.
            m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF000C00u, 1.0f, 0);
            m_dev->BeginScene();
            FlatStates();
            Quad(2, 2, 30, 30, 0xFF2060A0u);
            c.change(m_dev);
            if (undo) c.undo(m_dev);
            Quad(34, 2, 62, 30, 0xFF2060A0u);
            m_dev->EndScene();
            Read();
            EXPECT_EQ(At(16, 16), 0x2060A0u);
            EXPECT_EQ(At(48, 16), undo ? 0x2060A0u : c.second);
            // Everything back as it was for the next case.
            c.undo(m_dev);
            gfx::Viewport full{0, 0, 64, 32, 0.0f, 1.0f};
            m_dev->SetViewport(&full);
            m_dev->SetRenderState(gfx::RS_ZFUNC, gfx::CMP_LESSEQUAL);
            m_dev->SetRenderState(gfx::RS_ZENABLE, 0);
        }
    }
}

// A draw with nothing changed sends no GL state call; a state set to what it holds, or set and
// set back, sends none either; a real change sends a few.
TEST_F(GLStateCache, AnUnchangedDrawSendsNoState) {
    OPEN_OR_SKIP(32, 32);
    gfx::VertexBuffer* vb = nullptr;
    ASSERT_EQ(m_dev->CreateVertexBuffer(4 * sizeof(TLVertex), 0, kTLFvf, gfx::POOL_MANAGED, &vb), gfx::OK);
    uint8_t* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    TLVertex v[4] = {{2, 2, 0.5f, 1, 0xFF2060A0u, 0, 0}, {30, 2, 0.5f, 1, 0xFF2060A0u, 1, 0},
                     {30, 30, 0.5f, 1, 0xFF2060A0u, 1, 1}, {2, 30, 0.5f, 1, 0xFF2060A0u, 0, 1}};
    std::copy(reinterpret_cast<uint8_t*>(v), reinterpret_cast<uint8_t*>(v) + sizeof v, p);
    vb->Unlock();
    gfx::Texture* tex = Solid(0xFF808080u);
    m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    m_dev->BeginScene();
    FlatStates(gfx::TA_TEXTURE);
    // The texture times the factor, so that the program reads the factor.
    m_dev->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
    m_dev->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_TFACTOR);
    m_dev->SetTexture(0, tex);
    m_dev->SetStreamSource(0, vb, sizeof(TLVertex));
    auto draw = [&] {
        uint64_t before = m_dev->StateCallCount();
        EXPECT_EQ(m_dev->DrawPrimitive(gfx::PT_TRIANGLEFAN, 0, 2), gfx::OK);
        return m_dev->StateCallCount() - before;
    };
    EXPECT_GT(draw(), 0u);   // the first draw sends what it needs
    EXPECT_EQ(draw(), 0u);
    struct Case { const char* what; std::function<void()> set; bool sends; } cases[] = {
        {"nothing", [] {}, false},
        {"blending set to what it is", [&] { m_dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0); }, false},
        {"the same texture again", [&] { m_dev->SetTexture(0, tex); }, false},
        {"blending on and off again", [&] {
             m_dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
             m_dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
         }, false},
        {"a filter changed and changed back", [&] {
             m_dev->SetTextureStageState(0, gfx::TSS_MAGFILTER, gfx::TEXF_LINEAR);
             m_dev->SetTextureStageState(0, gfx::TSS_MAGFILTER, gfx::TEXF_POINT);
         }, true},   // a sampler's states go as one group
        {"blending on", [&] { m_dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1); }, true},
        {"the same again", [] {}, false},
        {"the texture factor", [&] { m_dev->SetRenderState(gfx::RS_TEXTUREFACTOR, 0xFF123456u); }, true},
        {"the same again", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        uint64_t sent = draw();
        if (c.sends) {
            EXPECT_GT(sent, 0u);
            EXPECT_LT(sent, 10u);   // only the group that changed
        } else {
            EXPECT_EQ(sent, 0u);
        }
    }
    m_dev->EndScene();
    m_dev->SetStreamSource(0, nullptr, 0);
    m_dev->SetTexture(0, nullptr);
    tex->Release();
    vb->Release();
}

// A grid of cells, each drawn with its own mix of colour source, texture factor, blending and
// colour writes: with the mix changing at every cell (many changes) and in runs (few), every
// cell shows the mix it was drawn with.
TEST_F(GLStateCache, ManyOrFewChangesEveryCellShowsItsOwnState) {
    OPEN_OR_SKIP(128, 64);
    const uint32_t kBackground = 0x406080;
    const uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xC04020};
    struct Mix { bool factor, blend, redBlueOnly; uint32_t colour; };
    auto mixOf = [&](int combo) {
        return Mix{(combo & 1) != 0, (combo & 2) != 0, (combo & 4) != 0, kColours[combo % 6]};
    };
    auto expected = [&](const Mix& m) {
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            uint32_t src = (m.colour >> shift) & 255, dst = (kBackground >> shift) & 255;
            uint32_t c = m.blend ? (src * 128 + dst * 127 + 127) / 255 : src;   // alpha 0x80 over the background
            if (m.redBlueOnly && shift == 8) c = dst;
            out |= c << shift;
        }
        return out;
    };
    const int kCells = 64;   // 16 x 4 cells of 8 x 16 pixels... in 128 x 64
    for (bool many : {true, false}) {
        SCOPED_TRACE(many ? "many changes" : "few changes");
        m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000u | kBackground, 1.0f, 0);
        m_dev->BeginScene();
        FlatStates();
        m_dev->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA);
        m_dev->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA);
        std::vector<int> combos;
        for (int i = 0; i < kCells; ++i) combos.push_back(many ? (i * 5) % 8 + 8 * ((i / 8) % 2) : i / 8);
        for (int i = 0; i < kCells; ++i) {
            Mix m = mixOf(combos[i]);
            uint32_t argb = 0x80000000u | m.colour;
            gfx::DWORD source = m.factor ? gfx::TA_TFACTOR : gfx::TA_DIFFUSE;
            m_dev->SetTextureStageState(0, gfx::TSS_COLORARG1, source);
            m_dev->SetTextureStageState(0, gfx::TSS_ALPHAARG1, source);
            m_dev->SetRenderState(gfx::RS_TEXTUREFACTOR, m.factor ? argb : 0xFF000000u);
            m_dev->SetRenderState(gfx::RS_ALPHABLENDENABLE, m.blend ? 1 : 0);
            m_dev->SetRenderState(gfx::RS_COLORWRITEENABLE, m.redBlueOnly ? 0x5 : 0xF);
            float x = static_cast<float>((i % 16) * 8), y = static_cast<float>((i / 16) * 16);
            Quad(x, y, x + 8, y + 16, m.factor ? 0xFF000000u : argb);
        }
        m_dev->EndScene();
        m_dev->SetRenderState(gfx::RS_COLORWRITEENABLE, 0xF);
        Read();
        for (int i = 0; i < kCells; ++i) {
            uint32_t got = At(static_cast<uint32_t>((i % 16) * 8 + 4), static_cast<uint32_t>((i / 16) * 16 + 8));
            uint32_t want = expected(mixOf(combos[i]));
            EXPECT_TRUE(Near(got, want)) << "cell " << i << " combo " << combos[i] << ": got " << std::hex << got << ", want " << want;
        }
    }
}

// Two programs of one shape keep their own uniform values: a value given to one does not stand
// for the other, for the fixed-function programs and for effect programs alike.
TEST_F(GLStateCache, UniformsAreKeptPerProgram) {
    OPEN_OR_SKIP(96, 32);
    m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    m_dev->BeginScene();
    FlatStates(gfx::TA_TFACTOR);
    // Program A (no alpha test) draws red; program B (alpha test on) green; A again green.
    m_dev->SetRenderState(gfx::RS_TEXTUREFACTOR, 0xFFFF0000u);
    Quad(0, 0, 32, 32, 0xFFFFFFFFu);
    m_dev->SetRenderState(gfx::RS_ALPHATESTENABLE, 1);
    m_dev->SetRenderState(gfx::RS_ALPHAFUNC, gfx::CMP_GREATEREQUAL);
    m_dev->SetRenderState(gfx::RS_ALPHAREF, 0x10);
    m_dev->SetRenderState(gfx::RS_TEXTUREFACTOR, 0xFF00FF00u);
    Quad(32, 0, 64, 32, 0xFFFFFFFFu);
    m_dev->SetRenderState(gfx::RS_ALPHATESTENABLE, 0);
    Quad(64, 0, 96, 32, 0xFFFFFFFFu);
    m_dev->EndScene();
    Read();
    EXPECT_EQ(At(16, 16), 0xFF0000u);
    EXPECT_EQ(At(48, 16), 0x00FF00u);
    EXPECT_EQ(At(80, 16), 0x00FF00u);

    // Effect programs: the same value name in two programs, and a value changed between draws.
    const char* vs = "#version 330 core\nlayout(location = 0) in vec4 aPos;\nuniform vec4 uRect;\n"
                     "void main() { gl_Position = vec4(mix(uRect.xy, uRect.zw, aPos.xy), 0.5, 1.0); }\n";
    const char* fs = "#version 330 core\nuniform vec4 uColour;\nout vec4 oColour;\nvoid main() { oColour = uColour; }\n";
    gfx::ShaderProgram* a = nullptr;
    gfx::ShaderProgram* b = nullptr;
    ASSERT_EQ(m_dev->CreateProgram("a", vs, fs, &a), gfx::OK);
    ASSERT_EQ(m_dev->CreateProgram("b", vs, fs, &b), gfx::OK);
    const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1}, blue[4] = {0, 0, 1, 1};
    const float thirds[3][4] = {{-1, -1, -1.0f / 3, 1}, {-1.0f / 3, -1, 1.0f / 3, 1}, {1.0f / 3, -1, 1, 1}};
    const float unit[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    m_dev->BeginScene();
    m_dev->SetVertexShader(gfx::FVF_XYZ);
    m_dev->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_NONE);
    auto drawWith = [&](gfx::ShaderProgram* p, int third, const float* colour) {
        p->SetVector("uRect", thirds[third]);
        p->SetVector("uColour", colour);
        m_dev->SetProgram(p);
        ASSERT_EQ(m_dev->DrawPrimitiveUP(gfx::PT_TRIANGLEFAN, 2, unit, sizeof unit[0]), gfx::OK);
    };
    drawWith(a, 0, red);
    drawWith(b, 1, green);
    a->SetVector("uColour", blue);   // changed between two draws of a
    m_dev->SetProgram(a);
    a->SetVector("uRect", thirds[2]);
    ASSERT_EQ(m_dev->DrawPrimitiveUP(gfx::PT_TRIANGLEFAN, 2, unit, sizeof unit[0]), gfx::OK);
    m_dev->SetProgram(nullptr);
    m_dev->EndScene();
    Read();
    EXPECT_EQ(At(16, 16), 0xFF0000u);
    EXPECT_EQ(At(48, 16), 0x00FF00u);
    EXPECT_EQ(At(80, 16), 0x0000FFu);
    a->Release();
    b->Release();
}

// Textures bound again after a reset, and a texture made after another was freed (GL may give
// it the freed one's name), draw with their own texels.
TEST_F(GLStateCache, TexturesRebindAfterAResetAndAfterAFree) {
    OPEN_OR_SKIP(32, 32);
    gfx::Texture* red = Solid(0xFFFF0000u);
    auto drawTextured = [&](gfx::Texture* t) {
        m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        m_dev->BeginScene();
        FlatStates(gfx::TA_TEXTURE);
        m_dev->SetTexture(0, t);
        Quad(0, 0, 32, 32, 0xFFFFFFFFu);
        m_dev->SetTexture(0, nullptr);
        m_dev->EndScene();
        Read();
        return At(16, 16);
    };
    EXPECT_EQ(drawTextured(red), 0xFF0000u);
    gfx::PresentParameters pp = m_dev->GetPresentParameters();
    ASSERT_EQ(m_dev->Reset(&pp), gfx::OK);
    EXPECT_EQ(drawTextured(red), 0xFF0000u);
    // Its texels changed: the new ones are drawn.
    gfx::LockedRect r;
    red->LockRect(0, &r, nullptr, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(r.pBits) + y * r.Pitch)[x] = 0xFF00FFFFu;
    red->UnlockRect(0);
    EXPECT_EQ(drawTextured(red), 0x00FFFFu);
    red->Release();
    gfx::Texture* blue = Solid(0xFF0000FFu);
    EXPECT_EQ(drawTextured(blue), 0x0000FFu);
    blue->Release();
    gfx::Texture* green = Solid(0xFF00FF00u);
    EXPECT_EQ(drawTextured(green), 0x00FF00u);
    green->Release();
}

// The loader thread frees textures the game thread has drawn with, and makes and frees its own,
// while the game thread goes on drawing with new ones: the backend's table of GPU copies, which
// a draw fills and a free empties, stays whole, and every frame shows its own texture.
TEST_F(GLStateCache, TexturesFreedOnTheLoaderThreadWhileTheGameDraws) {
    OPEN_OR_SKIP(32, 32);
    constexpr int kFrames = 300, kDraws = 6;
    std::mutex queueLock;
    std::deque<gfx::Texture*> toFree;
    std::atomic<bool> drawing{true};
    std::atomic<int> freed{0};
    std::thread loader([&] {
        for (;;) {
            // Read before the queue: once the drawing is over, what it queued is all there.
            const bool over = !drawing.load();
            gfx::Texture* t = nullptr;
            {
                std::lock_guard<std::mutex> g(queueLock);
                if (!toFree.empty()) {
                    t = toFree.front();
                    toFree.pop_front();
                }
            }
            if (t != nullptr) {
                t->Release();
                freed.fetch_add(1);
                continue;
            }
            if (over) break;
            // Its own pictures, made and let go as a loading screen would.
            gfx::Texture* own = nullptr;
            if (m_dev->CreateTexture(4, 4, 1, 0, gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &own) == gfx::OK) own->Release();
        }
    });
    int wrong = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(frame * 0x010305 + 0x20);
        m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        m_dev->BeginScene();
        FlatStates(gfx::TA_TEXTURE);
        for (int k = 0; k < kDraws; ++k) {
            gfx::Texture* t = Solid(k == kDraws - 1 ? colour : 0xFF808080u);
            m_dev->SetTexture(0, t);
            Quad(0, 0, 32, 32, 0xFFFFFFFFu);
            m_dev->SetTexture(0, nullptr);
            std::lock_guard<std::mutex> g(queueLock);
            toFree.push_back(t);   // the loader lets it go
        }
        m_dev->EndScene();
        Read();
        if (At(16, 16) != (colour & 0xFFFFFFu)) ++wrong;
    }
    drawing.store(false);
    loader.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(freed.load(), kDraws * kFrames);
}

}  // namespace

namespace {

// A resource the loader thread fills while the game thread draws with it: fill writes one colour
// all through it, draw draws a quad of that colour over the window.
struct FilledResource {
    const char* what;
    std::function<void(gfx::Device*)> make;
    std::function<void(uint32_t)> fill;
    std::function<void(gfx::Device*)> draw;
    std::function<void()> release;
};

}  // namespace

// A texture and a vertex buffer filled again and again on the loader thread while the game
// thread draws with them: every frame begun after a round of fills shows the round's last fill.
// A draw that uploaded a resource while it was being filled, and took the fill's mark with it,
// would leave the frame on an older colour for good.
TEST_F(GLStateCache, AResourceFilledOnTheLoaderThreadShowsItsLastFillInTheNextFrame) {
    OPEN_OR_SKIP(32, 32);
    constexpr uint32_t kTexSize = 256;     // large enough that an upload and a fill take a while
    constexpr uint32_t kVertices = 8192;   // the first four make the quad; the rest lengthen fill and upload
    gfx::Texture* tex = nullptr;
    gfx::VertexBuffer* vb = nullptr;
    const FilledResource resources[] = {
        {"a texture",
         [&](gfx::Device* d) {
             ASSERT_EQ(d->CreateTexture(kTexSize, kTexSize, 1, 0, gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &tex), gfx::OK);
         },
         [&](uint32_t colour) {
             gfx::LockedRect r;
             if (tex->LockRect(0, &r, nullptr, 0) != gfx::OK) return;
             for (uint32_t y = 0; y < kTexSize; ++y) {
                 auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(r.pBits) + y * static_cast<uint32_t>(r.Pitch));
                 for (uint32_t x = 0; x < kTexSize; ++x) row[x] = colour;
             }
             tex->UnlockRect(0);
         },
         [&](gfx::Device* d) {
             FlatStates(gfx::TA_TEXTURE);
             d->SetTexture(0, tex);
             Quad(0, 0, 32, 32, 0xFFFFFFFFu);
             d->SetTexture(0, nullptr);
         },
         [&] { tex->Release(); }},
        {"a vertex buffer",
         [&](gfx::Device* d) {
             ASSERT_EQ(d->CreateVertexBuffer(kVertices * sizeof(TLVertex), 0, kTLFvf, gfx::POOL_MANAGED, &vb), gfx::OK);
         },
         [&](uint32_t colour) {
             uint8_t* p = nullptr;
             if (vb->Lock(0, 0, &p, 0) != gfx::OK) return;
             auto* v = reinterpret_cast<TLVertex*>(p);
             const float corners[4][2] = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
             for (uint32_t i = 0; i < kVertices; ++i) v[i] = {corners[i % 4][0], corners[i % 4][1], 0.5f, 1, colour, 0, 0};
             vb->Unlock();
         },
         [&](gfx::Device* d) {
             FlatStates(gfx::TA_DIFFUSE);
             d->SetStreamSource(0, vb, sizeof(TLVertex));
             d->DrawPrimitive(gfx::PT_TRIANGLEFAN, 0, 2);
             d->SetStreamSource(0, nullptr, 0);
         },
         [&] { vb->Release(); }},
    };
    constexpr int kRounds = 150, kFills = 6, kDraws = 8;
    // Round r's colours: decoys, then the round's own last.
    auto colour = [](int r, int k) {
        const uint32_t c = static_cast<uint32_t>(r) * 0x0A1B2Cu + 0x203040u;
        return 0xFF000000u | ((k == kFills - 1 ? c : c ^ 0x808080u) & 0xFFFFFFu);
    };
    for (const FilledResource& res : resources) {
        SCOPED_TRACE(res.what);
        res.make(m_dev);
        if (HasFatalFailure()) return;
        res.fill(colour(0, kFills - 1));
        std::atomic<int> filled{0};   // the last round whose fills are all done
        std::atomic<int> checked{0};  // the last round a frame begun after its fills was drawn for
        std::atomic<bool> stop{false};
        std::thread loader([&] {
            for (int r = 1; r <= kRounds && !stop.load(); ++r) {
                for (int k = 0; k < kFills; ++k) res.fill(colour(r, k));
                filled.store(r);
                while (checked.load() < r && !stop.load()) std::this_thread::yield();
            }
        });
        int wrong = 0;
        std::string first;
        while (checked.load() < kRounds) {
            const int r = filled.load();
            m_dev->Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
            m_dev->BeginScene();
            // Drawn a few times a frame, so that the draws meet the fills often.
            for (int k = 0; k < kDraws; ++k) res.draw(m_dev);
            m_dev->EndScene();
            if (!m_dev->ReadPixels(&m_px, &m_w, &m_h)) break;
            if (r > checked.load()) {
                // Every pixel: a fill cut short by an upload shows only in the part uploaded early.
                const uint32_t want = colour(r, kFills - 1) & 0xFFFFFFu;
                bool whole = true;
                for (uint32_t y = 0; y < m_h && whole; ++y)
                    for (uint32_t x = 0; x < m_w && whole; ++x) whole = Near(At(x, y), want);
                if (!whole && wrong++ == 0) first = "round " + std::to_string(r);
                checked.store(r);
            }
        }
        stop.store(true);
        loader.join();
        EXPECT_EQ(checked.load(), kRounds);
        EXPECT_EQ(wrong, 0) << "frames on an older fill, first in " << first;
        res.release();
    }
}
