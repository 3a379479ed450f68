/*
 * Finds a font file for a request through fontconfig, opens it with FreeType, and turns it into a
 * face of fixed pixel metrics whose Render gives 8-bit coverage bitmaps. Open resolves the file
 * via FindFile, gives the face its own FreeType library, derives ascent, descent and the em size
 * in pixels from the request's height, and sets that size once; every Render reuses it. Fontconfig
 * calls from FindFile and Folders are serialised by one process-wide mutex. The requested weight
 * decides both the fontconfig query and whether Render simulates bold.
 */
#include "platform/d3dx/font_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <mutex>

namespace dx {

namespace {

// Windows maps the game's gothic face to a Japanese gothic of our own: IPAGothic keeps its
// metrics (full-width glyphs one em wide, the cell one em tall), Noto Sans CJK JP reads well.
const char* const kGothicFallbacks[] = {"IPAGothic", "Noto Sans CJK JP"};
// What a height of 0 means: the Windows font mapper's own default is not documented; a
// readable cell.
constexpr int32_t kDefaultCellHeight = 16;
// From this weight on, a face without a bold design is thickened, as Windows does.
constexpr int32_t kBoldWeight = 600;
// Heights beyond any screen are held here, so that a wild description cannot overflow the metrics.
constexpr int32_t kMaxHeight = 4096;

// A function-local static, so the mutex exists before its first use from any caller.
std::mutex& FontconfigLock() {
    static std::mutex m;
    return m;
}

// Finds the file and face index for a request; false when fontconfig finds nothing.
bool FindFile(const FaceRequest& request, std::string* file, int* index, std::string* family) {
    // The requested family is added before the fallbacks, so fontconfig prefers it and then tries
    // them in list order; the Japanese language tag steers the match toward faces covering
    // Japanese.
    std::lock_guard<std::mutex> g(FontconfigLock());
    if (!FcInit()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return false;
    if (!request.family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family.c_str()));
    for (const char* f : kGothicFallbacks) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(f));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    if (request.weight >= kBoldWeight) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    // Configuration and default substitution complete the pattern before FcFontMatch ranks faces
    // against it.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return false;
    FcChar8* path = nullptr;
    // Strings fetched from the match point into it, so they are copied to the outputs before
    // FcPatternDestroy; a missing index means the file's first face.
    bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr;
    if (ok) {
        *file = reinterpret_cast<const char*>(path);
        int idx = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &idx) != FcResultMatch) idx = 0;
        *index = idx;
        FcChar8* fam = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch && fam != nullptr)
            *family = reinterpret_cast<const char*>(fam);
    }
    FcPatternDestroy(match);
    return ok;
}

}  // namespace

// Each face owns its own FreeType library; the face is freed before the library it came from.
struct FontFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Impl() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

FontFace::~FontFace() = default;

// On each failure why names the step and null is returned; the partly built FontFace is freed by
// its unique_ptr, and Impl's destructor frees whatever FreeType objects were made.
std::unique_ptr<FontFace> FontFace::Open(const FaceRequest& request, std::string* why) {
    std::string file, family;
    int index = 0;
    if (!FindFile(request, &file, &index, &family)) {
        if (why) *why = request.family.empty() ? "fontconfig found no face" : "fontconfig found no face for \"" + request.family + "\"";
        return nullptr;
    }
    std::unique_ptr<FontFace> f(new FontFace());
    f->m_pImpl = std::make_unique<Impl>();
    f->m_file = file;
    f->m_family = family;
    f->m_antialiased = request.antialiased;
    Impl& im = *f->m_pImpl;
    if (FT_Init_FreeType(&im.library) != 0) {
        im.library = nullptr;
        if (why) *why = "FreeType could not start";
        return nullptr;
    }
    if (FT_New_Face(im.library, file.c_str(), index, &im.face) != 0) {
        im.face = nullptr;
        if (why) *why = "FreeType could not open " + file;
        return nullptr;
    }
    FT_Face face = im.face;
    // Only outline faces are accepted, and units_per_EM must be nonzero since it divides below.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        if (why) *why = file + " is not a scalable face";
        return nullptr;
    }
    // Windows measures a cell with the OS/2 table's ascent and descent, and thickens a face
    // whose own weight is lighter than the one asked for.
    double up = face->ascender, down = -static_cast<double>(face->descender);
    bool faceIsBold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    // Nonzero OS/2 win ascent and descent replace the face's own; a weight class of 600 or more
    // counts the face as bold already.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 != nullptr) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            up = os2->usWinAscent;
            down = os2->usWinDescent;
        }
        faceIsBold = faceIsBold || os2->usWeightClass >= kBoldWeight;
    }
    f->m_emboldened = request.weight >= kBoldWeight && !faceIsBold;
    // If ascent plus descent are not positive, the em alone serves as ascent so the divisions
    // below stay defined.
    if (up + down <= 0) {
        up = face->units_per_EM;
        down = 0;
    }
    const double em = face->units_per_EM;
    // Positive heights are cells: the em is scaled so ascent plus descent fill it, with descent
    // taking the rounding remainder; negative heights give the em itself. Example with ascent
    // 1100, descent 300, em 1000: 16 gives an em of 11.43 px, ascent 13, descent 3; -16 gives 16
    // px, ascent 18, descent 5.
    int32_t height = request.height == 0 ? kDefaultCellHeight : std::clamp(request.height, -kMaxHeight, kMaxHeight);
    double emPixels;
    if (height > 0) {
        emPixels = height * em / (up + down);
        f->m_ascent = static_cast<int32_t>(std::lround(height * up / (up + down)));
        f->m_descent = height - f->m_ascent;
    } else {
        emPixels = -static_cast<double>(height);
        f->m_ascent = static_cast<int32_t>(std::lround(emPixels * up / em));
        f->m_descent = static_cast<int32_t>(std::lround(emPixels * down / em));
    }
    // FreeType sizes are 26.6 fixed point, and at 72 dpi points equal pixels: 11.43 px becomes
    // 731; the floor of 64 is one pixel.
    const FT_F26Dot6 size = std::max<FT_F26Dot6>(64, static_cast<FT_F26Dot6>(std::lround(emPixels * 64.0)));
    if (FT_Set_Char_Size(face, 0, size, 72, 72) != 0) {
        if (why) *why = "FreeType could not size " + file;
        return nullptr;
    }
    return f;
}

// Lists fontconfig's font folders under the same lock; empty if fontconfig cannot start.
std::vector<std::string> FontFace::Folders() {
    std::vector<std::string> folders;
    std::lock_guard<std::mutex> g(FontconfigLock());
    if (!FcInit()) return folders;
    FcStrList* list = FcConfigGetFontDirs(nullptr);
    if (list == nullptr) return folders;
    while (FcChar8* dir = FcStrListNext(list)) folders.emplace_back(reinterpret_cast<const char*>(dir));
    FcStrListDone(list);
    return folders;
}

// Index 0 is FreeType's missing glyph, so a nonzero index means the face maps the character.
bool FontFace::HasGlyph(char32_t c) const { return FT_Get_Char_Index(m_pImpl->face, c) != 0; }

GlyphImage FontFace::Render(char32_t c) const {
    GlyphImage g;
    // Control characters below space and DEL get the default image, which DrawText treats as
    // having no pixels.
    if (c < 0x20 || c == 0x7F) return g;
    FT_Face face = m_pImpl->face;
    // A character the face lacks gets index 0 and renders as the face's missing-glyph shape.
    const FT_UInt index = FT_Get_Char_Index(face, c);
    // Antialiased faces skip embedded bitmaps and render grey; otherwise glyphs are loaded and
    // rendered for one-bit output.
    const FT_Int32 flags = m_antialiased ? (FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) : FT_LOAD_TARGET_MONO;
    if (FT_Load_Glyph(face, index, flags) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    if (FT_Render_Glyph(slot, m_antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    // The advance is 26.6 fixed point; adding 32 before shifting rounds to the nearest pixel, so
    // 600 becomes 9.
    g.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = bm.width;
    g.height = bm.rows;
    g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
    for (uint32_t y = 0; y < g.height; ++y) {
        // pitch may be negative for bottom-up bitmaps, hence the signed offset.
        const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (uint32_t x = 0; x < g.width; ++x) {
            uint8_t v;
            // Mono rows pack eight pixels per byte, highest bit first; set bits become full
            // coverage 255.
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else
                v = row[x];
            g.coverage[static_cast<size_t>(y) * g.width + x] = v;
        }
    }
    if (m_emboldened) {
        // Windows' simulated bold: the glyph struck again one pixel to the right, one pixel wider.
        GlyphImage b = g;
        b.width = g.width + 1;
        b.advance = g.advance + 1;
        b.coverage.assign(static_cast<size_t>(b.width) * b.height, 0);
        for (uint32_t y = 0; y < g.height; ++y)
            for (uint32_t x = 0; x < b.width; ++x) {
                const uint8_t here = x < g.width ? g.coverage[static_cast<size_t>(y) * g.width + x] : 0;
                const uint8_t left = x > 0 ? g.coverage[static_cast<size_t>(y) * g.width + x - 1] : 0;
                b.coverage[static_cast<size_t>(y) * b.width + x] = std::max(here, left);
            }
        // A glyph with no columns stays empty rather than gaining a blank one, so DrawText still
        // skips it.
        if (g.width == 0) b.width = 0, b.coverage.clear();
        return b;
    }
    return g;
}

}  // namespace dx
