// The pictures of the career screens around a lesson flight: the logbook window's pieces, the
// lesson titles and course marks, the results sheet, the advice box, the save question and the
// briefing's button bar. Words are Japanese, set with the system's Japanese gothic through
// FreeType; every picture sits in the cell the screens cut it from.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "career/career_atlas.h"
#include "platform/d3dx/font_face.h"
#include "tools/worldgen/worldgen.h"

namespace worldgen {
namespace {

struct Colour {
    uint8_t r, g, b, a;
};

constexpr Colour kWhite = {255, 255, 255, 255};
constexpr Colour kInk = {24, 28, 40, 255};
constexpr Colour kPaper = {246, 242, 228, 255};
constexpr Colour kRule = {40, 46, 70, 255};
constexpr Colour kThin = {150, 150, 160, 255};
constexpr Colour kBar = {28, 44, 86, 220};
constexpr Colour kRed = {200, 40, 40, 255};
constexpr Colour kBlue = {40, 80, 180, 255};
constexpr Colour kCourse[3] = {{60, 150, 80, 255}, {50, 100, 190, 255}, {170, 60, 60, 255}};

void Over(Image& img, int x, int y, Colour c, int coverage) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height || coverage <= 0) return;
    uint8_t* p = img.At(x, y);
    const int a = c.a * std::min(coverage, 255) / 255;
    const int outA = a + p[3] * (255 - a) / 255;
    if (outA == 0) return;
    const uint8_t src[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((src[k] * a + p[k] * p[3] * (255 - a) / 255) / outA);
    p[3] = static_cast<uint8_t>(outA);
}

void Box(Image& img, int x, int y, int w, int h, Colour c) { img.Fill(x, y, x + w, y + h, c.r, c.g, c.b, c.a); }

void Outline(Image& img, int x, int y, int w, int h, Colour c) {
    Box(img, x, y, w, 1, c);
    Box(img, x, y + h - 1, w, 1, c);
    Box(img, x, y, 1, h, c);
    Box(img, x + w - 1, y, 1, h, c);
}

const dx::FontFace* Face(int px) {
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
        std::fprintf(stderr, "worldgen: no Japanese face (%s); the career pictures have no text\n", why.c_str());
        warned = true;
    }
    return (faces[px] = std::move(face)).get();
}

std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

int Width(const std::string& text, int px) {
    const dx::FontFace* face = Face(px);
    if (face == nullptr) return 0;
    int w = 0;
    for (char32_t c : Decode(text)) w += face->Render(c).advance;
    return w;
}

// The text centred in the cell, squeezed sideways to fit.
void TextIn(Image& img, int x, int y, int w, int h, const std::string& text, int px, Colour c) {
    const dx::FontFace* face = Face(px);
    if (face == nullptr) return;
    const int width = Width(text, px);
    const double squeeze = width > w - 2 ? static_cast<double>(w - 2) / width : 1.0;
    const int tw = static_cast<int>(width * squeeze);
    const int th = face->Ascent() + face->Descent();
    const int x0 = x + (w - tw) / 2;
    const int baseline = y + (h - th) / 2 + face->Ascent();
    double pen = 0.0;
    for (char32_t ch : Decode(text)) {
        const dx::GlyphImage g = face->Render(ch);
        for (uint32_t gy = 0; gy < g.height; ++gy)
            for (uint32_t gx = 0; gx < g.width; ++gx) {
                const int px0 = x0 + static_cast<int>((pen + g.left + gx) * squeeze);
                const int py0 = baseline - g.top + static_cast<int>(gy);
                if (px0 >= x && px0 < x + w && py0 >= y && py0 < y + h) Over(img, px0, py0, c, g.coverage[gy * g.width + gx]);
            }
        pen += g.advance;
    }
}

// The lesson titles, by lesson number.
const char* LessonTitle(int n) {
    switch (n) {
    case 1: return "地上滑走";
    case 2: return "離陸";
    case 3: return "水平旋回";
    case 4: return "離陸と上昇";
    case 5: return "離陸中止";
    case 10: return "自家用操縦士 試験";
    case 11: return "上昇旋回と降下旋回";
    case 12: return "着陸";
    case 13: return "着陸 進入から接地まで";
    case 15: return "双発機 試験";
    case 16: return "ジェット機の離陸";
    case 17: return "ジェット機の離陸と上昇";
    case 18: return "離陸後のエンジン故障";
    case 19: return "ジェット機の着陸";
    case 20: return "ジェット機の計器進入";
    case 24: return "定期運送用操縦士 試験";
    case 25: return "特別訓練";
    default: return "訓練";
    }
}

// What the sheet and the logbook share: course marks and the lesson titles.
void CourseAndTitles(Image& img) {
    const char* courses[3] = {"初級", "中級", "上級"};
    for (int c = 0; c < 3; ++c) {
        Box(img, 75 * c, 28, 75, 25, kCourse[c]);
        TextIn(img, 75 * c, 28, 75, 25, courses[c], 18, kWhite);
    }
    for (int n = 1; n <= 25; ++n) {
        const int u = n % 2 != 0 ? 0 : 256, v = 98 + 24 * ((n - 1) / 2);
        TextIn(img, u + 4, v, 248, 24, LessonTitle(n), 18, kInk);
    }
}

void Slash(Image& img, int u, int v) { TextIn(img, u, v, 12, 23, "/", 18, kInk); }

// "09-01.dds": the logbook window's pieces.
// The window's pieces are drawn without blending over its paper, so they carry the paper too;
// only the arrows and the help bar's labels, which are blended, stay clear around their marks.
Image LogbookAtlas() {
    Image img(512, 512, 0x00000000u);
    Box(img, 0, 0, 512, 411, kPaper);
    Box(img, 0, 28, 225, 25, kPaper);
    CourseAndTitles(img);
    TextIn(img, 396, 53, 19, 23, "月", 16, kInk);
    TextIn(img, 275, 77, 16, 21, "日", 15, kInk);
    TextIn(img, 296, 53, 49, 24, "コース", 15, kInk);
    TextIn(img, 415, 50, 24, 24, "第", 17, kInk);
    TextIn(img, 346, 53, 49, 24, "課目", 17, kInk);
    Slash(img, 429, 75);
    TextIn(img, 463, 0, 49, 25, "合格", 18, kBlue);
    TextIn(img, 463, 25, 49, 25, "不合格", 16, kRed);
    // The scroll arrows.
    for (int j = 0; j < 11; ++j)
        for (int i = 0; i < 24; ++i) {
            if (std::abs(2 * i - 23) <= 2 * j) Over(img, 313 + i, 414 + 1 + j, kRule, 255);
            if (std::abs(2 * i - 23) <= 2 * (10 - j)) Over(img, 313 + i, 426 + 1 + j, kRule, 255);
        }
    TextIn(img, 89, 477, 88, 34, "決定", 18, kWhite);
    TextIn(img, 177, 477, 88, 34, "戻る", 18, kWhite);
    Box(img, 271, 508, 2, 2, kRule);
    return img;
}

// "debno01.dds": the results sheet and the save screen's button bar.
Image SheetAtlas() {
    using namespace career_atlas;
    Image img(512, 512, 0x00000000u);
    CourseAndTitles(img);
    Box(img, kPaperU, kPaperV, 2, 2, kPaper);
    Box(img, kRuleU, kRuleV, 2, 2, kRule);
    Box(img, kThinRuleU, kThinRuleV, 2, 2, kThin);
    Box(img, kBarU, kBarV, 2, 2, kBar);
    auto cell = [&](const Cell& c, const char* text, int px) { TextIn(img, c.u, c.v, c.w, c.h, text, px, kInk); };
    cell(kCourseWord, "コース", 16);
    cell(kNumberWord, "第", 18);
    cell(kSubjectWord, "課目", 18);
    const char* pass[4] = {"合", "格", "基", "準"};
    for (int i = 0; i < 4; ++i) cell(kPassCaption[i], pass[i], 22);
    cell(kGlyphOne, "1", 18);
    cell(kGlyphZero, "0", 18);
    Slash(img, 429, 75);
    TextIn(img, 198, 54, 98, 24, "合計", 19, kInk);
    const char* categories[5][3] = {{"0", "463", "操縦の正確さ"}, {"255", "438", "速度の管理"}, {"0", "438", "高度の管理"},
                                    {"255", "463", "手順"}, {"0", "488", "安全"}};
    // Rows by the label's place: (255, 463) is category 0, then (0, 438), (255, 438), (0, 488), (0, 463).
    const int uv[5][2] = {{255, 463}, {0, 438}, {255, 438}, {0, 488}, {0, 463}};
    for (int k = 0; k < 5; ++k) TextIn(img, uv[k][0] + 4, uv[k][1], 250, 24, categories[k][2], 17, kInk);
    // The buttons: decide, and watch the replay again.
    Box(img, 0, 410, 42, 27, kWhite);
    TextIn(img, 0, 410, 42, 27, "Ｙ", 18, kBar);
    TextIn(img, 42, 410, 88, 27, "決定", 18, kWhite);
    Box(img, 130, 410, 42, 27, kWhite);
    TextIn(img, 130, 410, 42, 27, "Ｑ", 18, kBar);
    TextIn(img, 172, 410, 88, 27, "リプレイ", 17, kWhite);
    return img;
}

// "ADVICE.dds": the advice box and its heading.
Image AdviceAtlas() {
    Image img(512, 512, 0x00000000u);
    Box(img, 0, 0, 512, 80, {16, 24, 48, 230});
    Outline(img, 0, 0, 512, 80, {200, 210, 240, 255});
    TextIn(img, 0, 103, 243, 18, "教官からのアドバイス", 15, {255, 214, 96, 255});
    return img;
}

// "13-02.dds": the save question.
Image QuestionAtlas() {
    using namespace career_atlas;
    Image img(256, 256, 0x00000000u);
    TextIn(img, 1, 24, 177, 22, "このフライトのリプレイを", 17, kWhite);
    TextIn(img, 1, 1, 107, 22, "保存しますか？", 17, kWhite);
    TextIn(img, 1, 47, 149, 22, "あとで見ることができます", 14, kWhite);
    Box(img, 1, 187, 42, 34, kWhite);
    TextIn(img, 1, 187, 42, 34, "Ｙ", 20, kBar);
    TextIn(img, 43, 187, 88, 34, "はい", 20, kWhite);
    Box(img, 1, 221, 42, 34, kWhite);
    TextIn(img, 1, 221, 42, 34, "Ｎ", 20, kBar);
    TextIn(img, 43, 221, 88, 34, "いいえ", 20, kWhite);
    Box(img, kBoxFillU, kBoxFillV, 2, 2, {20, 36, 78, 240});
    Box(img, kBoxEdgeU, kBoxEdgeV, 2, 2, {200, 210, 240, 255});
    return img;
}

// "BOOK0202.DDS": the briefing's button bar.
Image BriefingBar() {
    Image img(512, 512, 0x00000000u);
    Box(img, 388, 257, 8, 2, {200, 210, 240, 255});
    Box(img, 391, 260, 2, 28, kBar);
    Box(img, 257, 257, 42, 34, kWhite);
    TextIn(img, 257, 257, 42, 34, "Ｙ", 20, kBar);
    TextIn(img, 299, 257, 88, 34, "開始", 19, kWhite);
    Box(img, 257, 291, 42, 34, kWhite);
    TextIn(img, 257, 291, 42, 34, "←→", 16, kBar);
    TextIn(img, 299, 291, 88, 34, "ページ", 18, kWhite);
    return img;
}

bool Dds(const Context& ctx, const std::string& name, const Image& img) { return WriteDataFile(ctx, name, EncodeDds(img)); }

}  // namespace

void PaintLogbookFramePieces(Image& img) {
    // The window's corners, edges and fill (paper in a dark border), and the fixed "100" of the
    // score column.
    Box(img, 228, 70, 14, 24, kRule);
    Box(img, 231, 73, 8, 18, kPaper);
    Box(img, 47, 127, 7, 7, kPaper);
    TextIn(img, 65, 125, 11, 20, "0", 18, kWhite);
    TextIn(img, 76, 125, 9, 20, "1", 18, kWhite);
    // The help bar's button icons.
    Box(img, 43, 148, 41, 34, kWhite);
    TextIn(img, 43, 148, 41, 34, "↑", 20, kBar);
    Box(img, 85, 148, 41, 34, kWhite);
    TextIn(img, 85, 148, 41, 34, "↓", 20, kBar);
}

bool WriteCareerArt(const Context& ctx) {
    return Dds(ctx, "09-01.dds", LogbookAtlas()) && Dds(ctx, "debno01.dds", SheetAtlas()) &&
           Dds(ctx, "ADVICE.dds", AdviceAtlas()) && Dds(ctx, "13-02.dds", QuestionAtlas()) &&
           Dds(ctx, "BOOK0202.DDS", BriefingBar());
}

}  // namespace worldgen
