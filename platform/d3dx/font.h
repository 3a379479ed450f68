// Text drawn on the device, shaped like the Direct3D extension library's font object: made from
// a GDI font description (height, weight, quality, face), it measures text into a rectangle and
// draws it in a colour, between Begin and End or on its own.
//
// Glyphs come from FreeType, the face from fontconfig: the game asks for its Japanese gothic by
// its Windows name, and gets the Japanese gothic this system has (see font_face.cpp). Rendered
// glyphs are kept in one texture (glyph_atlas.h) and drawn as pre-transformed quads with alpha
// blending; the device's states are saved in Begin and put back in End, so drawing text leaves
// the device as it was. It works on every device backend.
//
// Text is bytes, as the game's narrow strings are: Shift-JIS for a font made with the Shift-JIS
// character set, UTF-8 (this system's code page) for any other.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/device.h"

namespace dx {

// ---- the GDI font description
constexpr uint32_t LF_FACESIZE = 32;
struct LogFont {
    int32_t lfHeight = 0;        // > 0 cell height, < 0 character height (pixels), 0 default
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;        // FW_*
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;       // *_CHARSET
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;       // *_QUALITY
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};   // in the character set's encoding, zero-terminated
};
enum : int32_t { FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700 };
enum : uint8_t { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SHIFTJIS_CHARSET = 128 };
enum : uint8_t {
    DEFAULT_QUALITY = 0, DRAFT_QUALITY = 1, PROOF_QUALITY = 2, NONANTIALIASED_QUALITY = 3, ANTIALIASED_QUALITY = 4,
};
enum : uint8_t { DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2 };
enum : uint8_t { OUT_DEFAULT_PRECIS = 0, CLIP_DEFAULT_PRECIS = 0 };

// A GDI font handle: the description a font object is made from.
struct GdiFont {
    LogFont logFont;
};
using HFONT = GdiFont*;
HFONT CreateGdiFontIndirect(const LogFont* lf);
HFONT CreateGdiFont(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight,
                    uint32_t italic, uint32_t underline, uint32_t strikeOut, uint32_t charSet, uint32_t outPrecision,
                    uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily, const char* faceName);
void DeleteGdiFont(HFONT font);

// ---- DrawText format flags
enum : gfx::DWORD {
    DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_NOCLIP = 0x100, DT_CALCRECT = 0x400,
};

class FontFace;
class GlyphAtlas;
struct GlyphImage;

class Font {
public:
    uint32_t AddRef() { return ++m_refs; }
    uint32_t Release();
    gfx::HRESULT GetDevice(gfx::Device** device);   // adds a reference
    gfx::HRESULT GetLogFont(LogFont* lf) const;

    // Saves the device states text drawing changes and sets its own; End puts them back.
    // ERR_INVALIDCALL when already begun or after OnLostDevice.
    gfx::HRESULT Begin();
    // Draws count bytes of text (-1: up to its zero) into rect in colour. DT_CALCRECT draws
    // nothing and sets rect's right and bottom to the text's extent. Returns the height of the
    // text in pixels (from rect's top to the text's bottom with DT_VCENTER or DT_BOTTOM), 0 on
    // failure. Outside Begin and End it begins and ends by itself.
    int32_t DrawText(const char* text, int32_t count, gfx::Rect* rect, gfx::DWORD format, gfx::COLOR color);
    gfx::HRESULT End();
    // Before the device is reset: ends an open Begin and drops the glyph texture.
    gfx::HRESULT OnLostDevice();
    // After the reset: the font draws again (the texture is made anew on the next draw).
    gfx::HRESULT OnResetDevice();

    // ---- for tests and tools
    const std::string& FaceFile() const;
    const std::string& FaceFamily() const;
    int32_t LineHeight() const;
    int32_t Ascent() const;
    const GlyphAtlas& Atlas() const { return *m_pAtlas; }
    // Text as this font decodes it.
    std::u32string Decode(const char* text, int32_t count) const;

private:
    friend gfx::HRESULT CreateFontIndirect(gfx::Device*, const LogFont*, Font**);
    friend gfx::HRESULT CreateFontWithCache(gfx::Device*, const LogFont*, uint32_t, uint32_t, uint32_t, Font**);
    Font(gfx::Device* device, const LogFont& lf, std::unique_ptr<FontFace> face, std::unique_ptr<GlyphAtlas> atlas);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    struct Glyph;
    struct Quad {
        int32_t x0, y0, x1, y1;    // pixels covered, [x0, x1) x [y0, y1)
        int32_t tx, ty;            // atlas texel of (x0, y0)
        gfx::COLOR color;
    };
    Glyph& GetGlyph(char32_t c);
    bool PlaceGlyph(Glyph& g);
    void Flush();
    void SaveAndSetStates();
    void RestoreStates();

    uint32_t m_refs = 1;
    gfx::Device* m_pDevice;
    LogFont m_logFont;
    std::unique_ptr<FontFace> m_pFace;
    std::unique_ptr<GlyphAtlas> m_pAtlas;
    std::unordered_map<char32_t, std::unique_ptr<Glyph>> m_glyphs;
    std::vector<Quad> m_pending;
    bool m_begun = false;
    bool m_lost = false;

    // What Begin saved.
    struct Saved;
    std::unique_ptr<Saved> m_pSaved;
};

gfx::HRESULT CreateFontIndirect(gfx::Device* device, const LogFont* lf, Font** out);
gfx::HRESULT CreateFont(gfx::Device* device, HFONT font, Font** out);
// A font whose glyph texture is atlasWidth wide and grows from firstHeight to maxHeight texels
// (tests use a small one to see it grow and empty).
gfx::HRESULT CreateFontWithCache(gfx::Device* device, const LogFont* lf, uint32_t atlasWidth, uint32_t firstHeight,
                                 uint32_t maxHeight, Font** out);

}  // namespace dx
