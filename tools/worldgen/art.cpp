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

namespace {

std::map<std::pair<int, bool>, std::unique_ptr<dx::FontFace>> g_faces;
std::string g_faceWhy;  // why the last face asked for could not be opened

}  // namespace

const dx::FontFace* TextFace(int px, bool bold) {
    auto it = g_faces.find({px, bold});
    if (it != g_faces.end()) return it->second.get();
    dx::FaceRequest req;
    req.height = -px;
    req.weight = bold ? 700 : 400;
    std::unique_ptr<dx::FontFace> face = dx::FontFace::Open(req, &g_faceWhy);
    return (g_faces[{px, bold}] = std::move(face)).get();
}

bool HaveJapaneseFace(std::string* why) {
    // Kana and kanji the screens set: fontconfig offers a Latin face where no Japanese one is
    // installed, and it has none of them.
    const std::u32string_view kJapanese = U"あア訓練飛行場";
    for (bool bold : {false, true}) {
        const dx::FontFace* face = TextFace(16, bold);
        if (face == nullptr) {
            *why = g_faceWhy;
            return false;
        }
        for (char32_t c : kJapanese)
            if (!face->HasGlyph(c)) {
                *why = face->File() + " (" + face->Family() + ") has no Japanese characters";
                return false;
            }
    }
    return true;
}

std::vector<std::string> FaceFilesUsed() {
    std::vector<std::string> files;
    for (const auto& [key, face] : g_faces)
        if (face != nullptr && std::find(files.begin(), files.end(), face->File()) == files.end())
            files.push_back(face->File());
    return files;
}

namespace {

// Every glyph of every face is rendered once: the pictures set the same few hundred characters
// thousands of times.
const dx::GlyphImage& Glyph(const dx::FontFace* face, char32_t c) {
    static std::map<std::pair<const dx::FontFace*, char32_t>, dx::GlyphImage> glyphs;
    auto it = glyphs.find({face, c});
    if (it == glyphs.end()) it = glyphs.emplace(std::make_pair(face, c), face->Render(c)).first;
    return it->second;
}

}  // namespace

std::u32string DecodeText(const std::string& text) { return dx::DecodeUtf8(text.data(), text.size()); }

int TextWidth(const std::string& text, int px, bool bold) {
    const dx::FontFace* face = TextFace(px, bold);
    if (face == nullptr) return 0;
    int w = 0;
    for (char32_t c : DecodeText(text)) w += Glyph(face, c).advance;
    return w;
}

void Text(Image& img, int x, int y, const std::string& text, int px, Rgba colour, int maxW, bool bold) {
    const dx::FontFace* face = TextFace(px, bold);
    if (face == nullptr) return;
    const int width = TextWidth(text, px, bold);
    const double squeeze = (maxW > 0 && width > maxW) ? static_cast<double>(maxW) / width : 1.0;
    double pen = 0.0;
    const int baseline = y + face->Ascent();
    for (char32_t c : DecodeText(text)) {
        const dx::GlyphImage& g = Glyph(face, c);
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

namespace {

// Marks that may not begin a line and marks that may not end one. Of the first, punctuation
// and closing brackets may hang past the line's end, one mark at most; the others
// (small kana, the long-vowel mark, ...) take the character before them down to the next line.
const std::u32string kNoLineStart = U"、。，．・：；？！ー」』）］｝〕〉》】ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々…‥,.:;!?)]%";
const std::u32string kHanging = U"、。，．・：；？！」』）］｝〕〉》】,.:;!?)]";
const std::u32string kNoLineEnd = U"「『（［｛〔〈《【([";

bool IsLatin(char32_t c) { return c < 0x80 && c != U' '; }

}  // namespace

std::vector<std::string> WrapText(const std::string& text, int px, int width, bool bold) {
    const dx::FontFace* face = TextFace(px, bold);
    // Units that are never split: a run of Latin letters, digits and signs, or one other
    // character (its UTF-8 bytes, by the length its lead byte gives).
    struct Unit {
        std::string bytes;
        char32_t first = 0;
        int width = 0;
    };
    std::vector<Unit> units;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const std::string bytes = text.substr(i, n);
        i += n;
        const std::u32string cps = DecodeText(bytes);
        const char32_t c = cps.empty() ? U'?' : cps[0];
        const int w = face != nullptr ? Glyph(face, c).advance : 0;
        if (IsLatin(c) && !units.empty() && IsLatin(units.back().first) && IsLatin(static_cast<unsigned char>(units.back().bytes.back()))) {
            units.back().bytes += bytes;
            units.back().width += w;
        } else {
            units.push_back({bytes, c, w});
        }
    }
    auto isSpace = [](const Unit& u) { return u.first == U' '; };
    auto has = [](const std::u32string& set, const Unit& u) { return set.find(u.first) != std::u32string::npos; };
    std::vector<std::string> lines;
    std::vector<Unit> line;
    int lineW = 0;
    auto flush = [&]() {
        while (!line.empty() && isSpace(line.back())) line.pop_back();
        std::string joined;
        for (const Unit& u : line) joined += u.bytes;
        lines.push_back(joined);
        line.clear();
        lineW = 0;
    };
    for (const Unit& u : units) {
        if (line.empty() && isSpace(u)) continue;
        const bool hangs = has(kHanging, u) && lineW <= width;
        if (!line.empty() && lineW + u.width > width && !hangs) {
            std::vector<Unit> carried;
            auto carry = [&]() {
                carried.insert(carried.begin(), line.back());
                lineW -= line.back().width;
                line.pop_back();
            };
            // A mark that may not begin the next line takes the marks before it that may not
            // either, and the character they follow, down with it.
            if (has(kNoLineStart, u)) {
                while (line.size() > 1 && has(kNoLineStart, line.back())) carry();
                if (line.size() > 1) carry();
            }
            // An opening mark at the end of the line goes down with what it opens.
            while (line.size() > 1 && has(kNoLineEnd, line.back())) carry();
            flush();
            for (const Unit& c : carried) {
                line.push_back(c);
                lineW += c.width;
            }
            if (line.empty() && isSpace(u)) continue;
        }
        line.push_back(u);
        lineW += u.width;
    }
    if (!line.empty()) flush();
    return lines;
}

namespace {

// Names of a letter or two (and arrows) are set bold; longer ones ("Return") regular, which is
// narrower and stays readable small.
bool KeyNameBold(const std::string& name) { return DecodeText(name).size() <= 3; }

}  // namespace

int KeyCapWidth(const std::string& name, int px) {
    return std::max(px + 12, TextWidth(name, px, KeyNameBold(name)) + 8);
}

void KeyCap(Image& img, int x, int y, int w, int h, const std::string& name, int px) {
    // The largest type up to px with which the name fits the cell (down to 9 pixels).
    while (px > 9 && KeyCapWidth(name, px) > w - 2) --px;
    const int kh = std::min(h - 4, px + 13);
    const int kw = std::min(w - 2, KeyCapWidth(name, px));
    const int kx = x + (w - kw) / 2, ky = y + (h - kh) / 2;
    // The key's side under its top, then the top with its rim and a lit upper edge.
    Plate(img, kx, ky + 2, kw, kh, {70, 76, 92, 255}, {40, 44, 56, 255});
    Plate(img, kx, ky, kw, kh - 1, {236, 238, 242, 255}, {150, 156, 170, 255});
    FillRect(img, kx + 3, ky + 1, kw - 6, 1, {255, 255, 255, 255});
    const dx::FontFace* face = TextFace(px, KeyNameBold(name));
    const int th = face != nullptr ? face->Ascent() + face->Descent() : px;
    const int tw = std::min(TextWidth(name, px, KeyNameBold(name)), kw - 4);
    Text(img, kx + (kw - tw) / 2, ky + (kh - 1 - th) / 2, name, px, {28, 32, 48, 255}, kw - 4, KeyNameBold(name));
}

}  // namespace worldgen
