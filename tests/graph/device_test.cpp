// The device on the null backend: sticky state, defaults, resources and the draw record.
#include <gtest/gtest.h>

#include "platform/gfx/device.h"
#include "platform/gfx/null_backend.h"

namespace {

gfx::Device* MakeNullDevice(uint32_t w = 640, uint32_t h = 480) {
    gfx::PresentParameters pp;
    pp.BackBufferWidth = w;
    pp.BackBufferHeight = h;
    pp.Windowed = 1;
    pp.EnableAutoDepthStencil = 1;
    gfx::HRESULT hr = gfx::ERR_FAIL;
    gfx::Device* d = gfx::Device::CreateForWindow(nullptr, pp, &hr);
    EXPECT_EQ(hr, gfx::OK);
    return d;
}

TEST(Device, NullDeviceStartsWithDirect3DDefaults) {
    gfx::Device* d = MakeNullDevice();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->IsNull());
    gfx::DWORD v = 0;
    struct { gfx::RenderState s; gfx::DWORD want; } table[] = {
        {gfx::RS_ZENABLE, 1}, {gfx::RS_ZWRITEENABLE, 1}, {gfx::RS_ZFUNC, gfx::CMP_LESSEQUAL},
        {gfx::RS_CULLMODE, gfx::CULL_CCW}, {gfx::RS_SRCBLEND, gfx::BLEND_ONE}, {gfx::RS_DESTBLEND, gfx::BLEND_ZERO},
        {gfx::RS_ALPHAFUNC, gfx::CMP_ALWAYS}, {gfx::RS_LIGHTING, 1}, {gfx::RS_TEXTUREFACTOR, 0xFFFFFFFFu},
        {gfx::RS_FILLMODE, gfx::FILL_SOLID}, {gfx::RS_POINTSIZE, gfx::FloatBits(1.0f)},
        {gfx::RS_POINTSCALE_A, gfx::FloatBits(1.0f)}, {gfx::RS_FOGEND, gfx::FloatBits(1.0f)},
        {gfx::RS_DIFFUSEMATERIALSOURCE, gfx::MCS_COLOR1}, {gfx::RS_AMBIENTMATERIALSOURCE, gfx::MCS_MATERIAL},
    };
    for (auto& row : table) {
        ASSERT_EQ(d->GetRenderState(row.s, &v), gfx::OK);
        EXPECT_EQ(v, row.want) << "state " << row.s;
    }
    d->GetTextureStageState(0, gfx::TSS_COLOROP, &v);
    EXPECT_EQ(v, gfx::TOP_MODULATE);
    d->GetTextureStageState(1, gfx::TSS_COLOROP, &v);
    EXPECT_EQ(v, gfx::TOP_DISABLE);
    d->GetTextureStageState(2, gfx::TSS_TEXCOORDINDEX, &v);
    EXPECT_EQ(v, 2u);
    gfx::Viewport vp;
    d->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 640u);
    EXPECT_EQ(vp.Height, 480u);
    d->Release();
}

}  // namespace
