// The briefing's book, one per lesson: "bookNN.BSO", its page animation ".\Media\DATA\bookNNA.SCN"
// and its two pictures, "BOOKNN01.DDS" (the ten pages) and "BOOKNN02.DDS" (the cover, in its
// top-left quarter). Lesson 2's cover shares "BOOK0202.DDS" with the briefing's button bar,
// which keeps that quarter free.
//
// The book lies open on the table along x: the spine on x = 0.13 (where the briefing's camera
// looks down), the right half from the spine to x = 0.28, the left half back to x = -0.02; the
// pages run along z from -0.12 to 0.08, facing up (+y). The cover is hinged on the spine: closed
// it lies on the right half, its inside down; opening turns it over onto the left half, where
// its inside is the first left page. Four leaves, also hinged on the spine, lie on the right
// page under it and turn over from right to left one at each page turn. The animation runs
// 1 s: 0..0.2 the cover opens, then each fifth of a second the next leaf turns, so page
// position p lies at 0.2 p and shows spread p: pages 2p - 2 (left) and 2p - 1 (right).
//
// The pages carry the lesson's briefing from briefing_script.txt: a title page, then each
// section of the briefing from a new page, its paragraphs flowing on over the pages that follow;
// pages left over are ruled for notes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/worldgen/art.h"
#include "tools/worldgen/briefing_text.h"
#include "tools/worldgen/image_write.h"
#include "tools/worldgen/model_parts.h"
#include "tools/worldgen/worldgen.h"

namespace worldgen {
namespace {

constexpr float kSpineX = 0.13f, kHalf = 0.15f, kNear = -0.12f, kFar = 0.08f;
// The hinge lies just above the closed cover: what turns over lands above what it covered.
constexpr float kHingeY = 0.007f;
constexpr int kLeaves = 4;
constexpr int kPages = 2 * kLeaves + 2;

// The pages picture: 1024 x 1024, four pages across and three down, each 256 x 341 texels
// (the page's own 3 : 4).
constexpr int kSheet = 1024, kPageW = 256, kPageH = 341;

struct Uv {
    float u0, u1;  // at the face's x0 and x1
    float v0, v1;  // at its far and near edges
};

// Page k's place in the pages picture, left edge first.
Uv PageUv(int k) {
    const float u = static_cast<float>((k % 4) * kPageW) / kSheet, v = static_cast<float>((k / 4) * kPageH) / kSheet;
    return {u, u + static_cast<float>(kPageW) / kSheet, v, v + static_cast<float>(kPageH) / kSheet};
}
// The same page seen from below after a turn over the spine: its left edge lies at the outer x.
Uv Mirrored(Uv uv) { return {uv.u1, uv.u0, uv.v0, uv.v1}; }

// One face of a flat rectangle from x0 to x1 at height y, facing up or down.
void Face(SurfaceSpec& s, float x0, float x1, float y, bool up, Uv uv) {
    const float ny = up ? 1.0f : -1.0f;
    const auto base = static_cast<uint16_t>(s.vertices.size());
    s.vertices.push_back({x0, y, kFar, 0, ny, 0, uv.u0, uv.v0});
    s.vertices.push_back({x1, y, kFar, 0, ny, 0, uv.u1, uv.v0});
    s.vertices.push_back({x1, y, kNear, 0, ny, 0, uv.u1, uv.v1});
    s.vertices.push_back({x0, y, kNear, 0, ny, 0, uv.u0, uv.v1});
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

// Leaf i's upper face on the right; each lies a little under the one before, so that turned over
// onto the left each lands a little above the one before.
float LeafTop(int i) { return 0.005f - 0.0004f * static_cast<float>(i); }

std::vector<uint8_t> BookModel(int lesson) {
    char cover[16], pages[16];
    std::snprintf(pages, sizeof pages, "BOOK%02d01.DDS", lesson);
    std::snprintf(cover, sizeof cover, "BOOK%02d02.DDS", lesson);
    BsoSpec spec;
    spec.textures = {pages, cover};

    // The table-side: the back cover under both halves, and the last right page on its block.
    FrameSpec root;
    root.name = "BOOK_ROOT";
    SurfaceSpec back = Surface("BACK", 1);
    Face(back, kSpineX - kHalf - 0.006f, kSpineX + kHalf + 0.006f, 0.0f, true, {0.005f, 0.01f, 0.0f, 0.01f});
    root.surfaces.push_back(back);
    SurfaceSpec right = Surface("PAGE_R", 0);
    Face(right, kSpineX, kSpineX + kHalf, 0.003f, true, PageUv(kPages - 1));
    root.surfaces.push_back(right);
    root.child = kLink | 1;
    spec.frames.push_back(root);

    // The leaves: a right page on the top of each, the next spread's left page underneath.
    for (int i = 0; i < kLeaves; ++i) {
        FrameSpec leaf = Hinged("LEAF" + std::to_string(i + 1));
        SurfaceSpec top = Surface("LEAF" + std::to_string(i + 1) + "_TOP", 0);
        Face(top, kSpineX, kSpineX + kHalf, LeafTop(i), true, PageUv(2 * i + 1));
        leaf.surfaces.push_back(top);
        SurfaceSpec under = Surface("LEAF" + std::to_string(i + 1) + "_UNDER", 0);
        Face(under, kSpineX, kSpineX + kHalf, LeafTop(i) - 0.0001f, false, Mirrored(PageUv(2 * i + 2)));
        leaf.surfaces.push_back(under);
        leaf.sibling = kLink | static_cast<uint32_t>(i + 2);
        spec.frames.push_back(leaf);
    }

    // The cover: the cover picture outside, the first left page inside.
    FrameSpec front = Hinged("COVER");
    SurfaceSpec outside = Surface("COVER_OUT", 1);
    Face(outside, kSpineX, kSpineX + kHalf + 0.006f, 0.006f, true, {0.0f, 0.5f, 0.0f, 0.5f});
    front.surfaces.push_back(outside);
    SurfaceSpec inside = Surface("COVER_IN", 0);
    Face(inside, kSpineX, kSpineX + kHalf, 0.0059f, false, Mirrored(PageUv(0)));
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
    // Each leaf lies on the right until its turn, is over the spine half-way through it and on
    // the left from its end on.
    for (int i = 0; i < kLeaves; ++i) {
        TrackSpec leaf;
        leaf.frame = 1 + i;
        const float t0 = 0.2f * static_cast<float>(i + 1);
        for (const KeySpec& k : {Turned(0.0f, 0.0f), Turned(t0, 0.0f), Turned(t0 + 0.1f, 0.5f * kPi), Turned(t0 + 0.199f, kPi),
                                 Turned(1.0f, kPi)})
            leaf.keys.push_back(k);
        scn.tracks.push_back(leaf);
    }
    TrackSpec cover;
    cover.frame = 1 + kLeaves;
    for (const KeySpec& k : {Turned(0.0f, 0.0f), Turned(0.1f, 0.5f * kPi), Turned(0.2f, kPi), Turned(1.0f, kPi)})
        cover.keys.push_back(k);
    scn.tracks.push_back(cover);
    return modelwrite::BuildScn(scn);
}

constexpr Rgba kPaper = {246, 240, 222, 255};
constexpr Rgba kInk = {36, 38, 50, 255};
constexpr Rgba kNavyInk = {30, 56, 110, 255};
constexpr Rgba kRule = {180, 190, 210, 255};
constexpr Rgba kFaint = {120, 124, 134, 255};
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

// Type sizes and the page's margins, in texels.
constexpr int kBodyPx = 14, kLineH = 19, kHeadPx = 17, kKeyPx = 12;
constexpr int kMarginX = 16, kTop = 14, kBottom = 26;
constexpr int kTextW = kPageW - 2 * kMarginX;
constexpr int kIndent = 16;    // bullets and numbers
constexpr int kKeyColumn = 78;  // key-tops, then what they do

void PageBase(Image& img, int k, bool number) {
    const int x0 = (k % 4) * kPageW, y0 = (k / 4) * kPageH;
    FillRect(img, x0, y0, kPageW, kPageH, kPaper);
    // The shade toward the spine: the right edge of a left page, the left edge of a right one.
    const bool left = k % 2 == 0;
    for (int i = 0; i < 10; ++i) {
        const int x = left ? x0 + kPageW - 1 - i : x0 + i;
        for (int y = y0; y < y0 + kPageH; ++y) Blend(img, x, y, {200, 190, 165, 255}, 110 - 11 * i);
    }
    if (number) TextIn(img, x0, y0 + kPageH - 22, kPageW, 16, "- " + std::to_string(k + 1) + " -", 11, kFaint);
}

void RuledNotes(Image& img, int k) {
    PageBase(img, k, true);
    const int x0 = (k % 4) * kPageW, y0 = (k / 4) * kPageH;
    Text(img, x0 + kMarginX, y0 + kTop, "メモ", kHeadPx, kNavyInk);
    for (int y = y0 + kTop + 34; y < y0 + kPageH - kBottom - 4; y += 22) FillRect(img, x0 + kMarginX, y, kTextW, 1, kRule);
}

// The title page: the book's name, the lesson, its title and the rows of facts.
void TitlePage(Image& img, int lesson, const Briefing* b) {
    PageBase(img, 0, false);
    const int x0 = 0, y0 = 0;
    TextIn(img, x0, y0 + 16, kPageW, 20, "訓練教本", 14, kNavyInk);
    TextIn(img, x0, y0 + 40, kPageW, 46, LessonName(lesson), 36, kInk);
    const std::string title = b != nullptr ? b->title : "欠番";
    std::vector<std::string> lines = WrapText(title, 20, kTextW, true);
    int y = y0 + 92;
    for (const std::string& l : lines) {
        TextIn(img, x0 + kMarginX, y, kTextW, 26, l, 20, kNavyInk);
        y += 26;
    }
    y += 8;
    FillRect(img, x0 + kMarginX, y, kTextW, 2, kNavyInk);
    y += 14;
    if (b == nullptr) {
        TextIn(img, x0 + kMarginX, y, kTextW, 22, "この課目の訓練はありません。", kBodyPx, kInk);
        return;
    }
    for (const BriefingLine& l : b->lines) {
        if (l.kind != BriefingLine::Kind::Info) continue;
        Text(img, x0 + kMarginX, y, l.a, 13, kFaint, 70);
        for (const std::string& v : WrapText(l.b, kBodyPx, kTextW - 76)) {
            Text(img, x0 + kMarginX + 76, y, v, kBodyPx, kInk, 0, false);
            y += kLineH;
        }
        y += 4;
    }
}

// Lays the briefing's sections over pages 1 to 9; false with why when they need more.
bool BodyPages(Image& img, const Briefing& b, std::string* why) {
    int page = 0;  // the title page
    int y = 0;
    int step = 0;
    const int bottom = kPageH - kBottom;
    auto x0 = [&]() { return (page % 4) * kPageW; };
    auto y0 = [&]() { return (page / 4) * kPageH; };
    auto newPage = [&]() {
        ++page;
        if (page >= kPages) return false;
        PageBase(img, page, true);
        y = kTop;
        return true;
    };
    auto overflow = [&]() {
        if (why != nullptr) *why = "the briefing of lesson " + std::to_string(b.lesson) + " needs more than " + std::to_string(kPages - 1) + " pages";
        return false;
    };
    std::string heading;
    // One line of text at the current row, on a new page (with the section's heading again)
    // when the page is full.
    auto room = [&](int h) {
        if (y + h <= bottom) return true;
        if (!newPage()) return false;
        Text(img, x0() + kMarginX, y0() + y, heading + "（つづき）", 13, kFaint);
        y += 22;
        return true;
    };
    for (const BriefingLine& l : b.lines) {
        switch (l.kind) {
        case BriefingLine::Kind::Info:
            break;
        case BriefingLine::Kind::Head:
            // A section begins a page, or goes on below the last one where the page has room
            // for its heading and a few lines.
            if (page > 0 && y > kTop && y + 40 + 5 * kLineH <= bottom) {
                y += 12;
            } else if (!newPage()) {
                return overflow();
            }
            heading = l.a;
            step = 0;
            Text(img, x0() + kMarginX, y0() + y, l.a, kHeadPx, kNavyInk, kTextW);
            y += kHeadPx + 8;
            FillRect(img, x0() + kMarginX, y0() + y, kTextW, 2, kNavyInk);
            y += 10;
            break;
        case BriefingLine::Kind::Text:
        case BriefingLine::Kind::Item:
        case BriefingLine::Kind::Step: {
            if (page == 0) return overflow();
            const bool plain = l.kind == BriefingLine::Kind::Text;
            const int indent = plain ? 0 : kIndent;
            std::string mark;
            if (l.kind == BriefingLine::Kind::Item) mark = "・";
            if (l.kind == BriefingLine::Kind::Step) mark = std::to_string(++step) + ".";
            const std::vector<std::string> lines = WrapText(l.a, kBodyPx, kTextW - indent);
            for (size_t i = 0; i < lines.size(); ++i) {
                if (!room(kLineH)) return overflow();
                if (i == 0 && !mark.empty()) Text(img, x0() + kMarginX, y0() + y, mark, kBodyPx, kNavyInk, indent);
                Text(img, x0() + kMarginX + indent, y0() + y, lines[i], kBodyPx, kInk, 0, false);
                y += kLineH;
            }
            y += 5;
            break;
        }
        case BriefingLine::Kind::Key: {
            if (page == 0) return overflow();
            const std::vector<std::string> lines = WrapText(l.b, kBodyPx, kTextW - kKeyColumn);
            const int h = std::max<int>(26, static_cast<int>(lines.size()) * kLineH + 4);
            if (!room(h)) return overflow();
            // The key-tops side by side, their names split at spaces.
            std::vector<std::string> keys;
            for (size_t s = 0, e; s < l.a.size(); s = e + 1) {
                e = l.a.find(' ', s);
                if (e == std::string::npos) e = l.a.size();
                if (e > s) keys.push_back(l.a.substr(s, e - s));
            }
            int kx = x0() + kMarginX;
            for (const std::string& k : keys) {
                const int w = std::min(KeyCapWidth(k, kKeyPx) + 2, kKeyColumn - 4);
                KeyCap(img, kx, y0() + y, w, 26, k, kKeyPx);
                kx += w;
            }
            int ty = y0() + y + 4;
            for (const std::string& t : lines) {
                Text(img, x0() + kMarginX + kKeyColumn, ty, t, kBodyPx, kInk, 0, false);
                ty += kLineH;
            }
            y += h + 4;
            break;
        }
        }
    }
    while (page + 1 < kPages) RuledNotes(img, ++page);
    return true;
}

}  // namespace

bool DrawBriefingPages(int lesson, const Briefing* b, Image& img, std::string* why) {
    img = Image(kSheet, kSheet, 0xF6F0DEFFu);
    TitlePage(img, lesson, b);
    if (b == nullptr) {
        for (int k = 1; k < kPages; ++k) RuledNotes(img, k);
        return true;
    }
    return BodyPages(img, *b, why);
}

bool WriteBriefingBooks(const Context& ctx) {
    if (Briefings() == nullptr) return false;
    const std::vector<uint8_t> anim = BookAnimation();
    for (int lesson = 1; lesson <= 25; ++lesson) {
        char model[16], scn[16], cover[16], pages[16];
        std::snprintf(model, sizeof model, "book%02d.BSO", lesson);
        std::snprintf(scn, sizeof scn, "book%02dA.SCN", lesson);
        std::snprintf(pages, sizeof pages, "BOOK%02d01.DDS", lesson);
        std::snprintf(cover, sizeof cover, "BOOK%02d02.DDS", lesson);
        Image pagesImg;
        std::string why;
        if (!DrawBriefingPages(lesson, FindBriefing(lesson), pagesImg, &why)) {
            std::fprintf(stderr, "worldgen: %s\n", why.c_str());
            return false;
        }
        if (!WriteDataFile(ctx, model, BookModel(lesson)) || !WriteDataFile(ctx, scn, anim) ||
            !WriteDataFile(ctx, pages, EncodeDdsDxt1(pagesImg)))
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
