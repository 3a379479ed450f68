// The viewport guard the gauges and the career's tab pictures draw under.
#include <gtest/gtest.h>

#include "engine/graph/viewport_guard.h"
#include "tests/tex/graph_fixture.h"

namespace {

// Builds a viewport one field at a time so each test can give all six values in a single call.
// Width and Height are sizes, not right and bottom edges.
gfx::Viewport MakeViewport(gfx::DWORD x, gfx::DWORD y, gfx::DWORD w, gfx::DWORD h, float minZ, float maxZ) {
    gfx::Viewport vp;
    vp.X = x;
    vp.Y = y;
    vp.Width = w;
    vp.Height = h;
    vp.MinZ = minZ;
    vp.MaxZ = maxZ;
    return vp;
}

// Reads the device's current viewport and compares every field with the wanted one. A failed read
// ends this helper at once, not the whole test, because the fields would then hold nothing to
// compare. The Z bounds compare within float tolerance.
void ExpectViewport(gfx::Device* d, const gfx::Viewport& want) {
    gfx::Viewport vp;
    ASSERT_FALSE(gfx::Failed(d->GetViewport(&vp)));
    EXPECT_EQ(vp.X, want.X);
    EXPECT_EQ(vp.Y, want.Y);
    EXPECT_EQ(vp.Width, want.Width);
    EXPECT_EQ(vp.Height, want.Height);
    EXPECT_FLOAT_EQ(vp.MinZ, want.MinZ);
    EXPECT_FLOAT_EQ(vp.MaxZ, want.MaxZ);
}

}  // namespace

// Each guard must restore the viewport that was current when it was built. The inner guard brings
// back the window, not the outer viewport, and only after that does the outer guard bring back the
// first. Z bounds of 0.25 and 0.75 show that MinZ and MaxZ are restored as well.
TEST_F(GraphFixture, ViewportGuardPutsBackTheViewportItFoundEvenWhenNested) {
    gfx::Device* d = g_pGraphMan->m_pd3dDevice;
    const gfx::Viewport outer = MakeViewport(10, 20, 300, 200, 0.25f, 0.75f);
    ASSERT_FALSE(gfx::Failed(d->SetViewport(&outer)));
    {
        ViewportGuard keep;
        const gfx::Viewport window = MakeViewport(180, 204, 918, 510, 0.0f, 1.0f);
        d->SetViewport(&window);
        {
            ViewportGuard inner;
            const gfx::Viewport gauge = MakeViewport(200, 220, 64, 64, 0.0f, 1.0f);
            d->SetViewport(&gauge);
        }
        ExpectViewport(d, window);
    }
    ExpectViewport(d, outer);
}

TEST_F(GraphFixture, ViewportGuardWithoutADeviceDoesNothing) {
    gfx::Device* d = g_pGraphMan->m_pd3dDevice;
    const gfx::Viewport set = MakeViewport(1, 2, 30, 40, 0.0f, 1.0f);
    d->SetViewport(&set);
    // With the device pointer cleared, a guard built and destroyed at once must not touch
    // anything. The pointer is put back before the check, so the viewport set above has to be
    // unchanged.
    g_pGraphMan->m_pd3dDevice = nullptr;
    { ViewportGuard keep; }
    g_pGraphMan->m_pd3dDevice = d;
    ExpectViewport(d, set);
}
