#include "tools/worldgen/art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "platform/d3dx/font_face.h"
#include "platform/d3dx/text_decode.h"

namespace worldgen {

void Blend(Image& img, int x, int y, Rgba c, int coverage) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height || coverage <= 0) return;
    uint8_t* p = img.At(x, y);
    const int a = c.a * std::min(coverage, 255) / 255;
    const int outA = a + p[3] * (255 - a) / 255;
    if (outA == 0) return;
    const uint8_t src[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((src[k] * a + p[k] * p[3] * (255 - a) / 255) / outA);
    p[3] = static_cast<uint8_t>(outA);
}

void FillRect(Image& img, int x, int y, int w, int h, Rgba c) { img.Fill(x, y, x + w, y + h, c.r, c.g, c.b, c.a); }

const AirfieldName kAirfieldNames[5] = {
    {"SHC", "白浜"}, {"MIC", "岬"}, {"TRC", "鳥島"}, {"ISC", "石浦"}, {"HTC", "浜館"},
};

std::string AirfieldFullName(int airfield) { return std::string(kAirfieldNames[airfield].name) + "飛行場"; }

void Underlay(Image& img, int x, int y, int w, int h, Rgba under) {
    const uint8_t u[3] = {under.r, under.g, under.b};
    for (int j = std::max(y, 0); j < std::min(y + h, img.height); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, img.width); ++i) {
            uint8_t* p = img.At(i, j);
            for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((p[k] * p[3] + u[k] * (255 - p[3]) + 127) / 255);
        }
}

void Outline(Image& img, int x, int y, int w, int h, int t, Rgba c) {
    FillRect(img, x, y, w, t, c);
    FillRect(img, x, y + h - t, w, t, c);
    FillRect(img, x, y, t, h, c);
    FillRect(img, x + w - t, y, t, h, c);
}

void Disc(Image& img, double cx, double cy, double r, Rgba c) {
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            const double edge = r - std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (edge > 0) Blend(img, x, y, c, static_cast<int>(std::min(1.0, edge) * 255));
        }
}

void Line(Image& img, double x0, double y0, double x1, double y1, double width, Rgba c) {
    const double len = std::hypot(x1 - x0, y1 - y0);
    const int n = std::max(1, static_cast<int>(len * 2));
    for (int i = 0; i <= n; ++i) Disc(img, x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n, width / 2, c);
}

void Ellipse(Image& img, double cx, double cy, double rx, double ry, Rgba c) {
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            const double d = std::hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry);
            const double edge = (1.0 - d) * std::min(rx, ry);
            if (edge > 0) Blend(img, x, y, c, static_cast<int>(std::min(1.0, edge) * 255));
        }
}

void Plate(Image& img, int x, int y, int w, int h, Rgba fill, Rgba rim) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int dx = std::min(i, w - 1 - i), dy = std::min(j, h - 1 - j);
            if (dx + dy < 3) continue;  // cut corners
            const bool edge = dx == 0 || dy == 0 || dx + dy == 3;
            Blend(img, x + i, y + j, edge ? rim : fill, 255);
        }
}

const dx::FontFace* TextFace(int px) {
    static std::map<int, std::unique_ptr<dx::FontFace>> faces;
    static bool warned = false;
    auto it = faces.find(px);
    if (it != faces.end()) return it->second.get();
    dx::FaceRequest req;
    req.height = -px;
    req.weight = 700;
    std::string why;
    std::unique_ptr<dx::FontFace> face = dx::FontFace::Open(req, &why);
    if (face == nullptr && !warned) {
        std::fprintf(stderr, "worldgen: no Japanese face (%s); the pictures are drawn without their text\n", why.c_str());
        warned = true;
    }
    return (faces[px] = std::move(face)).get();
}

std::u32string DecodeText(const std::string& text) { return dx::DecodeUtf8(text.data(), text.size()); }

int TextWidth(const std::string& text, int px) {
    const dx::FontFace* face = TextFace(px);
    if (face == nullptr) return 0;
    int w = 0;
    for (char32_t c : DecodeText(text)) w += face->Render(c).advance;
    return w;
}

void Text(Image& img, int x, int y, const std::string& text, int px, Rgba colour, int maxW) {
    const dx::FontFace* face = TextFace(px);
    if (face == nullptr) return;
    const int width = TextWidth(text, px);
    const double squeeze = (maxW > 0 && width > maxW) ? static_cast<double>(maxW) / width : 1.0;
    double pen = 0.0;
    const int baseline = y + face->Ascent();
    for (char32_t c : DecodeText(text)) {
        const dx::GlyphImage g = face->Render(c);
        for (uint32_t gy = 0; gy < g.height; ++gy)
            for (uint32_t gx = 0; gx < g.width; ++gx) {
                const int cov = g.coverage[gy * g.width + gx];
                const int px0 = x + static_cast<int>(std::lround((pen + g.left + gx) * squeeze));
                Blend(img, px0, baseline - g.top + static_cast<int>(gy), colour, cov);
            }
        pen += g.advance;
    }
}

void TextIn(Image& img, int x, int y, int w, int h, const std::string& text, int px, Rgba colour, bool left) {
    const dx::FontFace* face = TextFace(px);
    const int th = face != nullptr ? face->Ascent() + face->Descent() : px;
    const int tw = std::min(TextWidth(text, px), w);
    Text(img, left ? x : x + (w - tw) / 2, y + (h - th) / 2, text, px, colour, w);
}

}  // namespace worldgen
