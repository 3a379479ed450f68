// The fifteen aircraft: their exterior models, liveries (day and night), part animations and
// sound banks.
//
// Model axes: x toward the right wing tip, y up, the nose toward -z. Every moving part is a
// frame of its own whose hinge is its pivot, so that an animation turns it about that point;
// the animation files of a family name the frames by index, so every model of a family has the
// same frames in the same order and only its livery differs.
#include "tools/worldgen/aircraft_models.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>

#include "aircraft/plane.h"
#include "aircraft/plane_model.h"
#include "aircraft/plane_tables.h"
#include "engine/util/random.h"
#include "platform/audio/wave_bank.h"
#include "tools/worldgen/model_parts.h"
#include "tools/worldgen/worldgen.h"

namespace worldgen {

namespace {

// Surface flag bits, written as they are into each surface record; ModelBuilder combines them with
// kMipMapped.
constexpr uint32_t kHidden = 0x80;
constexpr uint32_t kTransparent = 0x80000;
constexpr uint32_t kReflective = 0x04;
// Finish clears this bit on a drawn surface and sets it only on a hidden copy of that surface.
constexpr uint32_t kSunBlocker = 0x08;

struct V3 {
    float x, y, z;
};
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero-length vector gives straight up instead of a division by zero, so a degenerate quad still
// gets a unit normal.
V3 Norm(V3 a) {
    const float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return l > 0.0f ? V3{a.x / l, a.y / l, a.z / l} : V3{0, 1, 0};
}

// A texture cell of the livery atlas (u0, v0, u1, v1).
struct Cell {
    // Fractions of the texture's width and height. The left half of the atlas holds the body,
    // window, stripe, tail and tyre rows; the right half holds wing, metal and disc.
    float u0, v0, u1, v1;
};
// On the 128-pixel livery the body cell is the top-left 64 by 32 pixels.
const Cell kBodyCell = {0.0f, 0.0f, 0.5f, 0.25f};
const Cell kWindowCell = {0.0f, 0.25f, 0.5f, 0.3125f};
const Cell kStripeCell = {0.0f, 0.3125f, 0.5f, 0.5f};
const Cell kWingCell = {0.5f, 0.0f, 1.0f, 0.5f};
const Cell kTailCell = {0.0f, 0.5f, 0.5f, 0.75f};
const Cell kMetalCell = {0.5f, 0.5f, 1.0f, 0.75f};
const Cell kTyreCell = {0.0f, 0.75f, 0.5f, 1.0f};
const Cell kDiscCell = {0.5f, 0.75f, 1.0f, 1.0f};

// A quad (corners in order) with one flat normal, into a surface.
void Quad(SurfaceSpec& s, V3 a, V3 b, V3 c, V3 d, const Cell& cell) {
    // One normal for all four corners, from the cross product of the first two edges from a. A
    // non-planar quad is shaded as if flat.
    const V3 n = Norm(Cross(b - a, c - a));
    // Indices count from this quad's first vertex. They are 16-bit, so the surface must stay under
    // 65536 vertices.
    const uint16_t base = static_cast<uint16_t>(s.vertices.size());
    auto put = [&](V3 p, float u, float v) { s.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v}); };
    // The whole cell is stretched over every quad: a gets (u0,v0), b (u1,v0), c (u1,v1) and d
    // (u0,v1).
    put(a, cell.u0, cell.v0);
    put(b, cell.u1, cell.v0);
    put(c, cell.u1, cell.v1);
    put(d, cell.u0, cell.v1);
    // Two triangles, a-b-c and a-c-d, with the same winding as the corner order.
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) s.indices.push_back(static_cast<uint16_t>(base + i));
}

// A six-sided solid from its eight corners: c[0..3] the face toward -z (the front), c[4..7]
// the back, each as (left bottom, right bottom, right top, left top).
void Solid(SurfaceSpec& s, const V3 c[8], const Cell& cell) {
    // Each face's corners are given in the order that makes the cross product in Quad point out of
    // the solid.
    Quad(s, c[0], c[3], c[2], c[1], cell);  // front
    Quad(s, c[5], c[6], c[7], c[4], cell);  // back
    Quad(s, c[4], c[7], c[3], c[0], cell);  // left
    Quad(s, c[1], c[2], c[6], c[5], cell);  // right
    Quad(s, c[3], c[7], c[6], c[2], cell);  // top
    Quad(s, c[4], c[0], c[1], c[5], cell);  // bottom
}

void Box(SurfaceSpec& s, V3 lo, V3 hi, const Cell& cell) {
    // Corners in the order Solid expects: the lo.z face first as left bottom, right bottom, right
    // top, left top, then the hi.z face.
    const V3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                     {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    Solid(s, c, cell);
}

// A wing-like slab between a root and a tip: leading edges z0, chords, thickness t, at height y.
void Panel(SurfaceSpec& s, float xRoot, float xTip, float yRoot, float yTip, float zRoot, float chordRoot,
           float zTip, float chordTip, float t, const Cell& cell) {
    // The thickness is centred on the given heights, half below and half above.
    const float h = t * 0.5f;
    // Ordered so that the front face looks along -z whichever side the tip is on.
    const float xl = std::min(xRoot, xTip), xr = std::max(xRoot, xTip);
    // The corner order for Solid needs the smaller x on the left, so root and tip values swap
    // sides when the tip is at the smaller x.
    const bool tipRight = xTip > xRoot;
    const float zl = tipRight ? zRoot : zTip, zr = tipRight ? zTip : zRoot;
    const float cl = tipRight ? chordRoot : chordTip, cr = tipRight ? chordTip : chordRoot;
    const float yl = tipRight ? yRoot : yTip, yr = tipRight ? yTip : yRoot;
    // The leading edges are at zl and zr and the chords run back along +z, so the trailing edge of
    // each end is at z plus its chord.
    const V3 c[8] = {{xl, yl - h, zl}, {xr, yr - h, zr}, {xr, yr + h, zr}, {xl, yl + h, zl},
                     {xl, yl - h, zl + cl}, {xr, yr - h, zr + cr}, {xr, yr + h, zr + cr}, {xl, yl + h, zl + cl}};
    Solid(s, c, cell);
}

// A fin: a vertical slab from its root chord up to its tip chord.
void Fin(SurfaceSpec& s, float x, float yRoot, float yTip, float zRoot, float chordRoot, float zTip, float chordTip,
         float t, const Cell& cell) {
    // The thickness runs across x. Each chord runs back along +z from its leading edge, and the
    // tip chord may start further back to sweep the fin.
    const float h = t * 0.5f;
    const V3 c[8] = {{x - h, yRoot, zRoot}, {x + h, yRoot, zRoot}, {x + h, yTip, zTip}, {x - h, yTip, zTip},
                     {x - h, yRoot, zRoot + chordRoot}, {x + h, yRoot, zRoot + chordRoot},
                     {x + h, yTip, zTip + chordTip}, {x - h, yTip, zTip + chordTip}};
    Solid(s, c, cell);
}

// The fuselage: rectangular sections (z, half width, bottom, top) joined by quads, capped.
struct Section {
    float z, hw, y0, y1;
};
// Consecutive sections are joined by a top, a belly and two sides. Caps then close the first and
// last sections. At least one section is needed, since front() and back() are read.
void Loft(SurfaceSpec& s, const std::vector<Section>& sec, const Cell& side, const Cell& windows, float windowY0,
          float windowY1) {
    for (size_t i = 0; i + 1 < sec.size(); ++i) {
        const Section& a = sec[i];
        const Section& b = sec[i + 1];
        const V3 alb{-a.hw, a.y0, a.z}, arb{a.hw, a.y0, a.z}, art{a.hw, a.y1, a.z}, alt{-a.hw, a.y1, a.z};
        const V3 blb{-b.hw, b.y0, b.z}, brb{b.hw, b.y0, b.z}, brt{b.hw, b.y1, b.z}, blt{-b.hw, b.y1, b.z};
        Quad(s, alt, blt, brt, art, side);   // top
        // The belly always takes the stripe cell whatever side cell is given.
        Quad(s, alb, arb, brb, blb, kStripeCell);  // belly
        // Sides, with a window band where the section is tall enough.
        const bool band = windowY1 > windowY0 && a.y0 < windowY0 && a.y1 > windowY1 && b.y0 < windowY0 &&
                          b.y1 > windowY1;
        for (int sideSign : {-1, 1}) {
            const float ax = sideSign * a.hw, bx = sideSign * b.hw;
            auto quad = [&](float y0a, float y1a, float y0b, float y1b, const Cell& cell) {
                const V3 p0{ax, y0a, a.z}, p1{bx, y0b, b.z}, p2{bx, y1b, b.z}, p3{ax, y1a, a.z};
                // The left side walks its corners the other way round so that its normal points
                // out toward -x.
                if (sideSign > 0) Quad(s, p0, p1, p2, p3, cell);
                else Quad(s, p1, p0, p3, p2, cell);
            };
            if (band) {
                quad(a.y0, windowY0, b.y0, windowY0, side);
                quad(windowY0, windowY1, windowY0, windowY1, windows);
                quad(windowY1, a.y1, windowY1, b.y1, side);
            } else {
                quad(a.y0, a.y1, b.y0, b.y1, side);
            }
        }
    }
    const Section& f = sec.front();
    const Section& e = sec.back();
    // End caps are flat quads over each end section's full rectangle.
    Quad(s, {-f.hw, f.y0, f.z}, {-f.hw, f.y1, f.z}, {f.hw, f.y1, f.z}, {f.hw, f.y0, f.z}, side);
    Quad(s, {-e.hw, e.y0, e.z}, {e.hw, e.y0, e.z}, {e.hw, e.y1, e.z}, {-e.hw, e.y1, e.z}, side);
}

// A flat disc facing -z (both faces), n sides, in the texture cell.
void Disc(SurfaceSpec& s, V3 c, float r, int n, const Cell& cell) {
    // Each face is a fan of n triangles round a centre vertex, 1 + n vertices per face. The faces
    // sit 0.01 in front of and behind c along their own normals, so the two faces never share a
    // plane.
    for (int face = 0; face < 2; ++face) {
        const uint16_t centre = static_cast<uint16_t>(s.vertices.size());
        const float nz = face == 0 ? -1.0f : 1.0f;
        const float cu = (cell.u0 + cell.u1) * 0.5f, cv = (cell.v0 + cell.v1) * 0.5f;
        const float ru = (cell.u1 - cell.u0) * 0.5f, rv = (cell.v1 - cell.v0) * 0.5f;
        s.vertices.push_back({c.x, c.y, c.z + nz * 0.01f, 0, 0, nz, cu, cv});
        for (int i = 0; i < n; ++i) {
            // The angles run 0 to 2pi in n equal steps. The texture coordinates trace the ellipse
            // inscribed in the cell with the same angles.
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
            s.vertices.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a), c.z + nz * 0.01f, 0, 0, nz,
                                  cu + ru * std::cos(a), cv + rv * std::sin(a)});
        }
        // The modulo closes the fan: the last triangle joins vertex n back to vertex 1.
        for (int i = 0; i < n; ++i) {
            const uint16_t a = static_cast<uint16_t>(centre + 1 + i);
            const uint16_t b = static_cast<uint16_t>(centre + 1 + (i + 1) % n);
            if (face == 0) {
                // The two faces are wound opposite ways, so each faces out along its own normal.
                s.indices.insert(s.indices.end(), {centre, b, a});
            } else {
                s.indices.insert(s.indices.end(), {centre, a, b});
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The model being built: frames in order, and for each animated part its animation.

enum class Motion {
    None,
    Aileron,     // about x, 0.5 centred, +-25 degrees
    Elevator,    // about x
    Rudder,      // about y
    Flap,        // about x, 0 up .. 1 down 40 degrees
    Slat,        // about x, 0 .. 1 down 25 degrees
    Spoiler,     // about x, 0 .. 1 up 60 degrees
    Reverser,    // back along +z by 1 m
    GearNose,    // about x, 0 down .. 1 forward into the nose
    GearMainL,   // about z, 0 down .. 1 into the left wing
    GearMainR,
    Suspension,  // along y, 0.5 resting
    Tilt,        // about x, 0.5 level
    Steer,       // about y, 0.5 straight
    Spin,        // about z, one turn
};

// What Animation needs to know about one frame: the animation name that picks it from the family's
// list, how it moves, and the hinge point.
struct Part {
    std::string anim;  // short name in the family's list ("FLAP_L"), or empty
    Motion motion = Motion::None;
    V3 pivot{0, 0, 0};
};

// Collects frames and their Parts. m_parts[i] always describes m_spec.frames[i], so a Part's index
// is the frame number an animation track names.
class ModelBuilder {
public:
    // The root frame gets an empty Part so that the two vectors start with the same length.
    ModelBuilder() {
        FrameSpec root;
        root.name = "BODY_ROOT";
        m_spec.frames.push_back(root);
        m_parts.push_back({});
    }
    // A new frame under the root; returns its surface to fill.
    SurfaceSpec& Frame(const std::string& name, V3 pivot, const std::string& anim = "", Motion m = Motion::None,
                       int texture = 0, uint32_t flags = kMipMapped) {
        // The pivot is stored as the frame position too, so the frame's geometry is given in model
        // coordinates and the hinge is where the animation turns it.
        FrameSpec f;
        f.name = name;
        f.parent = kLink | 0;
        f.pivot[0] = f.position[0] = pivot.x;
        f.pivot[1] = f.position[1] = pivot.y;
        f.pivot[2] = f.position[2] = pivot.z;
        SurfaceSpec s;
        // Surface names are cut to 15 characters so that the 16-byte name field keeps a
        // terminating zero.
        s.name = name.substr(0, 15);
        s.texture = texture;
        s.flags = flags;
        f.surfaces.push_back(s);
        m_spec.frames.push_back(f);
        m_parts.push_back({anim, m, pivot});
        // The reference points into m_spec.frames. Fill it before the next Frame call, since that
        // call's push_back can move the vector's storage.
        return m_spec.frames.back().surfaces.back();
    }
    // A point-set light (no indices) at p.
    void Light(const std::string& name, V3 p) {
        // One vertex with no indices and zero flags, so the light draws no triangle. The name is
        // passed through unchanged.
        SurfaceSpec& s = Frame(name, {0, 0, 0}, "", Motion::None, 0, 0);
        s.vertices.push_back({p.x, p.y, p.z, 0, 1, 0, 0, 0});
    }
    // A wheel contact: one hidden triangle whose first corner is the tyre's lowest point.
    void Contact(const std::string& name, V3 p) {
        // Texture 1 is the second name that Finish is given. The extra corners are 0.1 along +x
        // and +z, so the first corner stays the lowest point.
        SurfaceSpec& s = Frame(name, {0, 0, 0}, "", Motion::None, 1, kHidden);
        s.vertices = {{p.x, p.y, p.z, 0, -1, 0, 0, 0}, {p.x + 0.1f, p.y, p.z, 0, -1, 0, 0, 0},
                      {p.x, p.y, p.z + 0.1f, 0, -1, 0, 0, 0}};
        s.indices = {0, 1, 2};
    }

    // The parts are laid out with the left wing toward -x; the game's model axes have it toward
    // +x (nose toward -z, y up, left-handed), so the whole model is mirrored in x at the end,
    // triangles turned round to keep their front faces.
    void MirrorX() {
        // Only x values flip. Normals flip in x the same way positions do, which keeps them
        // pointing outward after the mirror.
        for (FrameSpec& f : m_spec.frames) {
            f.pivot[0] = -f.pivot[0];
            f.position[0] = -f.position[0];
            for (SurfaceSpec& s : f.surfaces) {
                for (CBsoVertex& v : s.vertices) {
                    v.x = -v.x;
                    v.nx = -v.nx;
                }
                // Swapping two corners of each triangle reverses its winding, which the mirror
                // would otherwise turn inside out. A surface with no indices, such as a light, is
                // unaffected.
                for (size_t i = 0; i + 2 < s.indices.size(); i += 3) std::swap(s.indices[i + 1], s.indices[i + 2]);
            }
        }
        // Part pivots are mirrored too, and m_bMirrored tells Animation that its offsets and
        // rotations must be mirrored to match.
        for (Part& p : m_parts) p.pivot.x = -p.pivot.x;
        m_bMirrored = true;
    }

    BsoSpec Finish(const std::vector<std::string>& textures) {
        // Root first child, then a sibling chain of every other frame.
        const size_t n = m_spec.frames.size();
        // For four frames, the root's child is 1, frame 1's sibling is 2 and frame 2's sibling is
        // 3. The last frame keeps sibling 0.
        if (n > 1) m_spec.frames[0].child = kLink | 1;
        for (size_t i = 1; i + 1 < n; ++i) m_spec.frames[i].sibling = kLink | static_cast<uint32_t>(i + 1);
        m_spec.textures = textures;
        // A part that hides the sun is drawn like any other part; the sun test reads a hidden
        // copy of it, so that screens that leave the sun test's surfaces out still show it.
        for (FrameSpec& f : m_spec.frames) {
            // The count is taken before the loop, so proxies appended here are not visited again.
            const size_t count = f.surfaces.size();
            for (size_t i = 0; i < count; ++i) {
                if ((f.surfaces[i].flags & kSunBlocker) == 0) continue;
                f.surfaces[i].flags &= ~kSunBlocker;
                SurfaceSpec proxy = f.surfaces[i];
                // Twelve characters plus "SUN" keeps the proxy name within 15 characters.
                proxy.name = proxy.name.substr(0, 12) + "SUN";
                proxy.flags = kSunBlocker | kHidden;
                f.surfaces.push_back(std::move(proxy));
            }
        }
        // This returns a copy of m_spec. The frames and parts stay in the builder for
        // WriteAircraft's animation lookup.
        return m_spec;
    }

    BsoSpec m_spec;
    std::vector<Part> m_parts;
    bool m_bMirrored = false;
};

// Quaternion of a turn by angle a about a unit axis.
void AxisAngle(float out[4], V3 axis, float a) {
    const float s = std::sin(a * 0.5f);
    out[0] = axis.x * s;
    out[1] = axis.y * s;
    out[2] = axis.z * s;
    out[3] = std::cos(a * 0.5f);
}

// Builds a one-second, one-track animation of the given frame. Key times run 0 to 1, so a control
// value maps straight to the animation's time.
std::vector<uint8_t> Animation(int frame, const Part& p, bool mirrored) {
    ScnSpec scn;
    scn.seconds = 1.0f;
    TrackSpec t;
    t.frame = static_cast<uint32_t>(frame);
    // Each key places the frame at its pivot plus an offset and turns it by the angle about the
    // axis.
    auto key = [&](float time, V3 axis, float angle, V3 offset = {0, 0, 0}) {
        KeySpec k{};
        k.position[0] = p.pivot.x + offset.x;
        k.position[1] = p.pivot.y + offset.y;
        k.position[2] = p.pivot.z + offset.z;
        AxisAngle(k.quaternion, axis, angle);
        // Under x -> -x a turn about x keeps its sense while turns about y and z reverse, which is
        // why only the y and z parts of the quaternion change sign. p.pivot was already mirrored
        // by MirrorX, so only the offset's x is negated here.
        if (mirrored) {
            // The same motion seen in the mirror x -> -x: turns about y and z go the other way.
            k.position[0] = p.pivot.x - offset.x;
            k.quaternion[1] = -k.quaternion[1];
            k.quaternion[2] = -k.quaternion[2];
        }
        k.time = time;
        t.keys.push_back(k);
    };
    const float deg = kPi / 180.0f;
    const V3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    switch (p.motion) {
    case Motion::Aileron:
    case Motion::Elevator:
        // A control at 0 gives -25 degrees, 0.5 gives level and 1 gives +25 degrees.
        key(0.0f, X, -25.0f * deg);
        key(0.5f, X, 0.0f);
        key(1.0f, X, 25.0f * deg);
        break;
    case Motion::Rudder:
        key(0.0f, Y, -25.0f * deg);
        key(0.5f, Y, 0.0f);
        key(1.0f, Y, 25.0f * deg);
        break;
    case Motion::Flap:
        key(0.0f, X, 0.0f);
        // Down is the negative turn about x, as for the nose gear below.
        key(1.0f, X, -40.0f * deg);
        break;
    case Motion::Slat:
        key(0.0f, X, 0.0f);
        key(1.0f, X, 25.0f * deg);
        break;
    case Motion::Spoiler:
        key(0.0f, X, 0.0f);
        key(1.0f, X, 60.0f * deg);
        break;
    // The sleeve does not turn; only the second key's position moves, 1 m back along +z.
    case Motion::Reverser:
        key(0.0f, X, 0.0f);
        key(1.0f, X, 0.0f, {0, 0, 1.0f});
        break;
    case Motion::GearNose:
        key(0.0f, X, 0.0f);
        key(1.0f, X, -90.0f * deg);
        break;
    case Motion::GearMainL:
        key(0.0f, Z, 0.0f);
        // The left leg turns -90 degrees about z and the right leg +90, so each folds inward
        // toward its own wing.
        key(1.0f, Z, -90.0f * deg);
        break;
    case Motion::GearMainR:
        key(0.0f, Z, 0.0f);
        key(1.0f, Z, 90.0f * deg);
        break;
    case Motion::Suspension:
        // The frame moves from 0.15 below its pivot at time 0 to 0.15 above at time 1, passing the
        // rest position at 0.5.
        key(0.0f, X, 0.0f, {0, -0.15f, 0});
        key(1.0f, X, 0.0f, {0, 0.15f, 0});
        break;
    case Motion::Tilt:
        key(0.0f, X, -12.0f * deg);
        key(0.5f, X, 0.0f);
        key(1.0f, X, 12.0f * deg);
        break;
    case Motion::Steer:
        key(0.0f, Y, -45.0f * deg);
        key(0.5f, Y, 0.0f);
        key(1.0f, Y, 45.0f * deg);
        break;
    case Motion::Spin:
        // Five keys a quarter turn apart, at times 0, 0.25, 0.5, 0.75 and 1, from 0 to 360
        // degrees.
        for (int i = 0; i <= 4; ++i) key(0.25f * static_cast<float>(i), Z, 0.5f * kPi * static_cast<float>(i));
        break;
    case Motion::None:
        // A single still key, so a part with no motion still gets a valid track.
        key(0.0f, X, 0.0f);
        break;
    }
    scn.tracks.push_back(t);
    return modelwrite::BuildScn(scn);
}

// ---------------------------------------------------------------------------------------------
// The six families.

struct Dimensions {
    // Sizes in model units, laid out before MirrorX with the left wing toward -x.
    float halfSpan;
    float length;      // nose at -length/2
    float bodyHalfWidth;
    float bodyTop;
    float bodyBottom;
    float wingZ;       // leading edge at the root
    float wingChord;
    float wingY;
    float sweep;       // leading edge moves back this far from root to tip
    float tailHalfSpan;
    float finHeight;
    float gearHeight;  // bottom of the body above the ground contacts
};

// Everything a family has, built onto b. The frame names of the animated parts are the short
// names of the family's list, so that a reader can tell which part is which.
void BuildFamily(int family, ModelBuilder& b) {
    // The values fill Dimensions in field order. For the Bonanza, halfSpan is 5.1 and length 8.4,
    // so the nose is at z -4.2 and the wing root leading edge at -1.4.
    Dimensions d{};
    switch (family) {
    case FAMILY_BONANZA: d = {5.1f, 8.4f, 0.6f, 1.25f, 0.0f, -1.4f, 1.7f, 0.15f, 0.2f, 1.7f, 1.6f, 1.1f}; break;
    case FAMILY_SENECA: d = {5.9f, 8.7f, 0.65f, 1.3f, 0.0f, -1.3f, 1.7f, 0.15f, 0.1f, 1.9f, 1.7f, 1.1f}; break;
    case FAMILY_CESSNA172: d = {5.5f, 8.3f, 0.55f, 1.5f, 0.0f, -1.0f, 1.5f, 1.5f, 0.0f, 1.7f, 1.6f, 0.9f}; break;
    case FAMILY_YS11: d = {16.0f, 26.3f, 1.45f, 2.9f, 0.0f, -3.0f, 3.6f, 0.3f, 0.4f, 5.2f, 4.5f, 1.6f}; break;
    case FAMILY_B747: d = {32.2f, 70.6f, 3.25f, 6.5f, 0.0f, -8.0f, 14.0f, 0.4f, 14.0f, 11.0f, 10.0f, 2.6f}; break;
    case FAMILY_B777: d = {30.4f, 63.7f, 3.1f, 6.2f, 0.0f, -6.0f, 12.0f, 0.4f, 12.0f, 10.5f, 9.0f, 2.6f}; break;
    // An unknown family leaves the builder with only its root frame.
    default: return;
    }
    const bool jet = family == FAMILY_B747 || family == FAMILY_B777;
    const bool highWing = family == FAMILY_CESSNA172;
    const float nose = -d.length * 0.5f, tail = d.length * 0.5f;
    const float hw = d.bodyHalfWidth, top = d.bodyTop, bot = d.bodyBottom;

    // Body: a lofted fuselage with a window band; the fin; the fixed stabiliser.
    {
        // Everything that does not move shares this one frame, named BODY.
        SurfaceSpec& body = b.Frame("BODY", {0, 0, 0}, "", Motion::None, 0, kMipMapped | kReflective | kSunBlocker);
        // Five sections: a narrow nose, a short taper, and a full-width cabin held to 30 percent
        // from the tail, ending in a slim tail cone. For the Bonanza their z values are -4.2,
        // -3.528, -2.52, 1.68 and 4.2.
        std::vector<Section> sec = {{nose, hw * 0.25f, bot + (top - bot) * 0.35f, bot + (top - bot) * 0.6f},
                                    {nose + d.length * 0.08f, hw * 0.85f, bot + 0.05f, top * 0.92f},
                                    {nose + d.length * 0.2f, hw, bot, top},
                                    {tail - d.length * 0.3f, hw, bot, top},
                                    {tail, hw * 0.2f, top * 0.55f, top * 0.8f}};
        // For the Bonanza the band runs from 0.725 to 0.9. The nose section tops out at 0.75, so
        // the first segment gets no windows; every segment behind it does.
        const float wy0 = bot + (top - bot) * 0.58f, wy1 = bot + (top - bot) * 0.72f;
        Loft(body, sec, kBodyCell, kWindowCell, wy0, wy1);
        // Fixed wing parts between the moving surfaces, and the stabiliser roots.
        const float wy = d.wingY;
        // Fixed wing from the body side to the tip. Its root chord is 72 percent of wingChord,
        // leaving the rest for the moving trailing-edge surfaces. The tip is 30 percent of the
        // chord and 0.04 of the half span higher, and thickness grows with span.
        Panel(body, -hw, -d.halfSpan, wy, wy + 0.04f * d.halfSpan, d.wingZ, d.wingChord * 0.72f, d.wingZ + d.sweep,
              d.wingChord * 0.3f, 0.12f + 0.01f * d.halfSpan, kWingCell);
        Panel(body, hw, d.halfSpan, wy, wy + 0.04f * d.halfSpan, d.wingZ, d.wingChord * 0.72f, d.wingZ + d.sweep,
              d.wingChord * 0.3f, 0.12f + 0.01f * d.halfSpan, kWingCell);
    }
    const float wy = d.wingY;
    // The stabiliser's leading edge is 14 percent of the length ahead of the tail, and its chord
    // is 8 percent of the length.
    const float stabZ = tail - d.length * 0.14f, stabChord = d.length * 0.08f;
    const float stabY = jet ? top * 0.6f : top * 0.6f;
    {
        SurfaceSpec& vsta = b.Frame("VSTA", {0, 0, 0}, "", Motion::None, 0, kMipMapped | kSunBlocker);
        // The fin's root trailing edge is at stabZ + 0.6 of the stabiliser chord, which is where
        // rudder() puts its hinge.
        Fin(vsta, 0.0f, top * 0.7f, top * 0.7f + d.finHeight, stabZ - stabChord * 0.6f, stabChord * 1.2f,
            stabZ + stabChord * 0.3f, stabChord * 0.6f, 0.1f + 0.005f * d.length, kTailCell);
        Panel(vsta, -hw * 0.2f, -d.tailHalfSpan, stabY, stabY, stabZ, stabChord * 0.75f, stabZ + stabChord * 0.3f,
              stabChord * 0.4f, 0.08f + 0.003f * d.length, kWingCell);
        Panel(vsta, hw * 0.2f, d.tailHalfSpan, stabY, stabY, stabZ, stabChord * 0.75f, stabZ + stabChord * 0.3f,
              stabChord * 0.4f, 0.08f + 0.003f * d.length, kWingCell);
    }

    // Trailing-edge surfaces: spanwise stations as fractions of the half span.
    auto surface = [&](const std::string& anim, Motion m, float f0, float f1, float chordFrac, bool leading = false) {
        for (int side : {-1, 1}) {
            std::string name = anim;
            // A name with "_L" is built only on the left (-x) and one with "_R" only on the right.
            // A name with neither is built once, on the -x pass.
            if (name.find("_L") == std::string::npos && name.find("_R") == std::string::npos) {
                if (side > 0) continue;  // single surfaces are built once, on the centre line
            } else if ((side < 0) != (name.find("_L") != std::string::npos)) {
                continue;
            }
            // Bonanza ELRN_L, 0.6 to 0.95: with hw 0.6 and halfSpan 5.1, x runs from -(0.6 + 4.5 *
            // 0.6) = -3.3 to -(0.6 + 4.5 * 0.95) = -4.875.
            const float x0 = side * (hw + (d.halfSpan - hw) * f0), x1 = side * (hw + (d.halfSpan - hw) * f1);
            const float z0 = d.wingZ + d.sweep * f0, z1 = d.wingZ + d.sweep * f1;
            // The chord tapers as the fixed wing does, from wingChord at the root to 30 percent at
            // the tip. For f 0.6 on the Bonanza it is 1.7 * 0.58 = 0.986.
            const float c0 = d.wingChord * (1.0f - 0.7f * f0), c1 = d.wingChord * (1.0f - 0.7f * f1);
            const float y0 = wy + 0.04f * d.halfSpan * f0, y1 = wy + 0.04f * d.halfSpan * f1;
            // The moving surface starts where the fixed wing ends, 72 percent back along the local
            // chord.
            const float fixed0 = c0 * 0.72f, fixed1 = c1 * 0.72f;
            V3 pivot;
            SurfaceSpec* s;
            if (leading) {
                // A leading-edge surface lies ahead of the leading edge by its share of the chord,
                // hinged 0.05 behind the edge's midpoint.
                pivot = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f + 0.05f};
                s = &b.Frame(anim, pivot, anim, m);
                Panel(*s, x0, x1, y0, y1, z0 - c0 * chordFrac, c0 * chordFrac, z1 - c1 * chordFrac, c1 * chordFrac,
                      0.1f, kWingCell);
            } else {
                // A trailing-edge surface is hinged on the mean of its two ends' hinge lines.
                pivot = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, (z0 + fixed0 + z1 + fixed1) * 0.5f};
                s = &b.Frame(anim, pivot, anim, m);
                Panel(*s, x0, x1, y0, y1, z0 + fixed0, c0 * chordFrac, z1 + fixed1, c1 * chordFrac, 0.1f, kStripeCell);
            }
        }
    };
    auto spoiler = [&](const std::string& anim, float f0, float f1) {
        // The side comes from the name alone: "_L" means left and anything else right.
        const int side = anim.find("_L") != std::string::npos ? -1 : 1;
        const float x0 = side * (hw + (d.halfSpan - hw) * f0), x1 = side * (hw + (d.halfSpan - hw) * f1);
        const float z0 = d.wingZ + d.sweep * f0, z1 = d.wingZ + d.sweep * f1;
        const float c0 = d.wingChord * (1.0f - 0.7f * f0), c1 = d.wingChord * (1.0f - 0.7f * f1);
        const float y = wy + 0.04f * d.halfSpan * (f0 + f1) * 0.5f + 0.12f;
        // Half the mean chord back, which is also the mean of the panel's front edge, so the
        // spoiler lifts about its leading edge. It sits 0.12 above the wing line.
        const V3 pivot{(x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f + (c0 + c1) * 0.25f};
        SurfaceSpec& s = b.Frame(anim, pivot, anim, Motion::Spoiler);
        Panel(s, x0, x1, y, y, z0 + c0 * 0.5f, c0 * 0.2f, z1 + c1 * 0.5f, c1 * 0.2f, 0.05f, kWingCell);
    };
    auto elevator = [&](const std::string& anim, int side) {
        // Side 0: one elevator across both halves of the tail.
        const float x0 = side == 0 ? -d.tailHalfSpan : side * hw * 0.2f;
        const float x1 = side == 0 ? d.tailHalfSpan : side * d.tailHalfSpan;
        // The hinge lies on the fixed stabiliser's root trailing edge, 0.75 of its chord behind
        // stabZ.
        const V3 pivot{(x0 + x1) * 0.5f, stabY, stabZ + stabChord * 0.75f};
        SurfaceSpec& s = b.Frame(anim, pivot, anim, Motion::Elevator);
        Panel(s, x0, x1, stabY, stabY, stabZ + stabChord * 0.75f, stabChord * 0.35f, stabZ + stabChord * 0.7f,
              stabChord * 0.25f, 0.06f, kStripeCell);
    };
    auto rudder = [&](const std::string& anim, float y0, float y1) {
        const float zHinge = stabZ + stabChord * 0.6f;
        // The frame is named RUDD_ plus the animation name, while the Part keeps the bare name,
        // which WriteAircraft matches against the list.
        SurfaceSpec& s = b.Frame(std::string("RUDD_") + anim, {0, (y0 + y1) * 0.5f, zHinge}, anim, Motion::Rudder,
                                 0, kMipMapped | kSunBlocker);
        Fin(s, 0.0f, y0, y1, zHinge, stabChord * 0.5f, zHinge, stabChord * 0.4f, 0.08f, kTailCell);
    };

    // Engines: propellers (blades and a disc) or fans in nacelles.
    auto propeller = [&](const std::string& prop, const std::string& anim, V3 hub, float radius) {
        // The blades are the spinning frame and carry the animation name; the transparent disc is
        // a separate still frame named with _CIR.
        SurfaceSpec& blades = b.Frame(prop + ".BLADES", hub, anim, Motion::Spin);
        for (int i = 0; i < 2; ++i) {
            const float a = kPi * static_cast<float>(i);
            const float cx = std::cos(a), cy = std::sin(a);
            // Two blades at 0 and 180 degrees. Each is 0.12 wide at the hub narrowing to 0.08 at
            // the radius, and 0.06 thick along z.
            const V3 c[8] = {{hub.x - 0.06f * cy, hub.y + 0.06f * cx, hub.z - 0.03f},
                             {hub.x + radius * cx - 0.04f * cy, hub.y + radius * cy + 0.04f * cx, hub.z - 0.03f},
                             {hub.x + radius * cx + 0.04f * cy, hub.y + radius * cy - 0.04f * cx, hub.z - 0.03f},
                             {hub.x + 0.06f * cy, hub.y - 0.06f * cx, hub.z - 0.03f},
                             {hub.x - 0.06f * cy, hub.y + 0.06f * cx, hub.z + 0.03f},
                             {hub.x + radius * cx - 0.04f * cy, hub.y + radius * cy + 0.04f * cx, hub.z + 0.03f},
                             {hub.x + radius * cx + 0.04f * cy, hub.y + radius * cy - 0.04f * cx, hub.z + 0.03f},
                             {hub.x + 0.06f * cy, hub.y - 0.06f * cx, hub.z + 0.03f}};
            Solid(blades, c, kTyreCell);
        }
        // The spinner box reaches 0.25 ahead of the hub and 0.05 behind it.
        Box(blades, {hub.x - 0.12f, hub.y - 0.12f, hub.z - 0.25f}, {hub.x + 0.12f, hub.y + 0.12f, hub.z + 0.05f},
            kMetalCell);
        // The disc has sixteen sides on both faces and uses the transparent flag with the disc
        // cell's fading alpha.
        SurfaceSpec& disc = b.Frame(prop + "_CIR", hub, "", Motion::None, 0, kMipMapped | kTransparent);
        Disc(disc, hub, radius, 16, kDiscCell);
    };
    // A box from front back along +z by len, narrowing to 80 percent of r at the back.
    auto nacelle = [&](V3 front, float r, float len, SurfaceSpec& s) {
        const V3 c[8] = {{front.x - r, front.y - r, front.z},       {front.x + r, front.y - r, front.z},
                         {front.x + r, front.y + r, front.z},       {front.x - r, front.y + r, front.z},
                         {front.x - r * 0.8f, front.y - r * 0.8f, front.z + len},
                         {front.x + r * 0.8f, front.y - r * 0.8f, front.z + len},
                         {front.x + r * 0.8f, front.y + r * 0.8f, front.z + len},
                         {front.x - r * 0.8f, front.y + r * 0.8f, front.z + len}};
        Solid(s, c, kMetalCell);
    };
    auto fanEngine = [&](const std::string& fan, const std::string& rev, V3 front, float r) {
        // The nacelle is a still frame; the reverser sleeve behind it and the fan inside it are
        // separate moving frames.
        SurfaceSpec& n = b.Frame("NACELLE_" + fan, {0, 0, 0}, "", Motion::None, 0, kMipMapped | kReflective);
        nacelle(front, r, r * 2.2f, n);
        // The sleeve starts where the nacelle ends at 2.2 r and is hinged at that point, so its
        // Reverser offset slides it back from there.
        SurfaceSpec& sleeve = b.Frame(rev, {front.x, front.y, front.z + r * 2.2f}, rev, Motion::Reverser);
        nacelle({front.x, front.y, front.z + r * 2.2f}, r * 0.8f, r * 1.2f, sleeve);
        SurfaceSpec& blades = b.Frame(fan, {front.x, front.y, front.z + 0.2f}, fan, Motion::Spin);
        // Four blades a quarter turn apart, each skewed by 0.3 of its length and 0.1 deep along z.
        for (int i = 0; i < 4; ++i) {
            const float a = 0.5f * kPi * static_cast<float>(i);
            const float cx = std::cos(a), cy = std::sin(a);
            Quad(blades, {front.x, front.y, front.z + 0.2f},
                 {front.x + 0.9f * r * cx, front.y + 0.9f * r * cy, front.z + 0.2f},
                 {front.x + 0.9f * r * (cx - 0.3f * cy), front.y + 0.9f * r * (cy + 0.3f * cx), front.z + 0.3f},
                 {front.x, front.y, front.z + 0.3f}, kTyreCell);
        }
    };

    // Landing gear: legs that retract, suspensions, steering and the wheel contacts.
    const float groundY = bot - d.gearHeight;
    const float noseZ = nose + d.length * 0.12f;
    // The main wheels sit 60 percent back along the root chord, and the nose wheel 12 percent of
    // the length behind the nose.
    const float mainZ = d.wingZ + d.wingChord * 0.6f;
    // Jets put the main legs at 1.4 body half widths and the Cessna at 2.2; the others use 0.28 of
    // the half span, about 1.43 on the Bonanza.
    const float mainX = jet ? hw * 1.4f : (highWing ? hw * 2.2f : d.halfSpan * 0.28f);
    // One frame per leg holds both the strut, from the hinge down to 0.35 above the ground, and a
    // 0.7-high tyre block resting on groundY. An empty name gives a still frame named GEAR_FIXED.
    auto leg = [&](const std::string& anim, Motion m, V3 top, const Cell& cell) {
        SurfaceSpec& s = b.Frame(anim.empty() ? "GEAR_FIXED" : anim, top, anim, m);
        Box(s, {top.x - 0.08f, groundY + 0.35f, top.z - 0.08f}, {top.x + 0.08f, top.y, top.z + 0.08f}, cell);
        Box(s, {top.x - 0.15f, groundY, top.z - 0.35f}, {top.x + 0.15f, groundY + 0.7f, top.z + 0.35f}, kTyreCell);
    };
    // The steering block and the contact are separate frames from the leg, so they appear whether
    // or not the leg retracts.
    auto noseGear = [&](bool retract) {
        const V3 top{0, bot, noseZ};
        if (retract) leg("N_GEAR", Motion::GearNose, top, kMetalCell);
        else leg("", Motion::None, top, kMetalCell);
        SurfaceSpec& steer = b.Frame("STEAR", {0, groundY + 0.35f, noseZ}, "STEAR", Motion::Steer);
        Box(steer, {-0.2f, groundY + 0.6f, noseZ - 0.1f}, {0.2f, groundY + 0.7f, noseZ + 0.1f}, kMetalCell);
        b.Contact("NG_CONTACT", {0, groundY, noseZ});
    };
    // The two names stand for the left and right legs. With retract false both legs are still
    // frames, and the contacts are placed at the same spots either way.
    auto mainGear = [&](const std::string& l, const std::string& r, bool retract) {
        const Motion ml = retract ? Motion::GearMainL : Motion::None, mr = retract ? Motion::GearMainR : Motion::None;
        leg(l, ml, {-mainX, bot + 0.2f, mainZ}, kMetalCell);
        leg(r, mr, {mainX, bot + 0.2f, mainZ}, kMetalCell);
        b.Contact("MG_CONTACT_L", {-mainX, groundY, mainZ});
        b.Contact("MG_CONTACT_R", {mainX, groundY, mainZ});
    };
    // A small cube that moves with the Suspension motion; the wheels are not attached to it.
    auto suspension = [&](const std::string& anim, V3 at) {
        SurfaceSpec& s = b.Frame(anim, at, anim, Motion::Suspension);
        Box(s, {at.x - 0.1f, at.y - 0.1f, at.z - 0.1f}, {at.x + 0.1f, at.y + 0.1f, at.z + 0.1f}, kMetalCell);
    };
    // A flat block 3.2 long along z that tilts about x for the body-gear bogies of the jets.
    auto bogie = [&](const std::string& anim, V3 at) {
        SurfaceSpec& s = b.Frame(anim, at, anim, Motion::Tilt);
        Box(s, {at.x - 0.4f, at.y - 0.15f, at.z - 1.6f}, {at.x + 0.4f, at.y + 0.15f, at.z + 1.6f}, kMetalCell);
    };

    // Navigation lights, beacon and strobes.
    auto lights = [&] {
        // The light names, brackets included, are written as they stand. The wing tip lights
        // follow the dihedral and sweep to the tip's leading edge, 0.2 behind it, and the strobes
        // sit 0.05 outboard and 0.4 back.
        b.Light("[04]NAV_L", {-d.halfSpan, wy + 0.04f * d.halfSpan, d.wingZ + d.sweep + 0.2f});
        b.Light("[16]NAV_R", {d.halfSpan, wy + 0.04f * d.halfSpan, d.wingZ + d.sweep + 0.2f});
        b.Light("[00]TAIL", {0, top * 0.75f, tail});
        b.Light("[05]BEACON", {0, top + 0.05f, 0});
        b.Light("[05]1BELLY", {0, bot - 0.05f, -d.length * 0.1f});
        b.Light("[12]STROBE_L", {-d.halfSpan - 0.05f, wy + 0.04f * d.halfSpan, d.wingZ + d.sweep + 0.4f});
        b.Light("[12]1STROBE_R", {d.halfSpan + 0.05f, wy + 0.04f * d.halfSpan, d.wingZ + d.sweep + 0.4f});
    };

    // Which moving parts each family has. Their animation names must cover every entry of the
    // family's animation list, or WriteAircraft fails.
    switch (family) {
    case FAMILY_BONANZA:
    case FAMILY_SENECA:
    case FAMILY_CESSNA172: {
        surface("ELRN_L", Motion::Aileron, 0.6f, 0.95f, 0.28f);
        surface("ELRN_R", Motion::Aileron, 0.6f, 0.95f, 0.28f);
        surface("FLAP_L", Motion::Flap, 0.05f, 0.55f, 0.28f);
        surface("FLAP_R", Motion::Flap, 0.05f, 0.55f, 0.28f);
        if (family == FAMILY_SENECA) {
            // The Seneca's side 0 gives one elevator frame across the whole tail; the other two
            // light types get separate halves.
            elevator("ELVTR", 0);
        } else {
            elevator("ELVTR_L", -1);
            elevator("ELVTR_R", 1);
        }
        rudder("RUDDR", top * 0.7f, top * 0.7f + d.finHeight);
        if (family == FAMILY_CESSNA172) {
            // The Cessna's gear is fixed, so its legs are GEAR_FIXED frames and only its nose
            // suspension moves.
            noseGear(false);
            mainGear("", "", false);
            suspension("SUS", {0, bot, noseZ});
            propeller("PROP", "SPINNER", {0, (top + bot) * 0.45f, nose - 0.1f}, 0.95f);
        } else {
            noseGear(true);
            mainGear("W_GEAR_L", "W_GEAR_R", true);
            suspension("N_SUS", {0, bot, noseZ});
            suspension("W_SUS_L", {-mainX, bot, mainZ});
            suspension("W_SUS_R", {mainX, bot, mainZ});
            if (family == FAMILY_BONANZA) {
                propeller("PROP", "SPINNER", {0, (top + bot) * 0.45f, nose - 0.1f}, 1.0f);
            } else {
                // Each Seneca nacelle sits a third of the half span out and 1.3 ahead of the
                // leading edge, with a propeller just in front of it.
                for (int side : {-1, 1}) {
                    const std::string s = side < 0 ? "_L" : "_R";
                    const V3 front{side * d.halfSpan * 0.32f, wy, d.wingZ - 1.3f};
                    SurfaceSpec& n = b.Frame("NACELLE" + s, {0, 0, 0}, "", Motion::None, 0, kMipMapped);
                    nacelle(front, 0.35f, 2.4f, n);
                    propeller("PROP" + s, "SPINNER" + s, {front.x, front.y, front.z - 0.1f}, 0.95f);
                }
            }
        }
        if (family == FAMILY_CESSNA172) {
            // The strut-braced high wing.
            SurfaceSpec& s = b.Frame("STRUTS", {0, 0, 0});
            // One strut per side, from low on the fuselage up to just under the wing at 45 percent
            // of the half span.
            for (int side : {-1, 1})
                Panel(s, side * hw, side * d.halfSpan * 0.45f, bot + 0.3f, wy - 0.05f, d.wingZ + 0.5f, 0.12f,
                      d.wingZ + 0.5f, 0.12f, 0.05f, kMetalCell);
        }
        lights();
        break;
    }
    case FAMILY_YS11: {
        surface("ELRN_L", Motion::Aileron, 0.65f, 0.95f, 0.28f);
        surface("ELRN_R", Motion::Aileron, 0.65f, 0.95f, 0.28f);
        surface("FLAP_IN_L", Motion::Flap, 0.02f, 0.3f, 0.28f);
        surface("FLAP_IN_R", Motion::Flap, 0.02f, 0.3f, 0.28f);
        surface("FLAP_O_L", Motion::Flap, 0.35f, 0.62f, 0.28f);
        surface("FLAP_O_R", Motion::Flap, 0.35f, 0.62f, 0.28f);
        elevator("ELVTR_L", -1);
        elevator("ELVTR_R", 1);
        rudder("RUDDR", top * 0.7f, top * 0.7f + d.finHeight);
        noseGear(true);
        // The YS-11 nacelles sit at 0.3 of the half span and reach 3.0 ahead of the leading edge.
        for (int side : {-1, 1}) {
            const std::string s = side < 0 ? "_L" : "_R";
            const V3 front{side * d.halfSpan * 0.3f, wy, d.wingZ - 3.0f};
            SurfaceSpec& n = b.Frame("NACELLE" + s, {0, 0, 0}, "", Motion::None, 0, kMipMapped | kReflective);
            nacelle(front, 0.7f, 6.0f, n);
            propeller("PROP" + s, "SPINNER" + s, {front.x, front.y, front.z - 0.1f}, 2.1f);
        }
        // The main gear folds into the nacelles.
        const float nx = d.halfSpan * 0.3f;
        // The main legs stand under the nacelles at the same x. They use the nose-gear motion, a
        // turn about x, rather than the sideways fold of mainGear, so mainGear is not called.
        leg("W_GEAR_L", Motion::GearNose, {-nx, bot + 0.3f, mainZ}, kMetalCell);
        leg("W_GEAR_R", Motion::GearNose, {nx, bot + 0.3f, mainZ}, kMetalCell);
        b.Contact("MG_CONTACT_L", {-nx, groundY, mainZ});
        b.Contact("MG_CONTACT_R", {nx, groundY, mainZ});
        suspension("N_SUS", {0, bot, noseZ});
        suspension("W_SUS_L", {-nx, bot, mainZ});
        suspension("W_SUS_R", {nx, bot, mainZ});
        lights();
        break;
    }
    case FAMILY_B747: {
        surface("ELRN_O_L", Motion::Aileron, 0.78f, 0.96f, 0.25f);
        surface("ELRN_O_R", Motion::Aileron, 0.78f, 0.96f, 0.25f);
        surface("ELRN_I_L", Motion::Aileron, 0.36f, 0.44f, 0.25f);
        surface("ELRN_I_R", Motion::Aileron, 0.36f, 0.44f, 0.25f);
        surface("FLAP_I_L", Motion::Flap, 0.03f, 0.34f, 0.25f);
        surface("FLAP_I_R", Motion::Flap, 0.03f, 0.34f, 0.25f);
        surface("FLAP_O_L", Motion::Flap, 0.46f, 0.76f, 0.25f);
        surface("FLAP_O_R", Motion::Flap, 0.46f, 0.76f, 0.25f);
        const char* lefs[3] = {"LEF_I", "LEF_M", "LEF_O"};
        // Three slat stations per side, each 0.25 wide: 0.05 to 0.3, 0.35 to 0.6 and 0.65 to 0.9.
        for (int i = 0; i < 3; ++i)
            for (const char* s : {"_L", "_R"})
                surface(std::string(lefs[i]) + s, Motion::Slat, 0.05f + 0.3f * i, 0.3f + 0.3f * i, 0.12f, true);
        // Four outboard spoilers per side, 0.06 wide at steps of 0.07 from 0.46, and two inboard
        // at 0.08 and 0.2.
        for (int i = 1; i <= 4; ++i)
            for (const char* s : {"_L", "_R"}) spoiler("O_SPL" + std::to_string(i) + s, 0.46f + 0.07f * (i - 1), 0.52f + 0.07f * (i - 1));
        for (int i = 1; i <= 2; ++i)
            for (const char* s : {"_L", "_R"}) spoiler("I_SPL" + std::to_string(i) + s, 0.08f + 0.12f * (i - 1), 0.18f + 0.12f * (i - 1));
        elevator("ELVTR_L", -1);
        elevator("ELVTR_R", 1);
        // The B747 rudder is split at half the fin height into two frames with their own
        // animations.
        rudder("RUDDR_LOW", top * 0.7f, top * 0.7f + d.finHeight * 0.5f);
        rudder("RUDDR_UP", top * 0.7f + d.finHeight * 0.5f, top * 0.7f + d.finHeight);
        // Engines 1 to 4 from the left wing tip.
        const float ex[4] = {-0.64f, -0.38f, 0.38f, 0.64f};
        for (int i = 0; i < 4; ++i) {
            const std::string n = "ENG" + std::to_string(i + 1);
            const float f = std::fabs(ex[i]);
            // The engines follow the swept leading edge: at fraction f the front is wingZ + sweep
            // * f - 4. On the B747 the outer pair is at 0.64 * 32.2, about 20.6, from the centre
            // line.
            fanEngine(n + "_FAN", n + "_REV", {ex[i] * d.halfSpan, wy - 1.0f, d.wingZ + d.sweep * f - 4.0f}, 1.2f);
        }
        noseGear(true);
        mainGear("BW_GEAR_L", "BW_GEAR_R", true);
        suspension("N_SUS", {0, bot, noseZ});
        suspension("B_SUS_L", {-mainX, bot, mainZ});
        suspension("B_SUS_R", {mainX, bot, mainZ});
        // The wing gear's suspension and bogie sit 2.2 times further out than the body gear and 2
        // ahead of it.
        suspension("W_SUS_L", {-mainX * 2.2f, bot + 0.5f, mainZ - 2.0f});
        suspension("W_SUS_R", {mainX * 2.2f, bot + 0.5f, mainZ - 2.0f});
        bogie("W_TILT_L", {-mainX * 2.2f, groundY + 0.35f, mainZ - 2.0f});
        bogie("W_TILT_R", {mainX * 2.2f, groundY + 0.35f, mainZ - 2.0f});
        // This tail beacon comes before lights(), so it is one frame earlier than the shared light
        // set.
        b.Light("[05]1BEACON_TAIL", {0, top * 0.7f + d.finHeight, tail - 3.0f});
        lights();
        break;
    }
    case FAMILY_B777: {
        surface("O_ERLN_L", Motion::Aileron, 0.8f, 0.96f, 0.25f);
        surface("O_ERLN_R", Motion::Aileron, 0.8f, 0.96f, 0.25f);
        surface("I_ELRN_L", Motion::Aileron, 0.36f, 0.44f, 0.25f);
        surface("I_ELRN_R", Motion::Aileron, 0.36f, 0.44f, 0.25f);
        surface("I_FLAP_L", Motion::Flap, 0.03f, 0.34f, 0.25f);
        surface("I_FLAP_R", Motion::Flap, 0.03f, 0.34f, 0.25f);
        surface("O_FLAP_L", Motion::Flap, 0.46f, 0.78f, 0.25f);
        surface("O_FLAP_R", Motion::Flap, 0.46f, 0.78f, 0.25f);
        surface("SLAT_I_L", Motion::Slat, 0.05f, 0.4f, 0.12f, true);
        surface("SLAT_I_R", Motion::Slat, 0.05f, 0.4f, 0.12f, true);
        surface("SLAT_O_L", Motion::Slat, 0.45f, 0.95f, 0.12f, true);
        surface("SLAT_O_R", Motion::Slat, 0.45f, 0.95f, 0.12f, true);
        for (int i = 1; i <= 5; ++i)
            for (const char* s : {"_L", "_R"}) spoiler("O_SPL" + std::to_string(i) + s, 0.46f + 0.06f * (i - 1), 0.51f + 0.06f * (i - 1));
        for (int i = 1; i <= 2; ++i)
            for (const char* s : {"_L", "_R"}) spoiler("I_SPL" + std::to_string(i) + s, 0.08f + 0.12f * (i - 1), 0.18f + 0.12f * (i - 1));
        elevator("ELVTR_L", -1);
        elevator("ELVTR_R", 1);
        rudder("RUDDR", top * 0.7f, top * 0.7f + d.finHeight);
        for (int side : {-1, 1}) {
            const std::string s = side < 0 ? "_L" : "_R";
            // One fan engine per side at 0.32 of the half span, with its front 4.5 ahead of the
            // swept leading edge there.
            fanEngine("ENG_FAN" + s, "ENG_REV" + s, {side * d.halfSpan * 0.32f, wy - 1.1f, d.wingZ + d.sweep * 0.32f - 4.5f}, 1.4f);
        }
        noseGear(true);
        mainGear("W_GEAR_L", "W_GEAR_R", true);
        suspension("N_SUS", {0, bot, noseZ});
        suspension("W_SUS_L", {-mainX, bot, mainZ});
        suspension("W_SUS_R", {mainX, bot, mainZ});
        bogie("W_TILT_L", {-mainX, groundY + 0.35f, mainZ});
        bogie("W_TILT_R", {mainX, groundY + 0.35f, mainZ});
        lights();
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Liveries.

struct Livery {
    // Three RGB colours per kind: body, accent (stripe and tail) and wing.
    uint8_t body[3], accent[3], wing[3];
};

// Kinds 0 to 13 have their own colours; any other kind gets the default.
Livery LiveryOf(int kind) {
    switch (kind) {
    case 0: return {{236, 236, 230}, {30, 70, 160}, {214, 214, 210}};
    case 1: return {{240, 240, 236}, {170, 30, 40}, {210, 210, 214}};
    case 2: return {{242, 242, 242}, {20, 60, 140}, {190, 194, 200}};
    case 3: return {{246, 246, 246}, {200, 40, 30}, {236, 236, 236}};
    case 4: return {{236, 236, 236}, {30, 90, 170}, {196, 198, 204}};
    case 5: return {{240, 242, 244}, {40, 90, 170}, {190, 196, 204}};
    case 6: return {{250, 246, 232}, {150, 20, 30}, {226, 222, 210}};
    case 7: return {{226, 232, 240}, {20, 110, 80}, {206, 210, 214}};
    case 8: return {{248, 248, 248}, {200, 120, 20}, {196, 196, 200}};
    case 9: return {{250, 250, 246}, {20, 50, 120}, {238, 238, 236}};
    case 10: return {{236, 236, 236}, {180, 30, 30}, {196, 198, 204}};
    case 11: return {{240, 240, 246}, {120, 40, 140}, {190, 196, 204}};
    case 12: return {{236, 236, 240}, {20, 120, 60}, {196, 198, 204}};
    case 13: return {{236, 236, 236}, {40, 40, 40}, {196, 198, 204}};
    default: return {{242, 242, 242}, {200, 20, 30}, {190, 194, 200}};
    }
}

void FillCell(Image& img, const Cell& c, const uint8_t rgb[3], uint8_t a = 255) {
    // Cell fractions are turned into pixels by truncation: on 128 pixels the window cell's v 0.25
    // to 0.3125 becomes rows 32 to 40.
    img.Fill(static_cast<int>(c.u0 * img.width), static_cast<int>(c.v0 * img.height),
             static_cast<int>(c.u1 * img.width), static_cast<int>(c.v1 * img.height), rgb[0], rgb[1], rgb[2], a);
}

// Paints every atlas cell in its livery or fixed colour, then adds windows and the propeller disc.
// Anything left unpainted keeps the opaque white fill.
Image DayTexture(int kind) {
    const Livery l = LiveryOf(kind);
    Image img(128, 128, 0xFFFFFFFFu);
    FillCell(img, kBodyCell, l.body);
    const uint8_t dark[3] = {40, 44, 52};
    FillCell(img, kWindowCell, dark);
    // Windows: light squares along the band.
    const int y0 = static_cast<int>(kWindowCell.v0 * 128) + 2, y1 = static_cast<int>(kWindowCell.v1 * 128) - 2;
    // The window cell gives rows 34 to 38. From x 2 in steps of 5 this makes twelve light squares,
    // each 3 wide.
    for (int x = 2; x < 62; x += 5) img.Fill(x, y0, x + 3, y1, 150, 180, 210);
    FillCell(img, kStripeCell, l.accent);
    FillCell(img, kWingCell, l.wing);
    FillCell(img, kTailCell, l.accent);
    const uint8_t metal[3] = {120, 124, 130};
    FillCell(img, kMetalCell, metal);
    const uint8_t tyre[3] = {24, 24, 26};
    FillCell(img, kTyreCell, tyre);
    // The disc: a grey blur, denser toward the tips; the lower half is the same shifted.
    const int dx0 = 64, dy0 = 96;
    // The disc cell starts at (64, 96) on a 128-pixel image. Taking y modulo 16 paints the same 64
    // by 16 pattern in both halves.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const float u = (static_cast<float>(x) - 31.5f) / 32.0f, v = (static_cast<float>(y % 16) - 7.5f) / 8.0f;
            const float r = std::sqrt(u * u + v * v);
            // Alpha rises from 60 at the centre to nearly 200 at the edge and is 0 outside the
            // unit radius, leaving the corners clear.
            const uint8_t a = r < 1.0f ? static_cast<uint8_t>(60.0f + 140.0f * r) : 0;
            img.Set(dx0 + x, dy0 + y, 70, 70, 74, a);
        }
    return img;
}

// Lit windows over a darkened day texture: the night stage adds its colour and keeps its alpha
// share of the day colour.
Image NightTexture(int kind) {
    (void)kind;
    // The night texture is the same for every kind, which is why kind is unused.
    Image img(128, 128, 0x00000030u);  // rgb 0, alpha 48: the day colour at a fifth
    const int y0 = static_cast<int>(kWindowCell.v0 * 128) + 2, y1 = static_cast<int>(kWindowCell.v1 * 128) - 2;
    // The windows get alpha 0, so on them the night stage keeps none of the day colour and shows
    // the lit colour alone.
    for (int x = 2; x < 62; x += 5) img.Fill(x, y0, x + 3, y1, 255, 214, 120, 0);
    return img;
}

std::string Base(const char* file) {
    // Everything before the last dot. A name without a dot is returned whole.
    std::string s = file;
    return s.substr(0, s.rfind('.'));
}

// ---------------------------------------------------------------------------------------------
// Sounds: engine loops per family and the tyres' chirp.

enum class EngineSound { Piston, Turboprop, Fan };

std::vector<int16_t> EngineLoop(EngineSound kind, int cue, bool outside) {
    constexpr int kRate = 22050;
    // The rate is 22050 samples per second, so the one-second buffer holds 22050 samples.
    std::vector<int16_t> out(kRate);  // one second: whole-hertz tones loop without a seam
    // The seed mixes the cue, the outside variant and the kind, so each cue is different and the
    // same inputs always give the same samples. For a piston cue 3 outside the seed is 1000 + 21 +
    // 3 = 1024.
    GameSrand(static_cast<uint32_t>(1000 + cue * 7 + (outside ? 3 : 0) + static_cast<int>(kind) * 101));
    const double pi = std::numbers::pi;
    for (int i = 0; i < kRate; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0.0;
        // One noise draw per sample from the game's generator, reseeded above.
        const double noise = (GameRand() / 16383.5 - 1.0);
        switch (kind) {
        case EngineSound::Piston: {
            // Firing pulses at 40 to 110 Hz with their harmonics: a buzz.
            const double f = 40.0 + 10.0 * (cue % 8);
            // Six harmonics, each at 1/h of the fundamental's amplitude. Cue 3 gives 70 Hz.
            for (int h = 1; h <= 6; ++h) v += std::sin(2.0 * pi * f * h * t) / h;
            v = v * 0.45 + noise * 0.08;
            break;
        }
        case EngineSound::Turboprop: {
            // A turboprop cue mixes a fundamental of 70 to 126 Hz, its octave, and a whine from
            // 900 to 1060 Hz chosen by cue % 5.
            const double f = 70.0 + 8.0 * (cue % 8);
            v = 0.35 * std::sin(2.0 * pi * f * t) + 0.2 * std::sin(2.0 * pi * 2.0 * f * t) +
                0.15 * std::sin(2.0 * pi * (900.0 + 40.0 * (cue % 5)) * t) + noise * 0.15;
            break;
        }
        case EngineSound::Fan: {
            // A fan cue has a tone of 900 to 2250 Hz from cue % 10, with much more noise than the
            // other kinds.
            const double f = 900.0 + 150.0 * (cue % 10);
            v = 0.18 * std::sin(2.0 * pi * f * t) + 0.1 * std::sin(2.0 * pi * 2.0 * f * t) + noise * 0.35;
            break;
        }
        }
        // The mix is clamped to -1..1 and scaled by 20000, leaving headroom below the 16-bit limit
        // of 32767.
        out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 20000.0));
    }
    return out;
}

// 0.4 seconds, 8820 samples: a falling tone mixed with noise under a decaying envelope, from a
// fixed seed.
std::vector<int16_t> TyreChirp() {
    constexpr int kRate = 22050;
    const int n = kRate * 4 / 10;
    std::vector<int16_t> out(n);
    GameSrand(4242);
    const double pi = std::numbers::pi;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // exp(-9t) falls to about 0.03 by the end, so the chirp fades out rather than cutting off.
        const double env = std::exp(-t * 9.0);
        const double v = env * (0.5 * std::sin(2.0 * pi * (1900.0 - 500.0 * t) * t) + 0.4 * (GameRand() / 16383.5 - 1.0));
        out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 24000.0));
    }
    return out;
}

// Every cue loops. The cue numbers are written as given, so duplicate numbers in cues would give
// duplicate cues.
bool WriteBank(const Context& ctx, const std::string& name, EngineSound kind, const std::vector<int>& cues) {
    plat::audio::WaveBank bank;
    for (int c : cues) {
        plat::audio::WaveBankCue cue;
        cue.number = c;
        cue.loop = true;
        // Odd cue numbers get the outside variant of the loop, which changes only the seed.
        cue.samples = EngineLoop(kind, c, c % 2 == 1);
        bank.cues.push_back(std::move(cue));
    }
    std::vector<uint8_t> bytes;
    if (!plat::audio::BuildWaveBank(bank, bytes)) {
        std::fprintf(stderr, "worldgen: the sound bank %s could not be built\n", name.c_str());
        return false;
    }
    return WriteDataFile(ctx, name, bytes);
}

}  // namespace

// A family outside the six gives null.
const char* FamilyBankName(int family) {
    switch (family) {
    case FAMILY_BONANZA: return "Ab.wb";
    case FAMILY_SENECA: return "As.wb";
    case FAMILY_B747: return "Jb4.wb";
    case FAMILY_CESSNA172: return "Ac.wb";
    case FAMILY_YS11: return "Ay.wb";
    case FAMILY_B777: return "Jb7eg.wb";
    default: return nullptr;
    }
}

// Writes each kind's model and day livery, each family's part animations once, the night textures,
// GCOL.dds and the sound banks. It stops at the first write that fails and returns false.
bool WriteAircraft(const Context& ctx) {
    // Models and liveries, one per kind; the animations once per family.
    bool familyDone[6] = {};
    // A new builder per kind: the same family always yields the same frames, and only the livery
    // texture name differs.
    for (int kind = 0; kind < kPlaneKindCount; ++kind) {
        const PlaneKindInfo* info = GetPlaneKindInfo(kind);
        ModelBuilder b;
        BuildFamily(info->iFamily, b);
        // MirrorX comes before Finish, so the written model and the Parts used for the animations
        // are both mirrored.
        b.MirrorX();
        const std::string livery = Base(info->szModel) + ".dds";
        // The livery is texture 0, which Frame uses by default; GCOL.dds is texture 1, which the
        // wheel contacts use.
        const BsoSpec spec = b.Finish({livery, "GCOL.dds"});
        if (!WriteDataFile(ctx, info->szModel, modelwrite::BuildBso(spec))) return false;
        if (!WriteDataFile(ctx, livery, EncodeDds(DayTexture(kind)))) return false;
        // The first kind of each family writes that family's animations, which is valid because
        // every model of a family has the same frame order.
        if (familyDone[info->iFamily]) continue;
        familyDone[info->iFamily] = true;
        int count = 0;
        const char* const* list = GetPartAnimList(info->iFamily, &count);
        for (int i = 0; i < count; ++i) {
            const std::string entry = list[i];
            // The short name drops the first two and the last four characters of the entry, so an
            // entry must be at least six characters long.
            const std::string shortName = entry.substr(2, entry.size() - 2 - 4);
            int frame = -1;
            // The search keeps going to the end, so if two parts share an animation name the later
            // frame is used.
            for (size_t f = 0; f < b.m_parts.size(); ++f)
                if (b.m_parts[f].anim == shortName) frame = static_cast<int>(f);
            if (frame < 0) {
                std::fprintf(stderr, "worldgen: no part moves for the animation %s\n", entry.c_str());
                return false;
            }
            // The frame index is the position in m_parts, which matches the frame's position in
            // the written model.
            if (!WriteDataFile(ctx, entry, Animation(frame, b.m_parts[static_cast<size_t>(frame)], b.m_bMirrored))) return false;
        }
    }
    for (const char* night : g_NightTextures)
        if (!WriteDataFile(ctx, night, EncodeDds(NightTexture(0)))) return false;
    // A plain 8 by 8 image, using the same packed fill as the night texture: colour 0, alpha 255.
    Image gcol(8, 8, 0x000000FFu);
    if (!WriteDataFile(ctx, "GCOL.dds", EncodeDds(gcol))) return false;

    // Sound banks with the cues the families' records play.
    int rows = 0;
    const SoundRow* table = GetSoundRows(&rows);
    // Families 0 to 5 are walked by number, so each number must have a bank name in
    // FamilyBankName.
    for (int family = 0; family < 6; ++family) {
        std::vector<int> cues;
        for (int i = 0; i < rows; ++i)
            if (table[i].iFamily == family) cues.push_back(table[i].iCue);
        // Sorting and removing repeats leaves each cue once per bank, even when several sound rows
        // name the same cue.
        std::sort(cues.begin(), cues.end());
        cues.erase(std::unique(cues.begin(), cues.end()), cues.end());
        // The B747 and B777 get fan loops and the YS-11 turboprop loops; every other family gets
        // piston loops.
        const EngineSound kind = family == FAMILY_B747 || family == FAMILY_B777 ? EngineSound::Fan
                                 : family == FAMILY_YS11                        ? EngineSound::Turboprop
                                                                                : EngineSound::Piston;
        if (!WriteBank(ctx, FamilyBankName(family), kind, cues)) return false;
    }
    // Slot 1 of the B777 family is loaded but never played: one quiet cue.
    if (!WriteBank(ctx, "Jb7.wb", EngineSound::Fan, {0})) return false;
    // The touchdown bank has one cue, 0, which plays once and does not loop.
    plat::audio::WaveBank touch;
    plat::audio::WaveBankCue chirp;
    chirp.number = 0;
    chirp.loop = false;
    chirp.samples = TyreChirp();
    touch.cues.push_back(std::move(chirp));
    std::vector<uint8_t> bytes;
    if (!plat::audio::BuildWaveBank(touch, bytes)) return false;
    return WriteDataFile(ctx, "JSSMP.wb", bytes);
}

}  // namespace worldgen
