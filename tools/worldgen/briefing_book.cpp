// The briefing's book, one per lesson: "bookNN.BSO", its page animation ".\Media\DATA\bookNNA.SCN"
// and its two pictures, "BOOKNN01.DDS" (the pages: the left page in the left half, the right
// page in the right half) and "BOOKNN02.DDS" (the cover, in its top-left quarter). Lesson 2's
// cover shares "BOOK0202.DDS" with the briefing's button bar, which keeps that quarter free.
//
// The book lies open on the table along x: the spine on x = 0.13 (where the briefing's camera
// looks down), the right half from the spine to x = 0.28, the left half back to x = -0.02; the
// pages run along z from -0.12 to 0.08, facing up (+y). The cover is hinged on the spine: closed
// it lies on the right half, its inside down; opening turns it over onto the left half, where
// its inside is the left page. One leaf, also hinged on the spine, turns over from right to left
// at each page turn. The animation runs 1 s: 0..0.2 the cover opens, then each fifth of a second
// the leaf turns once, so page position p lies at 0.2 p.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/worldgen/art.h"
#include "tools/worldgen/image_write.h"
#include "tools/worldgen/model_parts.h"
#include "tools/worldgen/worldgen.h"

namespace worldgen {
namespace {

constexpr float kSpineX = 0.13f, kHalf = 0.15f, kNear = -0.12f, kFar = 0.08f;
// The hinge lies just above the closed cover: what turns over lands above what it covered.
constexpr float kHingeY = 0.007f;

// One face of a flat rectangle from x0 to x1 at height y, facing up or down; u runs with x
// from u0 to u1 over the picture, v with z from the far edge (0) to the near one (vEnd).
void Face(SurfaceSpec& s, float x0, float x1, float y, bool up, float u0, float u1, float vEnd = 1.0f) {
    const float ny = up ? 1.0f : -1.0f;
    const auto base = static_cast<uint16_t>(s.vertices.size());
    s.vertices.push_back({x0, y, kFar, 0, ny, 0, u0, 0});
    s.vertices.push_back({x1, y, kFar, 0, ny, 0, u1, 0});
    s.vertices.push_back({x1, y, kNear, 0, ny, 0, u1, vEnd});
    s.vertices.push_back({x0, y, kNear, 0, ny, 0, u0, vEnd});
    // Both windings: the face shows whichever way the camera and the turn leave it.
    const uint16_t quad[12] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    for (uint16_t i : quad) s.indices.push_back(static_cast<uint16_t>(base + i));
}

SurfaceSpec Surface(const std::string& name, int texture) {
    SurfaceSpec s;
    s.name = name;
    s.texture = texture;
    s.flags = kMipMapped;
    return s;
}

FrameSpec Hinged(const std::string& name) {
    FrameSpec f;
    f.name = name;
    f.parent = kLink | 0;
    f.pivot[0] = f.position[0] = kSpineX;
    f.pivot[1] = f.position[1] = kHingeY;
    return f;
}

std::vector<uint8_t> BookModel(int lesson) {
    char cover[16], pages[16];
    std::snprintf(pages, sizeof pages, "BOOK%02d01.DDS", lesson);
    std::snprintf(cover, sizeof cover, "BOOK%02d02.DDS", lesson);
    BsoSpec spec;
    spec.textures = {pages, cover};

    // The table-side: the back cover under both halves, and the right page on its block.
    FrameSpec root;
    root.name = "BOOK_ROOT";
    SurfaceSpec back = Surface("BACK", 1);
    Face(back, kSpineX - kHalf - 0.006f, kSpineX + kHalf + 0.006f, 0.0f, true, 0.005f, 0.01f, 0.01f);
    root.surfaces.push_back(back);
    SurfaceSpec right = Surface("PAGE_R", 0);
    Face(right, kSpineX, kSpineX + kHalf, 0.003f, true, 0.5f, 1.0f);
    root.surfaces.push_back(right);
    root.child = kLink | 1;
    spec.frames.push_back(root);

    // The leaf: a right page on its top, the next left page on its underside.
    FrameSpec leaf = Hinged("LEAF");
    SurfaceSpec leafTop = Surface("LEAF_TOP", 0);
    Face(leafTop, kSpineX, kSpineX + kHalf, 0.004f, true, 0.5f, 1.0f);
    leaf.surfaces.push_back(leafTop);
    SurfaceSpec leafUnder = Surface("LEAF_UNDER", 0);
    Face(leafUnder, kSpineX, kSpineX + kHalf, 0.0039f, false, 0.5f, 0.0f);
    leaf.surfaces.push_back(leafUnder);
    leaf.sibling = kLink | 2;
    spec.frames.push_back(leaf);

    // The cover: the cover picture outside, the left page inside.
    FrameSpec front = Hinged("COVER");
    SurfaceSpec outside = Surface("COVER_OUT", 1);
    Face(outside, kSpineX, kSpineX + kHalf + 0.006f, 0.006f, true, 0.0f, 0.5f, 0.5f);
    front.surfaces.push_back(outside);
    SurfaceSpec inside = Surface("COVER_IN", 0);
    Face(inside, kSpineX, kSpineX + kHalf, 0.0059f, false, 0.5f, 0.0f);
    front.surfaces.push_back(inside);
    spec.frames.push_back(front);
    return modelwrite::BuildBso(spec);
}

KeySpec Turned(float time, float angle) {
    KeySpec k{};
    k.position[0] = kSpineX;
    k.position[1] = kHingeY;
    // About the spine (z), over the top of the book.
    k.quaternion[2] = std::sin(angle * 0.5f);
    k.quaternion[3] = std::cos(angle * 0.5f);
    k.time = time;
    return k;
}

std::vector<uint8_t> BookAnimation() {
    ScnSpec scn;
    scn.seconds = 1.0f;
    TrackSpec cover;
    cover.frame = 2;
    for (const KeySpec& k : {Turned(0.0f, 0.0f), Turned(0.1f, 0.5f * kPi), Turned(0.2f, kPi), Turned(1.0f, kPi)})
        cover.keys.push_back(k);
    // The leaf lies on the right until a turn begins, is over the spine half-way through it and
    // on the left at its end; the next turn starts with the next leaf on the right again.
    TrackSpec leaf;
    leaf.frame = 1;
    leaf.keys.push_back(Turned(0.0f, 0.0f));
    for (int p = 1; p < 5; ++p) {
        const float t0 = 0.2f * static_cast<float>(p);
        leaf.keys.push_back(Turned(t0, 0.0f));
        leaf.keys.push_back(Turned(t0 + 0.1f, 0.5f * kPi));
        leaf.keys.push_back(Turned(t0 + 0.199f, kPi));
    }
    leaf.keys.push_back(Turned(1.0f, kPi));
    scn.tracks = {leaf, cover};
    return modelwrite::BuildScn(scn);
}

constexpr Rgba kPaper = {246, 240, 222, 255};
constexpr Rgba kInk = {40, 44, 60, 255};
constexpr Rgba kRule = {180, 190, 210, 255};
constexpr Rgba kCloth = {30, 62, 112, 255};
constexpr Rgba kGold = {232, 196, 96, 255};

std::string LessonName(int lesson) { return "第" + std::to_string(lesson) + "課"; }

}  // namespace

void PaintBookCover(Image& img, int lesson) {
    FillRect(img, 0, 0, 256, 256, kCloth);
    Outline(img, 14, 14, 228, 228, 3, kGold);
    TextIn(img, 20, 60, 216, 40, "訓練教本", 30, kGold);
    TextIn(img, 20, 130, 216, 50, LessonName(lesson), 40, kGold);
}

namespace {

// A page: a heading, ruled lines of "text", and a runway sketch.
void Page(Image& img, int x0, const std::string& heading, int seed) {
    FillRect(img, x0, 0, 256, 256, kPaper);
    TextIn(img, x0 + 16, 12, 224, 30, heading, 22, kInk);
    FillRect(img, x0 + 16, 44, 224, 2, kInk);
    for (int i = 0; i < 6; ++i) {
        const int w = 120 + (seed * 37 + i * 53) % 100;
        FillRect(img, x0 + 20, 60 + 14 * i, w, 5, kRule);
    }
    // The runway, its centre line and the taxiway to it.
    FillRect(img, x0 + 40, 160, 176, 24, {120, 124, 130, 255});
    for (int k = 0; k < 8; ++k) FillRect(img, x0 + 48 + 22 * k, 171, 12, 2, {250, 250, 250, 255});
    FillRect(img, x0 + 70 + (seed % 3) * 40, 184, 10, 46, {150, 154, 160, 255});
    Line(img, x0 + 75 + (seed % 3) * 40, 226, x0 + 75 + (seed % 3) * 40, 190, 2.0, {220, 60, 40, 255});
}

std::vector<uint8_t> EncodePages(int lesson);

Image PagesPicture(int lesson) {
    Image img(512, 256, 0xFF000000u);
    Page(img, 0, LessonName(lesson), lesson);
    Page(img, 256, "要点", lesson + 1);
    // The gutter's shade.
    FillRect(img, 250, 0, 12, 256, {220, 212, 190, 255});
    return img;
}

std::vector<uint8_t> EncodePages(int lesson) { return EncodeDds(PagesPicture(lesson)); }

}  // namespace

bool WriteBriefingBooks(const Context& ctx) {
    const std::vector<uint8_t> anim = BookAnimation();
    for (int lesson = 1; lesson <= 25; ++lesson) {
        char model[16], scn[16], cover[16], pages[16];
        std::snprintf(model, sizeof model, "book%02d.BSO", lesson);
        std::snprintf(scn, sizeof scn, "book%02dA.SCN", lesson);
        std::snprintf(pages, sizeof pages, "BOOK%02d01.DDS", lesson);
        std::snprintf(cover, sizeof cover, "BOOK%02d02.DDS", lesson);
        if (!WriteDataFile(ctx, model, BookModel(lesson)) || !WriteDataFile(ctx, scn, anim) ||
            !WriteDataFile(ctx, pages, EncodePages(lesson)))
            return false;
        // Lesson 2's cover is painted with the button bar (career art).
        if (lesson == 2) continue;
        Image coverImg(512, 512, 0u);
        PaintBookCover(coverImg, lesson);
        if (!WriteDataFile(ctx, cover, EncodeDds(coverImg))) return false;
    }
    return true;
}

}  // namespace worldgen
