/*
 * Renders the cockpit panel's picture by having the game's own panel draw on a null graphics
 * device, then painting the recorded draws into an image in software. PanelCamera::Shoot first
 * parks the globals the panel reads in BorrowedGlobals, then installs its own graphics manager, a
 * StillAircraft and runway and airport tables, loads the panel texture and lets the panel render.
 * It hands the recorded draws to PaintDraws. DrawPaint checks each draw's state against what it
 * can reproduce and refuses with a reason otherwise; it rasterises triangles and lines through
 * Fragment, which samples with Sampler, combines stage 0, alpha-tests and blends. CockpitBackdrop,
 * Resample and Compose build the surrounding picture: a sky and ground gradient, an area-weighted
 * rescale and an "over" composite.
 */
#include "tools/worldgen/panel_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/graph/graph_man.h"
#include "engine/tex/tex_man.h"
#include "flight/plane_flight_model.h"
#include "panel/gauge_attitude.h"
#include "panel/gauge_heading.h"
#include "panel/inst_panel.h"
#include "panel/panel_aircraft.h"
#include "platform/gfx/null_backend.h"
#include "platform/sys/debug_output.h"
#include "world/area.h"
#include "world/runway.h"

namespace worldgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// Channels as fractions from 0 to 1; they go back to bytes through TexelByte only when a pixel is
// written.
struct Colour {
    double r = 0, g = 0, b = 0, a = 0;
};

// Unpacks 0xAARRGGBB, so 0x80FF0000 gives r = 1, g = b = 0 and a = 128 / 255.
Colour FromArgb(uint32_t c) {
    return {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0, ((c >> 24) & 255) / 255.0};
}

// t is not clamped: t = 0 gives p, t = 1 gives q, and values outside extrapolate.
Colour Lerp(const Colour& p, const Colour& q, double t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

// Texel reads of stage 0's texture with its address modes and filter.
class Sampler {
public:
    // With no texture bound this succeeds and Present() stays false. Only 32-bit A8R8G8B8 or
    // X8R8G8B8 textures that are not render targets are accepted, because Texel reads four bytes
    // per texel.
    bool Open(const gfx::DeviceState& s, std::string* why) {
        m_tex = s.textures[0];
        if (m_tex == nullptr) return true;
        const gfx::Format f = m_tex->GetFormat();
        if ((f != gfx::FMT_A8R8G8B8 && f != gfx::FMT_X8R8G8B8) || m_tex->IsRenderTarget()) {
            *why = "a texture of a format the painter does not read";
            return false;
        }
        // The X8 format's fourth byte is ignored, and its texels read as fully opaque.
        m_opaque = f == gfx::FMT_X8R8G8B8;
        m_w = static_cast<int>(m_tex->Width(0));
        m_h = static_cast<int>(m_tex->Height(0));
        // Only mip level 0 is sampled; no mip selection is made.
        m_data = &m_tex->LevelData(0);
        m_wrapU = s.TSS(0, gfx::TSS_ADDRESSU) == gfx::TADDRESS_WRAP;
        m_wrapV = s.TSS(0, gfx::TSS_ADDRESSV) == gfx::TADDRESS_WRAP;
        for (gfx::TextureStageState t : {gfx::TSS_ADDRESSU, gfx::TSS_ADDRESSV}) {
            const gfx::DWORD a = s.TSS(0, t);
            if (a != gfx::TADDRESS_WRAP && a != gfx::TADDRESS_CLAMP) {
                *why = "a texture address mode the painter does not know";
                return false;
            }
        }
        // The panel's sprites show their texels at their own size or larger (the pictures draw
        // the screen at one to three times its size): the magnification filter.
        m_linear = s.TSS(0, gfx::TSS_MAGFILTER) == gfx::TEXF_LINEAR;
        return true;
    }
    bool Present() const { return m_tex != nullptr; }
    // Point filtering floors u times the width, so u = 0.5 on a 512-wide texture reads texel 256.
    // Linear filtering puts texel centres at half coordinates: u times the width = 10.75 gives x =
    // 10.25, weighting texel 10 by 0.75 and texel 11 by 0.25.
    Colour At(double u, double v) const {
        if (!m_linear) return Texel(static_cast<int>(std::floor(u * m_w)), static_cast<int>(std::floor(v * m_h)));
        const double x = u * m_w - 0.5, y = v * m_h - 0.5;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        const Colour top = Lerp(Texel(x0, y0), Texel(x0 + 1, y0), fx);
        const Colour bottom = Lerp(Texel(x0, y0 + 1), Texel(x0 + 1, y0 + 1), fx);
        return Lerp(top, bottom, fy);
    }

private:
    // Wrap uses a double modulo so negatives come round: i = -1, n = 512 gives 511. Clamp repeats
    // the edge texel.
    static int Address(int i, int n, bool wrap) {
        if (wrap) return ((i % n) + n) % n;
        return std::clamp(i, 0, n - 1);
    }
    Colour Texel(int x, int y) const {
        x = Address(x, m_w, m_wrapU);
        y = Address(y, m_h, m_wrapV);
        // Rows are taken as tightly packed, m_w times 4 bytes each, with no extra pitch.
        const uint8_t* p = &(*m_data)[(static_cast<size_t>(y) * m_w + x) * 4];   // B, G, R, A
        return {p[2] / 255.0, p[1] / 255.0, p[0] / 255.0, m_opaque ? 1.0 : p[3] / 255.0};
    }

    const gfx::Texture* m_tex = nullptr;
    const std::vector<uint8_t>* m_data = nullptr;
    int m_w = 0, m_h = 0;
    bool m_wrapU = false, m_wrapV = false, m_linear = false, m_opaque = false;
};

// Screen position in pixels as the pre-transformed vertex gives it, plus only the first set of
// texture coordinates.
struct Vertex {
    double x, y;
    Colour diffuse;
    double u, v;
};

// One draw painted with its state.
class DrawPaint {
public:
    // Keeps references, so the draw and the image must outlive the painter.
    DrawPaint(const gfx::RecordedDraw& d, Image& img) : m_d(d), m_img(img) {}

    // Returns false with *why set at the first feature it cannot reproduce. Pixels painted by
    // earlier draws stay in the image.
    bool Run(std::string* why) {
        const gfx::DeviceState& s = m_d.state;
        if (!m_d.layout.pretransformed || !m_d.program.empty() || m_d.toRenderTarget) {
            *why = "a draw that is not a pre-transformed fixed-function draw to the screen";
            return false;
        }
        // The sampler must be opened before Stages, which asks whether a texture is present.
        if (!m_sampler.Open(s, why) || !Stages(why) || !Blending(why)) return false;
        if (s.RS(gfx::RS_FOGENABLE) != 0) {
            *why = "a fogged draw";
            return false;
        }
        if ((s.RS(gfx::RS_COLORWRITEENABLE) & 0xF) != 0xF) {
            *why = "a draw that writes only some colour channels";
            return false;
        }
        if (s.RS(gfx::RS_FILLMODE) != gfx::FILL_SOLID) {
            *why = "a draw that is not filled";
            return false;
        }
        m_flat = s.RS(gfx::RS_SHADEMODE) == gfx::SHADE_FLAT;
        const gfx::Viewport& vp = s.viewport;
        // The viewport clipped to the image becomes the pixel bounds; m_right and m_bottom are
        // exclusive.
        m_left = std::max(0, static_cast<int>(vp.X));
        m_top = std::max(0, static_cast<int>(vp.Y));
        m_right = std::min(m_img.width, static_cast<int>(vp.X + vp.Width));
        m_bottom = std::min(m_img.height, static_cast<int>(vp.Y + vp.Height));

        std::vector<Vertex> v;
        v.reserve(m_d.vertices.size());
        for (const gfx::RecordedVertex& r : m_d.vertices)
            v.push_back({r.position[0], r.position[1], FromArgb(r.diffuse), r.tex[0][0], r.tex[0][1]});
        const size_t n = v.size();
        switch (m_d.type) {
        case gfx::PT_TRIANGLELIST:
            // Vertices left over beyond a multiple of three are ignored.
            for (size_t i = 0; i + 2 < n; i += 3) Triangle(v[i], v[i + 1], v[i + 2]);
            break;
        case gfx::PT_TRIANGLESTRIP:
            // Every second triangle of a strip is turned back to the strip's winding.
            for (size_t i = 0; i + 2 < n; ++i) {
                // For i = 1 this draws v[2], v[1], v[3].
                if (i % 2 == 0) Triangle(v[i], v[i + 1], v[i + 2]);
                else Triangle(v[i + 1], v[i], v[i + 2]);
            }
            break;
        case gfx::PT_TRIANGLEFAN:
            // n vertices give n - 2 triangles, all sharing v[0].
            for (size_t i = 1; i + 1 < n; ++i) Triangle(v[0], v[i], v[i + 1]);
            break;
        case gfx::PT_LINELIST:
            for (size_t i = 0; i + 1 < n; i += 2) Segment(v[i], v[i + 1]);
            break;
        case gfx::PT_LINESTRIP:
            for (size_t i = 0; i + 1 < n; ++i) Segment(v[i], v[i + 1]);
            break;
        default:
            *why = "a draw of points";
            return false;
        }
        return true;
    }

private:
    // Stage 0 as the device combines it (later stages must be off); a stage that reads a
    // texture that is not there ends the chain, leaving the diffuse colour.
    bool Stages(std::string* why) {
        const gfx::DeviceState& s = m_d.state;
        // Stage 1's colour op is checked only after stage 0 shows whether it ends the chain.
        const gfx::DWORD next = s.TSS(1, gfx::TSS_COLOROP);
        auto known = [](gfx::DWORD op) {
            return op == gfx::TOP_DISABLE || op == gfx::TOP_SELECTARG1 || op == gfx::TOP_SELECTARG2 || op == gfx::TOP_MODULATE;
        };
        auto plain = [](gfx::DWORD arg) {
            return arg == gfx::TA_DIFFUSE || arg == gfx::TA_CURRENT || arg == gfx::TA_TEXTURE;
        };
        m_colourOp = s.TSS(0, gfx::TSS_COLOROP);
        m_colourArg[0] = s.TSS(0, gfx::TSS_COLORARG1);
        m_colourArg[1] = s.TSS(0, gfx::TSS_COLORARG2);
        m_alphaOp = s.TSS(0, gfx::TSS_ALPHAOP);
        m_alphaArg[0] = s.TSS(0, gfx::TSS_ALPHAARG1);
        m_alphaArg[1] = s.TSS(0, gfx::TSS_ALPHAARG2);
        if (!known(m_colourOp) || !known(m_alphaOp) || !plain(m_colourArg[0]) || !plain(m_colourArg[1]) ||
            !plain(m_alphaArg[0]) || !plain(m_alphaArg[1])) {
            *why = "a texture stage operation the painter does not know";
            return false;
        }
        // Tells whether an op uses the texture: SELECTARG2 ignores the first argument and
        // SELECTARG1 ignores the second.
        auto reads = [](gfx::DWORD op, const gfx::DWORD* args) {
            if (op == gfx::TOP_DISABLE) return false;
            if (op != gfx::TOP_SELECTARG2 && args[0] == gfx::TA_TEXTURE) return true;
            return op != gfx::TOP_SELECTARG1 && args[1] == gfx::TA_TEXTURE;
        };
        // For example, MODULATE of TEXTURE and DIFFUSE with no texture bound paints the diffuse
        // colour alone.
        m_diffuseOnly = m_colourOp == gfx::TOP_DISABLE || (!m_sampler.Present() && reads(m_colourOp, m_colourArg));
        // A second stage is tolerated only when stage 0 already leaves plain diffuse.
        if (!m_diffuseOnly && next != gfx::TOP_DISABLE) {
            *why = "a second texture stage";
            return false;
        }
        // Alpha from a missing texture reads as opaque.
        m_missingAlpha = !m_sampler.Present() && reads(m_alphaOp, m_alphaArg);
        return true;
    }

    bool Blending(std::string* why) {
        const gfx::DeviceState& s = m_d.state;
        m_blend = s.RS(gfx::RS_ALPHABLENDENABLE) != 0;
        m_alphaTest = s.RS(gfx::RS_ALPHATESTENABLE) != 0;
        // The reference is masked to a byte so it compares with alpha on the 0 to 255 scale.
        m_alphaRef = static_cast<int>(s.RS(gfx::RS_ALPHAREF) & 255);
        m_alphaFunc = s.RS(gfx::RS_ALPHAFUNC);
        // Relies on the comparison constants forming one contiguous range from NEVER to ALWAYS.
        if (m_alphaTest && (m_alphaFunc < gfx::CMP_NEVER || m_alphaFunc > gfx::CMP_ALWAYS)) {
            *why = "an alpha test the painter does not know";
            return false;
        }
        if (!m_blend) return true;
        m_src = s.RS(gfx::RS_SRCBLEND);
        m_dst = s.RS(gfx::RS_DESTBLEND);
        const gfx::DWORD op = s.RS(gfx::RS_BLENDOP);
        auto known = [](gfx::DWORD f) {
            return f == gfx::BLEND_ZERO || f == gfx::BLEND_ONE || f == gfx::BLEND_SRCALPHA || f == gfx::BLEND_INVSRCALPHA;
        };
        // A blend op of 0 is taken as addition.
        if (!known(m_src) || !known(m_dst) || (op != gfx::BLENDOP_ADD && op != 0)) {
            *why = "a blend the painter does not know";
            return false;
        }
        return true;
    }

    // At stage 0 TA_CURRENT is the diffuse colour, so every argument other than the texture reads
    // diffuse.
    static double Arg(gfx::DWORD arg, double diffuse, double texel) { return arg == gfx::TA_TEXTURE ? texel : diffuse; }
    // DISABLE and any other op fall to the diffuse value.
    static double Op(gfx::DWORD op, const gfx::DWORD* args, double diffuse, double texel) {
        switch (op) {
        case gfx::TOP_SELECTARG1: return Arg(args[0], diffuse, texel);
        case gfx::TOP_SELECTARG2: return Arg(args[1], diffuse, texel);
        case gfx::TOP_MODULATE: return Arg(args[0], diffuse, texel) * Arg(args[1], diffuse, texel);
        default: return diffuse;
        }
    }

    static bool Passes(gfx::DWORD func, int a, int ref) {
        switch (func) {
        case gfx::CMP_NEVER: return false;
        case gfx::CMP_LESS: return a < ref;
        case gfx::CMP_EQUAL: return a == ref;
        case gfx::CMP_LESSEQUAL: return a <= ref;
        case gfx::CMP_GREATER: return a > ref;
        case gfx::CMP_NOTEQUAL: return a != ref;
        case gfx::CMP_GREATEREQUAL: return a >= ref;
        // CMP_ALWAYS lands here.
        default: return true;
        }
    }

    static double Factor(gfx::DWORD f, double srcAlpha) {
        switch (f) {
        case gfx::BLEND_ZERO: return 0.0;
        case gfx::BLEND_SRCALPHA: return srcAlpha;
        case gfx::BLEND_INVSRCALPHA: return 1.0 - srcAlpha;
        // BLEND_ONE lands here.
        default: return 1.0;
        }
    }

    // With m_diffuseOnly set, alpha also stays the diffuse alpha, whatever the alpha op says.
    void Fragment(int x, int y, const Colour& diffuse, double u, double v) {
        Colour c = diffuse;
        if (!m_diffuseOnly) {
            const Colour t = m_sampler.Present() ? m_sampler.At(u, v) : Colour{1, 1, 1, 1};
            c.r = Op(m_colourOp, m_colourArg, diffuse.r, t.r);
            c.g = Op(m_colourOp, m_colourArg, diffuse.g, t.g);
            c.b = Op(m_colourOp, m_colourArg, diffuse.b, t.b);
            if (m_missingAlpha) c.a = 1.0;
            else if (m_alphaOp != gfx::TOP_DISABLE) c.a = Op(m_alphaOp, m_alphaArg, diffuse.a, t.a);
        }
        // Clamped before the test, which rounds to a byte: a = 0.5 gives 128.
        c.a = std::clamp(c.a, 0.0, 1.0);
        if (m_alphaTest && !Passes(m_alphaFunc, static_cast<int>(std::lround(c.a * 255.0)), m_alphaRef)) return;
        uint8_t* p = m_img.At(x, y);
        // Blends in fractions against the destination byte, then stores a byte; channel 0 is red.
        auto put = [&](int i, double s) {
            double out = s;
            if (m_blend) out = s * Factor(m_src, c.a) + (p[i] / 255.0) * Factor(m_dst, c.a);
            p[i] = TexelByte(out * 255.0);
        };
        put(0, c.r);
        put(1, c.g);
        put(2, c.b);
        // Every pixel written ends opaque, whatever the source alpha.
        p[3] = 255;
    }

    // A filled triangle: the pixels whose centres (Direct3D's, at whole coordinates) lie inside,
    // an edge through a centre counting for its top and left edges only.
    void Triangle(Vertex a, Vertex b, Vertex c) {
        // Twice the signed area; a zero area means a degenerate triangle, which is skipped.
        double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (area == 0.0) return;
        const bool clockwise = area > 0.0;   // on the screen, y down
        const gfx::DWORD cull = m_d.state.RS(gfx::RS_CULLMODE);
        // CULL_NONE, or any other value, draws both windings.
        if ((cull == gfx::CULL_CW && clockwise) || (cull == gfx::CULL_CCW && !clockwise)) return;
        // Flat shading takes the first vertex's colour, captured before any swap.
        const Colour flat = a.diffuse;
        // Making every triangle clockwise keeps all three edge functions non-negative inside.
        if (!clockwise) {
            std::swap(b, c);
            area = -area;
        }
        // The box holds whole pixel centres only: x from 10.2 to 14.8 gives columns 11 to 14, then
        // it is clipped to the viewport.
        const int x0 = std::max(m_left, static_cast<int>(std::ceil(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(m_right - 1, static_cast<int>(std::floor(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(m_top, static_cast<int>(std::ceil(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(m_bottom - 1, static_cast<int>(std::floor(std::max({a.y, b.y, c.y}))));
        auto edge = [](const Vertex& p, const Vertex& q, double x, double y) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
        // With y down and clockwise winding, this marks a top edge (flat, running right) or a left
        // edge (running up).
        auto topLeft = [](const Vertex& p, const Vertex& q) { return (q.y == p.y && q.x > p.x) || q.y < p.y; };
        const bool tl0 = topLeft(b, c), tl1 = topLeft(c, a), tl2 = topLeft(a, b);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double w0 = edge(b, c, x, y), w1 = edge(c, a, x, y), w2 = edge(a, b, x, y);
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2)) continue;
                // w0 is measured against edge b-c, opposite a, so it weights a. The three weights
                // sum to 1.
                const double l0 = w0 / area, l1 = w1 / area, l2 = w2 / area;
                Colour d = flat;
                if (!m_flat) {
                    d.r = a.diffuse.r * l0 + b.diffuse.r * l1 + c.diffuse.r * l2;
                    d.g = a.diffuse.g * l0 + b.diffuse.g * l1 + c.diffuse.g * l2;
                    d.b = a.diffuse.b * l0 + b.diffuse.b * l1 + c.diffuse.b * l2;
                    d.a = a.diffuse.a * l0 + b.diffuse.a * l1 + c.diffuse.a * l2;
                }
                Fragment(x, y, d, a.u * l0 + b.u * l1 + c.u * l2, a.v * l0 + b.v * l1 + c.v * l2);
            }
    }

    // A one-pixel line along its longer axis, its last pixel left out.
    void Segment(const Vertex& a, const Vertex& b) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const bool alongX = std::fabs(dx) >= std::fabs(dy);
        // Signed length along the major axis; a zero-length segment draws nothing.
        const double len = alongX ? dx : dy;
        if (len == 0.0) return;
        const double from = alongX ? a.x : a.y;
        // Endpoints are rounded and the loop stops before last. From (0,0) to (4,2) it lights
        // (0,0), (1,1), (2,1) and (3,2).
        const int first = static_cast<int>(std::lround(from)), last = static_cast<int>(std::lround(alongX ? b.x : b.y));
        const int step = last >= first ? 1 : -1;
        for (int i = first; i != last; i += step) {
            // Clamped so a rounded start before the true endpoint does not extrapolate colour or
            // texture coordinates.
            const double t = std::clamp((i - from) / len, 0.0, 1.0);
            const int x = alongX ? i : static_cast<int>(std::lround(a.x + dx * t));
            const int y = alongX ? static_cast<int>(std::lround(a.y + dy * t)) : i;
            if (x < m_left || x >= m_right || y < m_top || y >= m_bottom) continue;
            Fragment(x, y, m_flat ? a.diffuse : Lerp(a.diffuse, b.diffuse, t), a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t);
        }
    }

    const gfx::RecordedDraw& m_d;
    Image& m_img;
    Sampler m_sampler;
    gfx::DWORD m_colourOp = 0, m_alphaOp = 0;
    gfx::DWORD m_colourArg[2] = {}, m_alphaArg[2] = {};
    bool m_diffuseOnly = false, m_missingAlpha = false, m_flat = false;
    bool m_blend = false, m_alphaTest = false;
    gfx::DWORD m_src = 0, m_dst = 0, m_alphaFunc = 0;
    int m_alphaRef = 0;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

// The trainer as the panel reads it: a reading held still.
class StillAircraft final : public IPanelAircraft {
public:
    int PanelPlaneType() const override { return 0; }
    int PanelFlapLever() const override { return reading.flapLever; }
    float PanelSpoiler() const override { return 0.0f; }
    int PanelEnginesRunning() const override { return reading.engineRunning ? 1 : 0; }
    int PanelEngineCut(int) const override { return 0; }
    int PanelEngineCutBits() const override { return 0; }
    int PanelReverserState() const override { return 0; }
    float PanelReverse() const override { return 0.0f; }
    const CPlaneFlightModel* PanelFlightModel() const override { return &model; }
    CVec3 PanelPosition() const override { return position; }
    CVec3 PanelForward() const override { return CVec3(0.0f, 0.0f, 1.0f); }

    PanelReading reading;
    CPlaneFlightModel model;
    CVec3 position;
};

// The graphics, aircraft and tables the panel reads, taken for one picture and given back.
class BorrowedGlobals {
public:
    // Copies the global pointers and, by value, the runway and airport tables. The destructor puts
    // them all back on every path out of the scope, early returns included.
    BorrowedGlobals()
        : m_graph(g_pGraphMan), m_aircraft(g_pPanelAircraft), m_runways(g_RunwayTable), m_points(g_AirportPoints),
          m_blink(g_iPanelBlinkCounter), m_compactBlink(g_iCompactBlinkCounter) {}
    ~BorrowedGlobals() {
        g_pGraphMan = m_graph;
        g_pPanelAircraft = m_aircraft;
        g_RunwayTable = m_runways;
        g_AirportPoints = m_points;
        g_iPanelBlinkCounter = m_blink;
        g_iCompactBlinkCounter = m_compactBlink;
    }
    // Copying would restore the globals twice.
    BorrowedGlobals(const BorrowedGlobals&) = delete;
    BorrowedGlobals& operator=(const BorrowedGlobals&) = delete;

private:
    CGraphMan* m_graph;
    const IPanelAircraft* m_aircraft;
    CRunwayTable m_runways;
    CAirportPoints m_points;
    int m_blink, m_compactBlink;
};

// Where the aircraft stands so that the ILS reads as asked: on the approach side of a runway
// whose course runs along +z from the origin, its glide point 500 m in.
CVec3 IlsPosition(const PanelReading& r) {
    constexpr double kAlong = 6000.0, kGlidePoint = 500.0;
    // The gauge shows half the course angle and 0.3058 of the glide-path error, in degrees.
    const double course = 2.0 * r.localiser;
    const double error = r.glideSlope / 0.3058104;
    const double z = kGlidePoint + kAlong;
    return CVec3(static_cast<float>(z * std::tan(course * kDeg)), static_cast<float>(kAlong * std::tan((3.0 + error) * kDeg)),
                 static_cast<float>(z));
}

}  // namespace

// Draws paint in order, each over what earlier ones left. The first refusal stops the run, leaving
// a partly painted image.
bool PaintDraws(const std::vector<const gfx::RecordedDraw*>& draws, Image& img, std::string* why) {
    for (const gfx::RecordedDraw* d : draws) {
        DrawPaint paint(*d, img);
        if (!paint.Run(why)) return false;
    }
    return true;
}

bool PanelCamera::Shoot(const PanelReading& reading, int scale, Image& img) {
    // img must already be exactly the screen's size times scale, for example 1280 x 960 at scale
    // 2.
    const int W = 640 * scale, H = 480 * scale;
    if (scale < 1 || img.width != W || img.height != H) {
        m_fault = "the picture is not the screen's size";
        return false;
    }
    // Constructed before any global is replaced, so the originals are what it restores.
    BorrowedGlobals borrowed;
    // The game's log of loading and drawing is not the generator's: kept, and told only when
    // the picture fails.
    const bool echo = plat::SetDebugEcho(false);
    // Collects the game's debug output so a load failure can quote it in m_fault.
    plat::DebugCapture log;
    gfx::PresentParameters pp;
    pp.BackBufferWidth = static_cast<uint32_t>(W);
    pp.BackBufferHeight = static_cast<uint32_t>(H);
    gfx::HRESULT hr = 0;
    gfx::Device* device = gfx::Device::CreateForWindow(nullptr, pp, &hr);
    if (device == nullptr) {
        m_fault = "no null device";
        // The echo is restored by hand on each way out; BorrowedGlobals does not cover it.
        plat::SetDebugEcho(echo);
        return false;
    }
    // Recording starts before the panel renders so that all of its draws are captured.
    device->GetRecorder()->StartRecording();
    auto* graph = new CGraphMan;   // owns the device and the texture manager from here
    graph->m_rcClient.right = W;
    graph->m_rcClient.bottom = H;
    graph->m_pd3dDevice = device;
    graph->m_pTexMan = new CTexMan;
    graph->m_pTexMan->Create(4);
    graph->m_pTexMan->m_szDir = m_dataDir.string() + "/";
    g_pGraphMan = graph;
    // Only a return of 1 counts as loaded.
    bool ok = graph->m_pTexMan->NewLoad("INST_PNL.tga") == 1;
    if (!ok) m_fault = "the panel texture does not load from " + m_dataDir.string() + ": " + log.All();

    if (ok) {
        StillAircraft aircraft;
        aircraft.reading = reading;
        aircraft.model.m_Engines.m_Engine[0].dSpool = reading.engineOutput;
        g_pPanelAircraft = &aircraft;
        g_iPanelBlinkCounter = 0;
        g_iCompactBlinkCounter = 0;
        // A fresh table has no runways, so the ILS shows nothing unless ilsShown adds one.
        g_RunwayTable = CRunwayTable();
        if (reading.ilsShown) {
            g_RunwayTable.iCount = 1;
            g_RunwayTable.bHasIls[0] = 1;
            g_RunwayTable.vCoursePoint[0] = CVec3(0.0f, 0.0f, 0.0f);
            g_RunwayTable.vCourseDir[0] = CVec3(0.0f, 0.0f, 1.0f);
            g_RunwayTable.vGlidePoint[0] = CVec3(0.0f, 0.0f, 500.0f);
            aircraft.position = IlsPosition(reading);
        }
        // Every airport point is set 20 km from the aircraft at the target bearing, measured from
        // +z toward +x: 90 degrees puts it along +x.
        const double b = reading.targetBearingDeg * kDeg;
        for (CVec3& p : g_AirportPoints.vPoint)
            p = aircraft.position + CVec3(static_cast<float>(20000.0 * std::sin(b)), 0.0f, static_cast<float>(20000.0 * std::cos(b)));

        {
            // Scoped so the panel is gone before its draws are painted and the graphics manager is
            // deleted.
            CInstPanel panel;
            panel.m_iDialRed = 0;   // the dials' green, as the aircraft sets it
            panel.m_iDialGreen = 255;
            panel.m_iDialBlue = 0;
            panel.Create(0);
            panel.m_iLayout = reading.compact ? PANEL_LAYOUT_ANALOG_COMPACT : PANEL_LAYOUT_ANALOG;
            panel.SetAirspeed(reading.airspeedKt);
            panel.SetAltitude(reading.altitudeFt);
            panel.SetVerticalSpeed(reading.verticalSpeedFpm);
            panel.SetThrustBarsValue(reading.throttle);
            panel.m_iGearLamp = reading.gearLamp;
            panel.m_iTargetAirfield = reading.targetAirfield;
            panel.m_pHeading->m_iTargetAirfield = reading.targetAirfield;
            panel.m_pAttitude->m_fRoll = static_cast<float>(reading.bankDeg * kDeg);
            panel.m_pAttitude->SetPitch(static_cast<float>(reading.pitchDeg * kDeg));
            // The tape shows five degrees more than the heading it is given; the third of a
            // degree keeps the shown number whole against rounding.
            panel.m_pHeading->Update(static_cast<float>((reading.headingDeg - 5.0 + 0.3) * kDeg));
            device->BeginScene();
            panel.Render();
            device->EndScene();
        }
        // Pointers into the recorder's list; they stay valid until the graphics manager is deleted
        // below.
        std::vector<const gfx::RecordedDraw*> draws;
        for (const gfx::RecordedDraw& d : device->GetRecorder()->draws) draws.push_back(&d);
        if (!PaintDraws(draws, img, &m_fault)) ok = false;
    }
    // Deleting the manager releases the device and texture manager it took over; the globals are
    // restored afterwards by BorrowedGlobals.
    delete graph;
    plat::SetDebugEcho(echo);
    return ok;
}

Image CockpitBackdrop(int scale) {
    // The horizon is 200 rows down at scale 1. The sky lightens from (58, 112, 196) at the top
    // toward (148, 192, 236), and the ground darkens from (112, 132, 98) toward (82, 102, 72) at
    // the bottom.
    const int W = 640 * scale, H = 480 * scale, horizon = 200 * scale;
    Image img(W, H);
    for (int y = 0; y < H; ++y) {
        uint8_t r, g, b;
        if (y < horizon) {
            const double t = static_cast<double>(y) / horizon;
            r = TexelByte(58 + 90 * t), g = TexelByte(112 + 80 * t), b = TexelByte(196 + 40 * t);
        } else {
            const double t = static_cast<double>(y - horizon) / (H - horizon);
            r = TexelByte(112 - 30 * t), g = TexelByte(132 - 30 * t), b = TexelByte(98 - 26 * t);
        }
        img.Fill(0, y, W, y + 1, r, g, b);
    }
    return img;
}

// Box filter: each output pixel covers an sx by sy patch of the source rectangle, which may start
// or end mid-texel. Source texels count by their overlap area and colour is weighted by alpha.
Image Resample(const Image& src, double x, double y, double w, double h, int outW, int outH) {
    Image out(outW, outH);
    const double sx = w / outW, sy = h / outH;
    for (int j = 0; j < outH; ++j) {
        const double y0 = y + j * sy, y1 = y0 + sy;
        for (int i = 0; i < outW; ++i) {
            const double x0 = x + i * sx, x1 = x0 + sx;
            double acc[4] = {0, 0, 0, 0}, area = 0;
            for (int v = static_cast<int>(std::floor(y0)); v < static_cast<int>(std::ceil(y1)); ++v) {
                const double wy = std::min(y1, v + 1.0) - std::max(y0, static_cast<double>(v));
                // Texels outside the source are skipped and left out of the area, so edges keep
                // their alpha instead of fading.
                if (wy <= 0 || v < 0 || v >= src.height) continue;
                for (int u = static_cast<int>(std::floor(x0)); u < static_cast<int>(std::ceil(x1)); ++u) {
                    const double wx = std::min(x1, u + 1.0) - std::max(x0, static_cast<double>(u));
                    if (wx <= 0 || u < 0 || u >= src.width) continue;
                    const uint8_t* p = src.At(u, v);
                    const double wgt = wx * wy, a = p[3] / 255.0;
                    acc[0] += p[0] * a * wgt;
                    acc[1] += p[1] * a * wgt;
                    acc[2] += p[2] * a * wgt;
                    acc[3] += a * wgt;
                    area += wgt;
                }
            }
            // Output pixels that cover nothing opaque are not set. Two opaque red texels and two
            // clear ones give red at half alpha.
            if (area <= 0 || acc[3] <= 0) continue;
            out.Set(i, j, TexelByte(acc[0] / acc[3]), TexelByte(acc[1] / acc[3]), TexelByte(acc[2] / acc[3]),
                    TexelByte(acc[3] / area * 255.0));
        }
    }
    return out;
}

// Source-over compositing with straight alpha, clipped to dst. A half-alpha source over an opaque
// pixel gives the average of the two colours at full alpha.
void Compose(Image& dst, const Image& src, int x, int y) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i) {
            const int dx = x + i, dy = y + j;
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
            const uint8_t* s = src.At(i, j);
            uint8_t* d = dst.At(dx, dy);
            const double a = s[3] / 255.0, da = d[3] / 255.0, oa = a + da * (1.0 - a);
            // Both pixels clear: the destination is left as it is.
            if (oa <= 0) continue;
            for (int c = 0; c < 3; ++c) d[c] = TexelByte((s[c] * a + d[c] * da * (1.0 - a)) / oa);
            d[3] = TexelByte(oa * 255.0);
        }
}

}  // namespace worldgen
