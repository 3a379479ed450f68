/*
 * Implements the font object declared with it, plus GDI-style font handles that only carry a
 * LogFont. Creation turns the description's face name into UTF-8, opens a FontFace through it and
 * pairs it with a GlyphAtlas. DrawText decodes bytes to code points and gets each glyph's image
 * from a per-font cache filled by FontFace::Render. It breaks the text into lines, then queues one
 * clipped Quad per visible glyph in m_pending, and Flush turns the queue into textured triangles
 * over the atlas texture. Begin saves every device state listed in the tables below and sets the
 * text ones; End flushes and restores them, and DrawText brackets itself with them when called
 * outside.
 */
#include "platform/d3dx/font.h"

#include <algorithm>
#include <cstring>

#include "platform/d3dx/font_face.h"
#include "platform/d3dx/font_layout.h"
#include "platform/d3dx/glyph_atlas.h"
#include "platform/d3dx/text_decode.h"
#include "platform/sys/debug_output.h"

namespace dx {

namespace {

// Pre-transformed vertex matching kFvf: screen position with rhw 1, diffuse colour, one texture
// coordinate pair; the field order must follow the FVF layout because Flush hands this array
// straight to DrawPrimitiveUP.
struct TLVertex {
    float x, y, z, rhw;
    gfx::COLOR color;
    float u, v;
};
constexpr gfx::DWORD kFvf = gfx::FVF_XYZRHW | gfx::FVF_DIFFUSE | gfx::FVF_TEX1;

// One state and the value text drawing needs; SaveAndSetStates reads each state into Saved at the
// same index before writing the value, and RestoreStates writes it back by that index.
struct StateValue {
    uint32_t state;
    gfx::DWORD value;
};
// Text is drawn blended over what is there, unlit, untested against depth, in the vertex
// colour times the glyph's coverage.
constexpr StateValue kRenderStates[] = {
    {gfx::RS_ALPHABLENDENABLE, 1}, {gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA}, {gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA},
    {gfx::RS_BLENDOP, gfx::BLENDOP_ADD}, {gfx::RS_ALPHATESTENABLE, 0}, {gfx::RS_FILLMODE, gfx::FILL_SOLID},
    {gfx::RS_CULLMODE, gfx::CULL_NONE}, {gfx::RS_ZENABLE, 0}, {gfx::RS_ZWRITEENABLE, 0}, {gfx::RS_STENCILENABLE, 0},
    {gfx::RS_FOGENABLE, 0}, {gfx::RS_LIGHTING, 0}, {gfx::RS_SPECULARENABLE, 0}, {gfx::RS_COLORWRITEENABLE, 0xF},
    {gfx::RS_CLIPPING, 1}, {gfx::RS_VERTEXBLEND, 0}, {gfx::RS_WRAP0, 0},
};
// Stage 0 multiplies the atlas coverage by the vertex colour in both colour and alpha, clamps
// addressing, and samples with point filtering because Flush maps texels to pixels one to one.
constexpr StateValue kStage0States[] = {
    {gfx::TSS_COLOROP, gfx::TOP_MODULATE}, {gfx::TSS_COLORARG1, gfx::TA_TEXTURE}, {gfx::TSS_COLORARG2, gfx::TA_DIFFUSE},
    {gfx::TSS_ALPHAOP, gfx::TOP_MODULATE}, {gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE}, {gfx::TSS_ALPHAARG2, gfx::TA_DIFFUSE},
    {gfx::TSS_TEXCOORDINDEX, 0}, {gfx::TSS_TEXTURETRANSFORMFLAGS, gfx::TTFF_DISABLE},
    {gfx::TSS_ADDRESSU, gfx::TADDRESS_CLAMP}, {gfx::TSS_ADDRESSV, gfx::TADDRESS_CLAMP},
    {gfx::TSS_MAGFILTER, gfx::TEXF_POINT}, {gfx::TSS_MINFILTER, gfx::TEXF_POINT}, {gfx::TSS_MIPFILTER, gfx::TEXF_NONE},
};
// Stage 1 is turned off so nothing the caller left there changes the result.
constexpr StateValue kStage1States[] = {{gfx::TSS_COLOROP, gfx::TOP_DISABLE}, {gfx::TSS_ALPHAOP, gfx::TOP_DISABLE}};

// These lengths size the arrays in Saved, so adding an entry to a table grows what is saved and
// restored with it.
constexpr size_t kRenderStateCount = sizeof(kRenderStates) / sizeof(kRenderStates[0]);
constexpr size_t kStage0Count = sizeof(kStage0States) / sizeof(kStage0States[0]);
constexpr size_t kStage1Count = sizeof(kStage1States) / sizeof(kStage1States[0]);

// Converts the description's face name to UTF-8 for fontconfig: decoded as Shift-JIS or UTF-8 like
// text, then encoded back as one to four bytes per code point. Example: U+30B4 is below 0x10000,
// so it becomes the three bytes 0xE3 0x82 0xB4.
std::string FaceNameUtf8(const LogFont& lf) {
    // strnlen stops at the array's end even when no zero byte is present.
    const size_t n = strnlen(lf.lfFaceName, LF_FACESIZE);
    const std::u32string cps =
        lf.lfCharSet == SHIFTJIS_CHARSET ? DecodeShiftJis(lf.lfFaceName, n) : DecodeUtf8(lf.lfFaceName, n);
    std::string out;
    for (char32_t c : cps) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

// ---- GDI font handles

HFONT CreateGdiFontIndirect(const LogFont* lf) {
    // A null description yields a null handle; otherwise the handle owns a copy, freed by
    // DeleteGdiFont.
    if (lf == nullptr) return nullptr;
    auto* f = new GdiFont;
    f->logFont = *lf;
    // The last byte is forced to zero so the copied face name always ends within the array.
    f->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    return f;
}

// Builds a LogFont from separate arguments; the narrow fields take the low byte of each uint32_t,
// and the face name keeps at most LF_FACESIZE - 1 bytes so the zero-initialised last byte stays a
// terminator.
HFONT CreateGdiFont(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight,
                    uint32_t italic, uint32_t underline, uint32_t strikeOut, uint32_t charSet, uint32_t outPrecision,
                    uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily, const char* faceName) {
    LogFont lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<uint8_t>(italic);
    lf.lfUnderline = static_cast<uint8_t>(underline);
    lf.lfStrikeOut = static_cast<uint8_t>(strikeOut);
    lf.lfCharSet = static_cast<uint8_t>(charSet);
    lf.lfOutPrecision = static_cast<uint8_t>(outPrecision);
    lf.lfClipPrecision = static_cast<uint8_t>(clipPrecision);
    lf.lfQuality = static_cast<uint8_t>(quality);
    lf.lfPitchAndFamily = static_cast<uint8_t>(pitchAndFamily);
    if (faceName != nullptr) {
        // A face name too long for the description is cut on a whole character.
        size_t n = strnlen(faceName, LF_FACESIZE - 1);
        // Shift-JIS walks from the start, taking two bytes for each lead byte (0x81-0x9F,
        // 0xE0-0xFC) and one otherwise, and stops before a character that would pass the limit.
        // Example: with 30 bytes consumed and a lead byte at index 30, the pair would reach 32 >
        // 31, so 30 bytes are kept.
        if (n == LF_FACESIZE - 1 && lf.lfCharSet == SHIFTJIS_CHARSET) {
            size_t whole = 0;
            while (whole < n) {
                const auto b = static_cast<unsigned char>(faceName[whole]);
                const size_t len = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1;
                if (whole + len > n) break;
                whole += len;
            }
            n = whole;
        } else if (n == LF_FACESIZE - 1) {
            while (n > 0 && (static_cast<unsigned char>(faceName[n]) & 0xC0) == 0x80) --n;
        }
        // For other character sets the byte just past the cut is checked, and while it is a UTF-8
        // continuation byte (10xxxxxx) the cut moves back, so a multi-byte character is never
        // split; a terminator there stops it at once. The bytes are copied without a zero, which
        // the LogFont's zero-initialised array supplies.
        std::memcpy(lf.lfFaceName, faceName, n);
    }
    return CreateGdiFontIndirect(&lf);
}

// Pairs with either creator; deleting a null handle does nothing.
void DeleteGdiFont(HFONT font) { delete font; }

// ---- the font object

struct Font::Glyph {
    // The image is rendered once by FontFace::Render; placed says a Place call succeeded for slot,
    // and PlaceGlyph also asks the atlas whether that slot is still valid.
    GlyphImage image;
    GlyphAtlas::Slot slot;
    bool placed = false;
};

// Device state captured by SaveAndSetStates, index for index with the state tables; RestoreStates
// releases the texture, program and stream pointers and resets them to null so the next Begin
// starts empty.
struct Font::Saved {
    gfx::DWORD renderStates[kRenderStateCount] = {};
    gfx::DWORD stage0[kStage0Count] = {};
    gfx::DWORD stage1[kStage1Count] = {};
    gfx::Texture* texture = nullptr;
    gfx::DWORD vertexShader = 0;
    gfx::DWORD pixelShader = 0;
    gfx::ShaderProgram* program = nullptr;
    gfx::VertexBuffer* stream0 = nullptr;
    uint32_t stride0 = 0;
};

// The font holds a reference on the device for its lifetime, dropped in the destructor; its own
// reference count starts at 1 for the creator.
Font::Font(gfx::Device* device, const LogFont& lf, std::unique_ptr<FontFace> face, std::unique_ptr<GlyphAtlas> atlas)
    : m_pDevice(device), m_logFont(lf), m_pFace(std::move(face)), m_pAtlas(std::move(atlas)), m_pSaved(std::make_unique<Saved>()) {
    m_pDevice->AddRef();
}

Font::~Font() {
    // A font destroyed between Begin and End still draws its queue and restores the device before
    // the atlas texture and device reference go.
    if (m_begun) End();
    m_pAtlas->ReleaseTexture();
    m_pDevice->Release();
}

// Deletes the font when the last reference goes; the count returned is what remains, 0 meaning the
// object is gone.
uint32_t Font::Release() {
    const uint32_t left = --m_refs;
    if (left == 0) delete this;
    return left;
}

// The caller receives its own reference and must Release it.
gfx::HRESULT Font::GetDevice(gfx::Device** device) {
    if (device == nullptr) return gfx::ERR_INVALIDCALL;
    m_pDevice->AddRef();
    *device = m_pDevice;
    return gfx::OK;
}

gfx::HRESULT Font::GetLogFont(LogFont* lf) const {
    if (lf == nullptr) return gfx::ERR_INVALIDCALL;
    *lf = m_logFont;
    return gfx::OK;
}

const std::string& Font::FaceFile() const { return m_pFace->File(); }
const std::string& Font::FaceFamily() const { return m_pFace->Family(); }
// Each line advances by ascent plus descent as computed by FontFace::Open, so this is the text's
// line pitch.
int32_t Font::LineHeight() const { return m_pFace->Ascent() + m_pFace->Descent(); }
int32_t Font::Ascent() const { return m_pFace->Ascent(); }

// Returns empty for null text or a count below -1; -1 means up to the zero byte. The character set
// given at creation picks the decoder.
std::u32string Font::Decode(const char* text, int32_t count) const {
    if (text == nullptr || count < -1) return {};
    const size_t n = count == -1 ? std::strlen(text) : static_cast<size_t>(count);
    return m_logFont.lfCharSet == SHIFTJIS_CHARSET ? DecodeShiftJis(text, n) : DecodeUtf8(text, n);
}

// The first request for a code point renders and stores it; later ones return the same object. The
// reference stays valid because map entries hold unique_ptrs, so rehashing never moves the Glyph.
Font::Glyph& Font::GetGlyph(char32_t c) {
    auto it = m_glyphs.find(c);
    if (it != m_glyphs.end()) return *it->second;
    auto g = std::make_unique<Glyph>();
    g->image = m_pFace->Render(c);
    Glyph& ref = *g;
    m_glyphs.emplace(c, std::move(g));
    return ref;
}

bool Font::PlaceGlyph(Glyph& g) {
    // Already placed and still valid in the atlas: nothing to upload.
    if (g.placed && m_pAtlas->Valid(g.slot)) return true;
    // Emptying the atlas voids the places of glyphs already queued: draw them first.
    if (!m_pAtlas->Fits(g.image.width, g.image.height)) Flush();
    // Coverage rows are width bytes apart, so the stride passed equals the width; on failure
    // placed stays false and DrawText skips the glyph.
    g.placed = m_pAtlas->Place(g.image.width, g.image.height, g.image.coverage.data(), g.image.width, &g.slot);
    return g.placed;
}

// For each table entry the current value is read before the new one is set, so Saved holds the
// caller's state; then the vertex format replaces any vertex shader, and the pixel shader and
// program are cleared so the fixed-function stages apply.
void Font::SaveAndSetStates() {
    Saved& s = *m_pSaved;
    for (size_t i = 0; i < kRenderStateCount; ++i) {
        const auto rs = static_cast<gfx::RenderState>(kRenderStates[i].state);
        m_pDevice->GetRenderState(rs, &s.renderStates[i]);
        m_pDevice->SetRenderState(rs, kRenderStates[i].value);
    }
    for (size_t i = 0; i < kStage0Count; ++i) {
        const auto t = static_cast<gfx::TextureStageState>(kStage0States[i].state);
        m_pDevice->GetTextureStageState(0, t, &s.stage0[i]);
        m_pDevice->SetTextureStageState(0, t, kStage0States[i].value);
    }
    for (size_t i = 0; i < kStage1Count; ++i) {
        const auto t = static_cast<gfx::TextureStageState>(kStage1States[i].state);
        m_pDevice->GetTextureStageState(1, t, &s.stage1[i]);
        m_pDevice->SetTextureStageState(1, t, kStage1States[i].value);
    }
    m_pDevice->GetTexture(0, &s.texture);
    m_pDevice->GetVertexShader(&s.vertexShader);
    m_pDevice->GetPixelShader(&s.pixelShader);
    m_pDevice->GetProgram(&s.program);
    m_pDevice->GetStreamSource(0, &s.stream0, &s.stride0);
    m_pDevice->SetVertexShader(kFvf);
    m_pDevice->SetPixelShader(0);
    m_pDevice->SetProgram(nullptr);
}

void Font::RestoreStates() {
    Saved& s = *m_pSaved;
    for (size_t i = 0; i < kRenderStateCount; ++i)
        m_pDevice->SetRenderState(static_cast<gfx::RenderState>(kRenderStates[i].state), s.renderStates[i]);
    for (size_t i = 0; i < kStage0Count; ++i)
        m_pDevice->SetTextureStageState(0, static_cast<gfx::TextureStageState>(kStage0States[i].state), s.stage0[i]);
    for (size_t i = 0; i < kStage1Count; ++i)
        m_pDevice->SetTextureStageState(1, static_cast<gfx::TextureStageState>(kStage1States[i].state), s.stage1[i]);
    m_pDevice->SetTexture(0, s.texture);
    m_pDevice->SetVertexShader(s.vertexShader);
    m_pDevice->SetPixelShader(s.pixelShader);
    m_pDevice->SetProgram(s.program);
    m_pDevice->SetStreamSource(0, s.stream0, s.stride0);
    // After the saved objects are set back, the references taken when they were read are dropped
    // and the pointers cleared so a later Begin does not release them twice.
    if (s.texture) s.texture->Release();
    if (s.program) s.program->Release();
    if (s.stream0) s.stream0->Release();
    s.texture = nullptr;
    s.program = nullptr;
    s.stream0 = nullptr;
}

// Nested Begin and Begin while lost are refused; m_begun gates End, DrawText's own bracketing and
// the destructor.
gfx::HRESULT Font::Begin() {
    if (m_begun || m_lost) return gfx::ERR_INVALIDCALL;
    SaveAndSetStates();
    m_begun = true;
    return gfx::OK;
}

gfx::HRESULT Font::End() {
    if (!m_begun) return gfx::ERR_INVALIDCALL;
    // Queued quads are drawn before the states are put back, since they need the text states.
    Flush();
    RestoreStates();
    m_begun = false;
    return gfx::OK;
}

// Ending first draws queued quads while the device still works; then the queue and atlas texture
// are dropped, and m_lost keeps Begin and DrawText refusing until OnResetDevice. Rendered glyph
// images stay cached.
gfx::HRESULT Font::OnLostDevice() {
    if (m_begun) End();
    m_pending.clear();
    m_pAtlas->ReleaseTexture();
    m_lost = true;
    return gfx::OK;
}

gfx::HRESULT Font::OnResetDevice() {
    m_lost = false;
    return gfx::OK;
}

// Turns every queued quad into two triangles over the atlas texture in one DrawPrimitiveUP call.
// If the atlas gives no texture, the queue is dropped and nothing is drawn.
void Font::Flush() {
    if (m_pending.empty()) return;
    gfx::Texture* tex = m_pAtlas->Texture(m_pDevice);
    if (tex == nullptr) {
        m_pending.clear();
        return;
    }
    // Texel positions become texture coordinates by dividing by the atlas size: tx 10 and a quad 8
    // pixels wide on a 256-wide atlas give u from 10/256 to 18/256.
    const float iw = 1.0f / static_cast<float>(m_pAtlas->Width());
    const float ih = 1.0f / static_cast<float>(m_pAtlas->Height());
    std::vector<TLVertex> v;
    v.reserve(m_pending.size() * 6);
    for (const Quad& q : m_pending) {
        // Direct3D samples a texel at its centre when the quad's edges sit half a pixel back.
        const float l = static_cast<float>(q.x0) - 0.5f, t = static_cast<float>(q.y0) - 0.5f;
        const float r = static_cast<float>(q.x1) - 0.5f, b = static_cast<float>(q.y1) - 0.5f;
        const float u0 = static_cast<float>(q.tx) * iw, v0 = static_cast<float>(q.ty) * ih;
        const float u1 = static_cast<float>(q.tx + (q.x1 - q.x0)) * iw, v1 = static_cast<float>(q.ty + (q.y1 - q.y0)) * ih;
        const TLVertex lt{l, t, 0.0f, 1.0f, q.color, u0, v0}, rt{r, t, 0.0f, 1.0f, q.color, u1, v0};
        const TLVertex rb{r, b, 0.0f, 1.0f, q.color, u1, v1}, lb{l, b, 0.0f, 1.0f, q.color, u0, v1};
        // Six vertices per quad, triangles lt-rt-rb and lt-rb-lb, which is why the primitive count
        // below is twice the quad count.
        v.insert(v.end(), {lt, rt, rb, lt, rb, lb});
    }
    // Binding here overrides the texture Begin saved; RestoreStates puts the caller's texture
    // back.
    m_pDevice->SetTexture(0, tex);
    m_pDevice->DrawPrimitiveUP(gfx::PT_TRIANGLELIST, static_cast<uint32_t>(m_pending.size() * 2), v.data(), sizeof(TLVertex));
    m_pending.clear();
}

// Works in two passes over the decoded text: every glyph's advance goes to BreakLines to split the
// text within the rectangle's width, then, unless only measuring, each glyph with pixels is
// positioned at the line's pen, clipped and queued. Empty text measures as an empty rectangle and
// returns 0.
int32_t Font::DrawText(const char* text, int32_t count, gfx::Rect* rect, gfx::DWORD format, gfx::COLOR color) {
    if (text == nullptr || rect == nullptr || count < -1 || m_lost) return 0;
    const std::u32string chars = Decode(text, count);
    if (chars.empty()) {
        if (format & DT_CALCRECT) {
            rect->right = rect->left;
            rect->bottom = rect->top;
        }
        return 0;
    }
    std::vector<int32_t> advances(chars.size());
    // This renders and caches every glyph, even ones later clipped, so the drawing pass only hits
    // the cache.
    for (size_t i = 0; i < chars.size(); ++i) advances[i] = GetGlyph(chars[i]).image.advance;
    const std::vector<TextLine> lines = BreakLines(chars, advances, format, rect->right - rect->left);
    const int32_t lineHeight = LineHeight();
    const int32_t textHeight = lineHeight * static_cast<int32_t>(lines.size());
    int32_t widest = 0;
    for (const TextLine& l : lines) widest = std::max(widest, l.width);
    // Measuring returns before Begin, so DT_CALCRECT touches no device state.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }

    // Vertical placement applies to a single line only, as in Windows.
    int32_t top = rect->top;
    // Example: rect top 0, bottom 100, line height 20 gives top 40 with DT_VCENTER and 80 with
    // DT_BOTTOM.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    const bool selfBegun = !m_begun;
    // Drawing outside Begin opens and closes the states here; if Begin fails nothing is drawn and
    // 0 is returned.
    if (selfBegun && gfx::Failed(Begin())) return 0;
    const bool clip = (format & DT_NOCLIP) == 0;
    int32_t y = top;
    for (const TextLine& line : lines) {
        int32_t x = rect->left;
        // Each line is aligned on its own width from BreakLines; a line wider than the rect starts
        // left of it when centred.
        if (format & DT_CENTER)
            x = rect->left + (rect->right - rect->left - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - line.width;
        // Glyph bitmaps hang from the baseline: the image's top is its height above it, so y0 =
        // baseline - top.
        const int32_t baseline = y + Ascent();
        for (size_t i = line.begin; i < line.end; ++i) {
            Glyph& g = GetGlyph(chars[i]);
            const GlyphImage& im = g.image;
            if (im.width > 0 && im.height > 0) {
                Quad q;
                q.x0 = x + im.left;
                q.y0 = baseline - im.top;
                q.x1 = q.x0 + static_cast<int32_t>(im.width);
                q.y1 = q.y0 + static_cast<int32_t>(im.height);
                // Clipping moves the quad's top-left inside the rect and records how far, so the
                // texture coordinates start the same distance into the glyph. Example: q.x0 5 with
                // rect left 8 gives sx 3, and the quad starts on the glyph's fourth texel column.
                int32_t sx = 0, sy = 0;   // texels cut from the glyph's left and top
                if (clip) {
                    if (q.x0 < rect->left) sx = rect->left - q.x0, q.x0 = rect->left;
                    if (q.y0 < rect->top) sy = rect->top - q.y0, q.y0 = rect->top;
                    q.x1 = std::min(q.x1, rect->right);
                    q.y1 = std::min(q.y1, rect->bottom);
                }
                // Fully clipped glyphs never reach the atlas; PlaceGlyph may itself flush earlier
                // quads to make room.
                if (q.x0 < q.x1 && q.y0 < q.y1 && PlaceGlyph(g)) {
                    q.tx = static_cast<int32_t>(g.slot.x) + sx;
                    q.ty = static_cast<int32_t>(g.slot.y) + sy;
                    q.color = color;
                    m_pending.push_back(q);
                }
            }
            // The pen advances for every character, including ones with no pixels such as spaces,
            // and clipped ones.
            x += im.advance;
        }
        y += lineHeight;
    }
    // Flushing here sends each DrawText's quads to the device even inside an outer Begin.
    Flush();
    if (selfBegun) End();
    // With vertical alignment the result is the text's bottom measured from rect's top: in the
    // example above, 40 + 20 - 0 = 60.
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return top + textHeight - rect->top;
    return textHeight;
}

// ---- creation

gfx::HRESULT CreateFontWithCache(gfx::Device* device, const LogFont* lf, uint32_t atlasWidth, uint32_t firstHeight,
                                 uint32_t maxHeight, Font** out) {
    // *out is cleared first so every failure leaves it null; the copied description gets a forced
    // terminator before its face name is read.
    if (out != nullptr) *out = nullptr;
    if (device == nullptr || lf == nullptr || out == nullptr) return gfx::ERR_INVALIDCALL;
    LogFont desc = *lf;
    desc.lfFaceName[LF_FACESIZE - 1] = '\0';
    FaceRequest request;
    request.family = FaceNameUtf8(desc);
    request.height = desc.lfHeight;
    request.weight = desc.lfWeight;
    // Only NONANTIALIASED_QUALITY selects monochrome glyphs; every other quality renders grey
    // coverage.
    request.antialiased = desc.lfQuality != NONANTIALIASED_QUALITY;
    std::string why;
    std::unique_ptr<FontFace> face = FontFace::Open(request, &why);
    // The reason from the face lookup goes to debug output and creation fails.
    if (!face) {
        plat::DebugOutput(("font: " + why + "\n").c_str());
        return gfx::ERR_FAIL;
    }
    GlyphAtlas::Limits limits;
    limits.width = atlasWidth;
    limits.firstHeight = firstHeight;
    limits.maxHeight = maxHeight;
    *out = new Font(device, desc, std::move(face), std::make_unique<GlyphAtlas>(limits));
    return gfx::OK;
}

gfx::HRESULT CreateFontIndirect(gfx::Device* device, const LogFont* lf, Font** out) {
    // A default-constructed Limits supplies the atlas's own default sizes.
    const GlyphAtlas::Limits limits;
    return CreateFontWithCache(device, lf, limits.width, limits.firstHeight, limits.maxHeight, out);
}

gfx::HRESULT CreateFont(gfx::Device* device, HFONT font, Font** out) {
    // A null handle clears *out and fails; otherwise the handle's description is used as it
    // stands.
    if (font == nullptr) {
        if (out != nullptr) *out = nullptr;
        return gfx::ERR_INVALIDCALL;
    }
    return CreateFontIndirect(device, &font->logFont, out);
}

}  // namespace dx
