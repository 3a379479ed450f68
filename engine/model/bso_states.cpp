// The model format's render-state numbering and its translation into device render states.
#include "engine/model/geom_data.h"
#include "engine/model/render_state_ids.h"

namespace {

struct Pair { uint32_t file; uint32_t state; };

// Ids of the model format that have a device render state; every other id up to 134 has none.
constexpr Pair kTable[] = {
    {57, rs::ZFUNC}, {58, rs::ALPHAFUNC}, {59, rs::ALPHABLENDENABLE}, {60, rs::ALPHATESTENABLE},
    {61, rs::ALPHAREF}, {62, rs::SRCBLEND}, {63, rs::DESTBLEND}, {64, rs::ZWRITEENABLE},
    {65, rs::DITHERENABLE}, {66, rs::SHADEMODE}, {67, rs::COLORWRITEENABLE}, {68, rs::STENCILZFAIL},
    {69, rs::STENCILPASS}, {70, rs::STENCILFUNC}, {71, rs::STENCILREF}, {72, rs::STENCILMASK},
    {73, rs::STENCILWRITEMASK}, {74, rs::BLENDOP}, {82, rs::FOGENABLE}, {83, rs::FOGTABLEMODE},
    {84, rs::FOGDENSITY}, {85, rs::FOGSTART}, {86, rs::FOGEND}, {87, rs::RANGEFOGENABLE},
    {88, rs::WRAP0}, {89, rs::WRAP1}, {90, rs::WRAP2}, {91, rs::WRAP3}, {92, rs::LIGHTING},
    {93, rs::SPECULARENABLE}, {94, rs::LOCALVIEWER}, {95, rs::COLORVERTEX},
    {100, rs::SPECULARMATERIALSOURCE}, {101, rs::DIFFUSEMATERIALSOURCE},
    {102, rs::AMBIENTMATERIALSOURCE}, {103, rs::EMISSIVEMATERIALSOURCE}, {105, rs::AMBIENT},
    {106, rs::POINTSIZE}, {107, rs::POINTSIZE_MIN}, {108, rs::POINTSPRITEENABLE},
    {109, 127},  // a number the device does not define; setting it does nothing
    {110, rs::POINTSCALE_A}, {111, rs::POINTSCALE_B}, {112, rs::POINTSCALE_C},
    {113, rs::POINTSIZE_MAX}, {114, rs::PATCHEDGESTYLE}, {115, rs::PATCHSEGMENTS},
    {118, rs::VERTEXBLEND}, {119, rs::FOGCOLOR}, {120, rs::FILLMODE}, {123, rs::NORMALIZENORMALS},
    {124, rs::ZENABLE}, {125, rs::STENCILENABLE}, {126, rs::STENCILFAIL}, {128, rs::CULLMODE},
    {129, rs::TEXTUREFACTOR}, {130, rs::ZBIAS}, {132, rs::EDGEANTIALIAS},
    {133, rs::MULTISAMPLEANTIALIAS}, {134, rs::MULTISAMPLEMASK},
};

}  // namespace

uint32_t CGeomData::TranslateRenderState(uint32_t fileId) {
    for (const Pair& p : kTable)
        if (p.file == fileId) return p.state;
    return 0;
}
