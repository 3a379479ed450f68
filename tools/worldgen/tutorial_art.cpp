// The tutorial's twenty pages: "T01_00.DDS" … "T20_00.DDS" (the slide in the 340 x 340 cell at
// (1, 1), the two captions at (2, 344) and (2, 427), on page 1 also the end confirmation) and the
// animated diagrams of the control pages, "T01_01.DDS" … "T12_01.DDS" (a 3 x 3 grid of 170 x 170
// cells, one texel in). Pages 1 to 12 show a control of the aircraft, the keys that work it and
// the control moving cell by cell as the page's script steps through them; pages 13 to 20 show
// an instrument as it looks in the cockpit: large on the slide, in two readings in cells 2 and 5,
// and in cell 8 where it sits on the panel.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/worldgen/art.h"
#include "tools/worldgen/worldgen.h"

namespace worldgen {
namespace {

constexpr Rgba kWhite = {255, 255, 255, 255};
constexpr Rgba kInk = {28, 34, 52, 255};
constexpr Rgba kGold = {255, 206, 90, 255};
constexpr Rgba kNavy = {30, 50, 90, 255};
constexpr Rgba kSlideBack = {18, 36, 74, 255};  // the tutorial's screen colour
constexpr Rgba kFace = {14, 16, 22, 255};       // an instrument's face
constexpr Rgba kBezel = {70, 74, 84, 255};
constexpr Rgba kLit = {255, 150, 40, 255};      // the part a page is about
constexpr Rgba kSky = {64, 136, 214, 255};
constexpr Rgba kEarth = {146, 94, 52, 255};
constexpr double kPi = 3.14159265358979323846;

// A point at an angle (degrees clockwise from straight up) and a radius from a centre.
void Polar(double cx, double cy, double deg, double r, double* x, double* y) {
    *x = cx + std::sin(deg * kPi / 180) * r;
    *y = cy - std::cos(deg * kPi / 180) * r;
}

void TickAt(Image& img, double cx, double cy, double deg, double r0, double r1, double w, Rgba c) {
    double x0, y0, x1, y1;
    Polar(cx, cy, deg, r0, &x0, &y0);
    Polar(cx, cy, deg, r1, &x1, &y1);
    Line(img, x0, y0, x1, y1, w, c);
}

void LabelAt(Image& img, double cx, double cy, double deg, double r, const std::string& s, int px, Rgba c = kWhite) {
    double x, y;
    Polar(cx, cy, deg, r, &x, &y);
    TextIn(img, static_cast<int>(x) - 20, static_cast<int>(y) - px, 40, 2 * px, s, px, c);
}

// A band of the dial between two angles, as the speed arcs are drawn.
void Arc(Image& img, double cx, double cy, double r0, double r1, double deg0, double deg1, Rgba c) {
    for (double d = deg0; d <= deg1; d += 0.5) TickAt(img, cx, cy, d, r0, r1, 2.2, c);
}

void Needle(Image& img, double cx, double cy, double deg, double len, double width, Rgba c = kWhite) {
    double x, y;
    Polar(cx, cy, deg, len, &x, &y);
    Line(img, cx, cy, x, y, width, c);
    Disc(img, cx, cy, width + 1.5, {40, 42, 48, 255});
}

void Bezel(Image& img, double cx, double cy, double r) {
    Disc(img, cx, cy, r + 5, kBezel);
    Disc(img, cx, cy, r + 2, {30, 32, 38, 255});
    Disc(img, cx, cy, r, kFace);
}

double SpeedAngle(double kt) { return 20 + std::clamp(kt, 0.0, 200.0) * 1.6; }

void Airspeed(Image& img, double cx, double cy, double r, double kt) {
    Bezel(img, cx, cy, r);
    Arc(img, cx, cy, r * 0.80, r * 0.86, SpeedAngle(45), SpeedAngle(100), kWhite);
    Arc(img, cx, cy, r * 0.87, r * 0.95, SpeedAngle(55), SpeedAngle(150), {40, 180, 70, 255});
    Arc(img, cx, cy, r * 0.87, r * 0.95, SpeedAngle(150), SpeedAngle(175), {230, 200, 40, 255});
    TickAt(img, cx, cy, SpeedAngle(175), r * 0.78, r * 0.97, 3, {220, 40, 30, 255});
    for (int s = 0; s <= 200; s += 10) TickAt(img, cx, cy, SpeedAngle(s), r * (s % 20 ? 0.88 : 0.82), r * 0.97, s % 20 ? 1.2 : 2, kWhite);
    for (int s = 40; s <= 200; s += 40) LabelAt(img, cx, cy, SpeedAngle(s), r * 0.64, std::to_string(s), std::max(9, static_cast<int>(r / 7)));
    TextIn(img, static_cast<int>(cx - r / 2), static_cast<int>(cy + r * 0.22), static_cast<int>(r), static_cast<int>(r / 5), "KNOTS",
           std::max(8, static_cast<int>(r / 9)), kWhite);
    Needle(img, cx, cy, SpeedAngle(kt), r * 0.85, std::max(2.0, r / 28));
}

// The attitude indicator: the horizon turned by the bank and moved by the pitch behind the
// fixed aircraft symbol, the bank scale on top.
void Attitude(Image& img, double cx, double cy, double r, double pitch, double bank) {
    Bezel(img, cx, cy, r);
    const double b = bank * kPi / 180, perDeg = r / 40.0;
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double edge = r - std::hypot(dx, dy);
            if (edge <= 0) continue;
            // In the horizon's own frame (turned back by the bank): below its line is earth.
            const double hy = -dx * std::sin(b) + dy * std::cos(b) - pitch * perDeg;
            const double line = std::fabs(hy);
            Rgba c = hy < 0 ? kSky : kEarth;
            Blend(img, x, y, c, static_cast<int>(std::min(1.0, edge) * 255));
            if (line < 1.2) Blend(img, x, y, kWhite, static_cast<int>((1.2 - line) / 1.2 * 255));
        }
    // The pitch ladder, every 10° up to 20°.
    auto ladder = [&](double deg, double half) {
        const double off = (deg + pitch) * perDeg;
        const double x0 = -half, x1 = half;
        const double ax = cx + x0 * std::cos(b) - (-off) * std::sin(b), ay = cy + x0 * std::sin(b) + (-off) * std::cos(b);
        const double bx = cx + x1 * std::cos(b) - (-off) * std::sin(b), by = cy + x1 * std::sin(b) + (-off) * std::cos(b);
        if (std::hypot(ax - cx, ay - cy) < r * 0.85 && std::hypot(bx - cx, by - cy) < r * 0.85) Line(img, ax, ay, bx, by, std::max(1.2, r / 70), kWhite);
    };
    for (int d : {-20, -10, 10, 20}) ladder(d, r * (std::abs(d) == 10 ? 0.22 : 0.32));
    // The bank scale and its pointer, which turns with the horizon.
    for (int d : {-60, -30, -20, -10, 10, 20, 30, 60}) TickAt(img, cx, cy, d, r * 0.86, r * (std::abs(d) % 30 ? 0.93 : 0.98), 2, kWhite);
    double tx, ty, lx, ly, rx, ry;
    Polar(cx, cy, 0, r * 0.98, &tx, &ty);
    Polar(cx, cy, -4, r * 0.86, &lx, &ly);
    Polar(cx, cy, 4, r * 0.86, &rx, &ry);
    Line(img, lx, ly, tx, ty, 2, kWhite), Line(img, tx, ty, rx, ry, 2, kWhite), Line(img, lx, ly, rx, ry, 2, kWhite);
    Polar(cx, cy, -bank, r * 0.84, &tx, &ty);
    Disc(img, tx, ty, std::max(3.0, r / 22), kLit);
    // The aircraft symbol, fixed to the case.
    const double w = r * 0.5, t = std::max(2.5, r / 18);
    Line(img, cx - w, cy, cx - w * 0.35, cy, t, kLit);
    Line(img, cx + w * 0.35, cy, cx + w, cy, t, kLit);
    Line(img, cx - w * 0.35, cy, cx - w * 0.2, cy + w * 0.2, t, kLit);
    Line(img, cx + w * 0.35, cy, cx + w * 0.2, cy + w * 0.2, t, kLit);
    Disc(img, cx, cy, t, kLit);
}

void Altimeter(Image& img, double cx, double cy, double r, double feet) {
    Bezel(img, cx, cy, r);
    for (int i = 0; i < 50; ++i) TickAt(img, cx, cy, i * 7.2, r * (i % 5 ? 0.88 : 0.80), r * 0.97, i % 5 ? 1.2 : 2.2, kWhite);
    for (int d = 0; d < 10; ++d) LabelAt(img, cx, cy, d * 36, r * 0.66, std::to_string(d), std::max(9, static_cast<int>(r / 6)));
    TextIn(img, static_cast<int>(cx - r / 2), static_cast<int>(cy - r * 0.40), static_cast<int>(r), static_cast<int>(r / 5), "ALT",
           std::max(8, static_cast<int>(r / 8)), kWhite);
    TextIn(img, static_cast<int>(cx - r / 2), static_cast<int>(cy + r * 0.22), static_cast<int>(r), static_cast<int>(r / 5), "FEET",
           std::max(8, static_cast<int>(r / 9)), kWhite);
    Needle(img, cx, cy, std::fmod(feet, 10000.0) / 10000.0 * 360, r * 0.45, std::max(3.0, r / 16));
    Needle(img, cx, cy, std::fmod(feet, 1000.0) / 1000.0 * 360, r * 0.82, std::max(2.0, r / 28));
}

// The heading indicator: a compass card turned so the heading sits under the mark at the top.
void Heading(Image& img, double cx, double cy, double r, double hdg) {
    Bezel(img, cx, cy, r);
    for (int b = 0; b < 360; b += 5) TickAt(img, cx, cy, b - hdg, r * (b % 10 ? 0.90 : 0.84), r * 0.97, b % 30 ? 1.2 : 2.2, kWhite);
    const char* names[12] = {"N", "3", "6", "E", "12", "15", "S", "21", "24", "W", "30", "33"};
    for (int i = 0; i < 12; ++i)
        LabelAt(img, cx, cy, i * 30 - hdg, r * 0.68, names[i], std::max(9, static_cast<int>(r / 6)), i % 3 ? kWhite : kGold);
    double tx, ty;
    Polar(cx, cy, 0, r * 0.99, &tx, &ty);
    for (int j = 0; j < static_cast<int>(r / 8); ++j) FillRect(img, static_cast<int>(tx) - j / 2, static_cast<int>(ty) + j, j + 1, 1, kLit);
    // The aircraft, nose up the card.
    const double s = r * 0.32;
    Line(img, cx, cy - s, cx, cy + s, std::max(2.0, r / 24), kLit);
    Line(img, cx - s * 0.8, cy - s * 0.1, cx + s * 0.8, cy - s * 0.1, std::max(2.0, r / 24), kLit);
    Line(img, cx - s * 0.35, cy + s * 0.8, cx + s * 0.35, cy + s * 0.8, std::max(2.0, r / 24), kLit);
}

double ClimbAngle(double fpm) { return -90 + std::clamp(fpm, -2000.0, 2000.0) / 2000.0 * 170; }

void VerticalSpeed(Image& img, double cx, double cy, double r, double fpm) {
    Bezel(img, cx, cy, r);
    for (int f = -2000; f <= 2000; f += 100) TickAt(img, cx, cy, ClimbAngle(f), r * (f % 500 ? 0.88 : 0.80), r * 0.97, f % 500 ? 1.2 : 2.2, kWhite);
    for (int f : {0, 500, 1000, 1500, 2000, -500, -1000, -1500})
        LabelAt(img, cx, cy, ClimbAngle(f), r * 0.64, std::to_string(std::abs(f) / 100), std::max(9, static_cast<int>(r / 6)));
    const int px = std::max(8, static_cast<int>(r / 9));
    TextIn(img, static_cast<int>(cx - r * 0.1), static_cast<int>(cy - r * 0.36), static_cast<int>(r * 0.6), px + 4, "UP", px, kWhite);
    TextIn(img, static_cast<int>(cx - r * 0.1), static_cast<int>(cy + r * 0.22), static_cast<int>(r * 0.6), px + 4, "DOWN", px, kWhite);
    Needle(img, cx, cy, ClimbAngle(fpm), r * 0.85, std::max(2.0, r / 28));
}

double RpmAngle(double rpm) { return -135 + std::clamp(rpm, 0.0, 3000.0) / 3000.0 * 270; }

void Tachometer(Image& img, double cx, double cy, double r, double rpm) {
    Bezel(img, cx, cy, r);
    Arc(img, cx, cy, r * 0.87, r * 0.95, RpmAngle(2100), RpmAngle(2600), {40, 180, 70, 255});
    TickAt(img, cx, cy, RpmAngle(2700), r * 0.78, r * 0.97, 3, {220, 40, 30, 255});
    for (int v = 0; v <= 3000; v += 100) TickAt(img, cx, cy, RpmAngle(v), r * (v % 500 ? 0.88 : 0.80), r * 0.97, v % 500 ? 1.2 : 2.2, kWhite);
    for (int v = 0; v <= 30; v += 5) LabelAt(img, cx, cy, RpmAngle(v * 100), r * 0.64, std::to_string(v), std::max(9, static_cast<int>(r / 6)));
    TextIn(img, static_cast<int>(cx - r / 2), static_cast<int>(cy + r * 0.25), static_cast<int>(r), static_cast<int>(r / 5), "RPM x100",
           std::max(8, static_cast<int>(r / 9)), kWhite);
    Needle(img, cx, cy, RpmAngle(rpm), r * 0.85, std::max(2.0, r / 28));
}

// The ILS: the course needle across, the glide-slope needle along, against their dots.
void Ils(Image& img, double cx, double cy, double r, double course, double glide) {
    Bezel(img, cx, cy, r);
    const double span = r * 0.6;
    for (int i = -2; i <= 2; ++i) {
        if (i == 0) continue;
        Ellipse(img, cx + i * span / 2, cy, r / 22 + 1, r / 22 + 1, kWhite);
        Ellipse(img, cx, cy + i * span / 2, r / 22 + 1, r / 22 + 1, kWhite);
    }
    Outline(img, static_cast<int>(cx - r / 12), static_cast<int>(cy - r / 12), static_cast<int>(r / 6), static_cast<int>(r / 6), 2, kWhite);
    const double t = std::max(2.5, r / 20);
    Line(img, cx + course * span, cy - r * 0.75, cx + course * span, cy + r * 0.75, t, kGold);
    Line(img, cx - r * 0.75, cy + glide * span, cx + r * 0.75, cy + glide * span, t, kGold);
    const int px = std::max(8, static_cast<int>(r / 9));
    TextIn(img, static_cast<int>(cx - r * 0.8), static_cast<int>(cy - r * 0.62), static_cast<int>(r * 0.5), px + 4, "LOC", px, kWhite);
    TextIn(img, static_cast<int>(cx + r * 0.3), static_cast<int>(cy + r * 0.5), static_cast<int>(r * 0.5), px + 4, "GS", px, kWhite);
}

// The VOR: the course card, the needle off to the side the radial lies, the TO flag.
void Vor(Image& img, double cx, double cy, double r, double course, double deviation) {
    Bezel(img, cx, cy, r);
    for (int b = 0; b < 360; b += 10) TickAt(img, cx, cy, b - course, r * (b % 30 ? 0.90 : 0.84), r * 0.97, b % 30 ? 1.2 : 2.2, kWhite);
    const char* names[12] = {"N", "3", "6", "E", "12", "15", "S", "21", "24", "W", "30", "33"};
    for (int i = 0; i < 12; ++i) LabelAt(img, cx, cy, i * 30 - course, r * 0.70, names[i], std::max(8, static_cast<int>(r / 7)));
    const double span = r * 0.5;
    for (int i = -2; i <= 2; ++i)
        if (i != 0) Ellipse(img, cx + i * span / 2, cy + r * 0.1, r / 24 + 1, r / 24 + 1, kWhite);
    Line(img, cx + deviation * span, cy - r * 0.45, cx + deviation * span, cy + r * 0.5, std::max(2.5, r / 20), kGold);
    for (int j = 0; j < static_cast<int>(r / 7); ++j)
        FillRect(img, static_cast<int>(cx + r * 0.3) - j, static_cast<int>(cy - r * 0.35) + j, 2 * j + 1, 1, {40, 190, 80, 255});
    TextIn(img, static_cast<int>(cx + r * 0.1), static_cast<int>(cy - r * 0.30), static_cast<int>(r * 0.4), static_cast<int>(r / 5), "TO",
           std::max(8, static_cast<int>(r / 9)), kWhite);
}

// ---- the twenty pages ----

struct Topic {
    const char* title;
    const char* keys;  // key-tops, split at spaces; empty for an instrument
    const char* caption[4];
};
constexpr Topic kTopics[20] = {
    {"エルロン", "4 6", {"テンキーの 4と6で そうじゅうかんを", "ひだりみぎに たおします。", "エルロンが うごき きたいは", "たおした ほうへ かたむきます。"}},
    {"エレベーター", "8 2", {"テンキーの 2で そうじゅうかんを ひくと", "きしゅが あがります。", "8で おすと きしゅが", "さがります。"}},
    {"ラダー", "1 3", {"テンキーの 1と3で ラダーを ふみます。", "きしゅの むきが かわります。", "ちじょうでは まえあしで", "むきを かえます。"}},
    {"フラップ", "F R", {"Fで フラップを 1だんずつ おろし", "Rで あげます。", "ひくい そくどでも とべるので", "りりくと ちゃくりくで つかいます。"}},
    {"ギア", "G", {"Gで しゃりんを だしたり", "しまったり します。", "ちゃくりくの まえには", "かならず おろします。"}},
    {"ブレーキ", "G", {"ちじょうでは Gが ブレーキです。", "そくどを おとして とまります。", "りりくの かっそうちゅうは", "つかいません。"}},
    {"スポイラー", "A", {"Aで スポイラーを たてると", "そくどと こうどが さがります。", "ちゃくりく したあとにも", "つかいます。"}},
    {"リバーサー", "Z", {"ジェットきは スロットルを しぼって", "Zを おしつづけると", "エンジンの ちからが まえに むき", "ちゃくりくごの ブレーキを たすけます。"}},
    {"スロットル", "X Z", {"Xで スロットルを まえに おし", "パワーを あげます。", "Zで もどすと", "パワーが さがります。"}},
    {"エンジン", "S", {"Sで エンジンを かけます。", "プロペラが まわりはじめ", "じきに いきおいよく", "まわりつづけます。"}},
    {"してん きりかえ", "V", {"Vで コクピットと そとからの", "してんを きりかえます。", "F1から F8でも", "してんを えらべます。"}},
    {"まわりを みる", "← → ↑", {"やじるしキーで ひだりみぎや", "うえを みまわせます。", "まわりの ようすを", "かくにん しましょう。"}},
    {"そくどけい", "", {"くうきに たいする ひこうきの", "そくどを ノットで しめします。", "みどりの はんいが", "ふだん とぶ そくどです。"}},
    {"しせいしじき", "", {"そらと じめんの さかいめで", "きたいの かたむきと", "きしゅの あがりさがりを", "しめします。"}},
    {"こうどけい", "", {"いまの こうどを フィートで", "しめします。 ながい はりが 100、", "みじかい はりが 1000フィートの", "くらいです。"}},
    {"ほういけい", "", {"きしゅの むいている ほういを", "しめします。 うえの しるしの", "ところの めもりが", "いまの むきです。"}},
    {"しょうこうけい", "", {"のぼりと くだりの はやさを", "1ぷんかんの フィートで", "しめします。 0より うえが", "のぼり、 したが くだりです。"}},
    {"エンジンけいき", "", {"エンジンの かいてんすうを", "しめします。 はりが みどりの", "はんいに あれば", "エンジンは じゅんちょうです。"}},
    {"ILS", "", {"たてのはりは かっそうろの ちゅうしんせん、", "よこのはりは こうかの かくどです。", "2ほんが まんなかで まじわるように", "すすむと ただしい コースです。"}},
    {"VOR", "", {"ちじょうの むせんひょうしきへの", "コースを しめします。", "はりが まんなかに くるように", "とぶと コースの うえです。"}},
};

// Cell k of the 3 x 3 grid, one texel in.
void CellOrigin(int k, int* x, int* y) {
    *x = 1 + 170 * (k % 3);
    *y = 1 + 170 * (k / 3);
}

void CellBack(Image& img, int x, int y) {
    FillRect(img, x, y, 170, 170, {28, 48, 92, 255});
    Outline(img, x, y, 170, 170, 2, {120, 150, 200, 255});
}

// The keys of a page side by side under a picture, the lit one highlighted.
void KeyRow(Image& img, int x, int y, int w, const std::string& keys, const std::string& lit, int px) {
    std::vector<std::string> names;
    for (size_t s = 0, e; s < keys.size(); s = e + 1) {
        e = keys.find(' ', s);
        if (e == std::string::npos) e = keys.size();
        names.push_back(keys.substr(s, e - s));
    }
    const int kw = px + 20, total = kw * static_cast<int>(names.size());
    int kx = x + (w - total) / 2;
    for (const std::string& n : names) {
        if (n == lit) Plate(img, kx - 1, y - 2, kw + 2, px + 20, kLit, kGold);
        KeyCap(img, kx, y, kw, px + 16, n, px);
        kx += kw;
    }
}

// The aircraft from above, the part of the page lit.
void Aircraft(Image& img, int page) {
    const Rgba body = {220, 226, 236, 255};
    FillRect(img, 160, 80, 22, 190, body);  // fuselage
    FillRect(img, 70, 140, 202, 28, body);  // wings
    FillRect(img, 126, 248, 90, 16, body);  // tailplane
    Disc(img, 171, 82, 11, body);
    switch (page) {
        case 0: FillRect(img, 72, 156, 40, 10, kLit), FillRect(img, 230, 156, 40, 10, kLit); break;   // ailerons
        case 1: FillRect(img, 128, 258, 86, 6, kLit); break;                                       // elevator
        case 2: FillRect(img, 168, 248, 6, 30, kLit); break;                                       // rudder
        case 3: FillRect(img, 112, 158, 40, 10, kLit), FillRect(img, 190, 158, 40, 10, kLit); break;   // flaps
        case 4: Disc(img, 171, 110, 7, kLit), Disc(img, 140, 166, 7, kLit), Disc(img, 202, 166, 7, kLit); break;
        case 5: Disc(img, 140, 166, 9, kLit), Disc(img, 202, 166, 9, kLit); break;                 // brakes
        case 6: FillRect(img, 100, 144, 40, 6, kLit), FillRect(img, 202, 144, 40, 6, kLit); break;  // spoilers
        case 7:
        case 9: FillRect(img, 96, 130, 16, 16, kLit), FillRect(img, 230, 130, 16, 16, kLit); break;  // engines
        case 8: FillRect(img, 150, 180, 42, 22, kLit); break;                                      // the throttle
        default: Disc(img, 171, 100, 12, kLit); break;                                             // the pilot's view
    }
}

// The control of a page in cell k of its diagram: what moves, and the key that moves it.
void ControlCell(Image& img, int page, int k) {
    int x = 0, y = 0;
    CellOrigin(k, &x, &y);
    CellBack(img, x, y);
    TextIn(img, x, y + 4, 170, 20, kTopics[page].title, 14, kWhite);
    const double cx = x + 85, cy = y + 80;
    // The script's cells: 0 at rest, 1 to 4 one way growing, 5 to 8 the other way growing.
    const double amount = k == 0 ? 0.0 : k <= 4 ? k / 4.0 : -(k - 4) / 4.0;
    std::string lit;
    const Rgba body = {220, 226, 236, 255};
    switch (page) {
        case 0: {  // ailerons: the aircraft from behind, banking
            const double a = amount * 40 * kPi / 180, s = std::sin(a), c = std::cos(a);
            Line(img, cx - 60 * c, cy - 60 * s, cx + 60 * c, cy + 60 * s, 6, body);
            Line(img, cx + 14 * s, cy - 14 * c, cx + 34 * s, cy - 34 * c, 5, body);
            Disc(img, cx, cy, 11, body);
            lit = amount > 0 ? "6" : amount < 0 ? "4" : "";
            break;
        }
        case 1: {  // elevator: the aircraft from the side, pitching
            const double a = -amount * 25 * kPi / 180, s = std::sin(a), c = std::cos(a);
            Line(img, cx - 55 * c, cy - 55 * s, cx + 55 * c, cy + 55 * s, 10, body);
            Line(img, cx - 50 * c + 18 * s, cy - 50 * s - 18 * c, cx - 42 * c, cy - 42 * s, 5, body);
            Disc(img, cx + 55 * c, cy + 55 * s, 6, body);
            lit = amount > 0 ? "2" : amount < 0 ? "8" : "";
            break;
        }
        case 2: {  // rudder: the aircraft from above, yawing
            const double a = amount * 30 * kPi / 180, s = std::sin(a), c = std::cos(a);
            auto P = [&](double u, double v, double* px, double* py) { *px = cx + u * c - v * s, *py = cy + u * s + v * c; };
            double ax, ay, bx, by;
            P(0, -55, &ax, &ay), P(0, 45, &bx, &by), Line(img, ax, ay, bx, by, 9, body);
            P(-55, -5, &ax, &ay), P(55, -5, &bx, &by), Line(img, ax, ay, bx, by, 8, body);
            P(-22, 40, &ax, &ay), P(22, 40, &bx, &by), Line(img, ax, ay, bx, by, 5, body);
            lit = amount > 0 ? "3" : amount < 0 ? "1" : "";
            break;
        }
        case 3: {  // flaps: the wing's section, the flap lowered step by step
            Ellipse(img, cx - 20, cy, 45, 9, body);
            const double a = std::min(k, 6) / 6.0 * 40 * kPi / 180;
            Line(img, cx + 22, cy, cx + 22 + 30 * std::cos(a), cy + 30 * std::sin(a), 7, kLit);
            char text[16];
            std::snprintf(text, sizeof text, k % 2 ? "…" : "%d", std::min(k, 6) / 2);
            TextIn(img, x, y + 112, 170, 18, std::string("フラップ ") + text, 13, kWhite);
            break;
        }
        case 4: {  // gear: the nose wheel folding up into the body
            Line(img, cx - 60, cy - 20, cx + 60, cy - 20, 16, body);
            const double a = k / 8.0 * 90 * kPi / 180;
            const double wx = cx + 10 - 38 * std::sin(a), wy = cy - 12 + 38 * std::cos(a);
            Line(img, cx + 10, cy - 12, wx, wy, 4, kLit);
            Disc(img, wx, wy, 9, {40, 40, 44, 255});
            TextIn(img, x, y + 112, 170, 18, k == 0 ? "ダウン" : k == 8 ? "アップ" : "…", 13, kWhite);
            lit = "G";
            break;
        }
        case 5: {  // brakes: the speed falling to a stop
            const int speed = 60 - k * 60 / 8;
            Line(img, cx - 60, cy + 20, cx + 60, cy + 20, 4, {140, 140, 150, 255});
            Line(img, cx - 40, cy - 5, cx + 40, cy - 5, 12, body);
            Disc(img, cx - 25, cy + 10, 8, {40, 40, 44, 255});
            Disc(img, cx + 25, cy + 10, 8, {40, 40, 44, 255});
            TextIn(img, x, y + 40, 170, 22, std::to_string(speed) + " kt", 18, kGold);
            lit = k > 0 && k < 8 ? "G" : "";
            break;
        }
        case 6: {  // spoilers: the panel on top of the wing rising
            Ellipse(img, cx, cy + 5, 60, 10, body);
            const double a = k / 8.0 * 50 * kPi / 180;
            Line(img, cx - 5, cy - 3, cx - 5 + 30 * std::cos(a), cy - 3 - 30 * std::sin(a), 5, kLit);
            lit = k > 0 ? "A" : "";
            break;
        }
        case 7: {  // reversers: the engine's air turned forward
            FillRect(img, static_cast<int>(cx) - 50, static_cast<int>(cy) - 14, 100, 28, body);
            for (int i = 0; i < k; ++i) {
                const double ax = cx - 55 - 6 * i;
                Line(img, ax, cy - 18 - 3 * i, ax - 14, cy - 26 - 3 * i, 3, kLit);
                Line(img, ax, cy + 18 + 3 * i, ax - 14, cy + 26 + 3 * i, 3, kLit);
            }
            lit = k > 0 ? "Z" : "";
            break;
        }
        case 8: {  // the throttle lever from idle to full, and the power it gives
            FillRect(img, static_cast<int>(cx) - 50, static_cast<int>(cy) + 20, 100, 10, {60, 64, 76, 255});
            FillRect(img, static_cast<int>(cx) - 50, static_cast<int>(cy) + 20, k * 100 / 8, 10, kGold);
            const double lx = cx - 40 + k * 10;
            Line(img, cx - 30, cy + 10, lx, cy - 40, 6, body);
            Disc(img, lx, cy - 40, 9, kLit);
            lit = k > 0 ? "X" : "";
            break;
        }
        case 9: {  // the engine: the propeller stands, turns over and runs
            Disc(img, cx, cy, 8, body);
            if (k == 8) {
                Disc(img, cx, cy, 55, {200, 210, 230, 90});
            } else {
                const double a = k * 51.4 * kPi / 180;
                Line(img, cx - 55 * std::cos(a), cy - 55 * std::sin(a), cx + 55 * std::cos(a), cy + 55 * std::sin(a), 8, body);
            }
            lit = k > 0 ? "S" : "";
            break;
        }
        case 10:  // the view: from the cockpit, or from behind the aircraft
            if (k == 0) {
                FillRect(img, x + 15, y + 30, 140, 55, kSky);
                FillRect(img, x + 15, y + 85, 140, 15, {70, 120, 60, 255});
                FillRect(img, x + 15, y + 100, 140, 40, {40, 42, 50, 255});
                for (int i = 0; i < 4; ++i) Disc(img, x + 38 + 32 * i, y + 120, 11, kFace);
            } else {
                FillRect(img, x + 15, y + 30, 140, 80, kSky);
                FillRect(img, x + 15, y + 110, 140, 30, {70, 120, 60, 255});
                Line(img, cx - 45, cy, cx + 45, cy, 5, body);
                Disc(img, cx, cy, 9, body);
                Line(img, cx, cy - 8, cx, cy - 24, 4, body);
            }
            lit = "V";
            break;
        default: {  // looking round: the pilot's view turned left, right or up
            const double look = k == 0 ? 0 : k <= 3 ? -30.0 * k : k <= 6 ? 30.0 * (k - 3) : 0;
            const bool up = k >= 7;
            Disc(img, cx, cy, 12, body);
            for (double d = -20; d <= 20; d += 2) {
                double ex, ey;
                Polar(cx, cy, look + d, up ? 30 + 15 * (k - 6) : 60, &ex, &ey);
                Line(img, cx, cy, ex, ey, 1.5, {255, 230, 120, 160});
            }
            lit = k == 0 ? "" : k <= 3 ? "←" : k <= 6 ? "→" : "↑";
            break;
        }
    }
    KeyRow(img, x, y + 132, 170, kTopics[page].keys, lit, 12);
}

// Instrument page p (13 to 20, as 12 to 19) in a reading: 0 the slide's, 1 and 2 the two of
// the diagram.
void Instrument(Image& img, int page, double cx, double cy, double r, int reading) {
    switch (page) {
        case 12: Airspeed(img, cx, cy, r, reading == 0 ? 100 : reading == 1 ? 65 : 140); break;
        case 13: Attitude(img, cx, cy, r, reading == 0 ? 5 : reading == 1 ? 10 : -5, reading == 0 ? -15 : reading == 1 ? 20 : -25); break;
        case 14: Altimeter(img, cx, cy, r, reading == 0 ? 2000 : reading == 1 ? 1250 : 3500); break;
        case 15: Heading(img, cx, cy, r, reading == 0 ? 166 : reading == 1 ? 0 : 270); break;
        case 16: VerticalSpeed(img, cx, cy, r, reading == 0 ? 500 : reading == 1 ? 1200 : -700); break;
        case 17: Tachometer(img, cx, cy, r, reading == 0 ? 2400 : reading == 1 ? 700 : 2500); break;
        case 18: Ils(img, cx, cy, r, reading == 0 ? 0.0 : reading == 1 ? -0.6 : 0.5, reading == 0 ? 0.0 : reading == 1 ? 0.5 : -0.3); break;
        default: Vor(img, cx, cy, r, reading == 0 ? 166 : reading == 1 ? 90 : 300, reading == 0 ? 0.0 : reading == 1 ? -0.7 : 0.6); break;
    }
}

// Where an instrument sits on the panel: the eight as small dials, this one lit.
void PanelPlace(Image& img, int page) {
    int x = 0, y = 0;
    CellOrigin(8, &x, &y);
    CellBack(img, x, y);
    TextIn(img, x, y + 4, 170, 20, "パネルの どこ？", 13, kWhite);
    FillRect(img, x + 8, y + 34, 154, 110, {46, 50, 60, 255});
    for (int i = 0; i < 8; ++i) {
        const double dx = x + 28 + 38 * (i % 4), dy = y + 64 + 50 * (i / 4);
        const bool here = i == page - 12;
        if (here) Disc(img, dx, dy, 20, kLit);
        // Too small for numbers: the attitude indicator by its colours, the others by their
        // ticks and needle.
        if (i == 1) {
            Attitude(img, dx, dy, 13, 5, -15);
        } else {
            Bezel(img, dx, dy, 13);
            for (int t = 0; t < 8; ++t) TickAt(img, dx, dy, t * 45, 9, 12, 1, kWhite);
            Needle(img, dx, dy, 40 + 35 * i, 10, 1.5, i == 6 || i == 7 ? kGold : kWhite);
        }
    }
    TextIn(img, x, y + 146, 170, 20, kTopics[page].title, 13, kGold);
}

void InstrumentCell(Image& img, int page, int k, int reading) {
    int x = 0, y = 0;
    CellOrigin(k, &x, &y);
    CellBack(img, x, y);
    Instrument(img, page, x + 85, y + 88, 70, reading);
}

Image Slide(int page) {
    Image img(512, 512, 0x000000FFu);
    FillRect(img, 0, 0, 512, 512, kSlideBack);
    FillRect(img, 1, 1, 340, 340, {40, 70, 120, 255});
    Outline(img, 1, 1, 340, 340, 3, {200, 210, 230, 255});
    char number[8];
    std::snprintf(number, sizeof number, "%d/20", page + 1);
    Text(img, 12, 10, number, 14, kGold);
    TextIn(img, 1, 30, 340, 36, kTopics[page].title, 26, kWhite);
    if (page < 12) {
        Aircraft(img, page);
        TextIn(img, 1, 284, 340, 16, "つかう キー", 13, kGold);
        KeyRow(img, 1, 302, 340, kTopics[page].keys, "", 16);
    } else {
        Instrument(img, page, 171, 200, 118, 0);
        // Both diagrams of an instrument page come from this slide.
        InstrumentCell(img, page, 2, 1);
        InstrumentCell(img, page, 5, 2);
        PanelPlace(img, page);
    }
    // The captions keep the screen's colour around their text (the screen is filled from one
    // of their texels).
    for (int c = 0; c < 2; ++c) {
        const int v = c == 0 ? 344 : 427;
        FillRect(img, 2, v, 321, 82, kSlideBack);
        Text(img, 24, v + 14, kTopics[page].caption[2 * c], 17, kWhite, 290);
        Text(img, 24, v + 44, kTopics[page].caption[2 * c + 1], 17, kWhite, 290);
    }
    if (page == 0) {
        // The end confirmation, cut in two halves that stand side by side.
        FillRect(img, 345, 3, 141, 91, {240, 240, 244, 255});
        FillRect(img, 345, 95, 141, 91, {240, 240, 244, 255});
        TextIn(img, 349, 10, 137, 36, "チュートリアルを", 15, kInk);
        KeyCap(img, 351, 50, 62, 34, "Return", 13);
        TextIn(img, 415, 50, 70, 34, "おわる", 15, kNavy);
        TextIn(img, 345, 102, 137, 36, "おわりますか？", 15, kInk);
        KeyCap(img, 351, 142, 40, 34, "N", 14);
        TextIn(img, 393, 142, 92, 34, "つづける", 15, kNavy);
    }
    return img;
}

Image Diagram(int page) {
    Image img(512, 512, 0x00000000u);
    for (int k = 0; k < 9; ++k) ControlCell(img, page, k);
    return img;
}

}  // namespace

bool WriteTutorialArt(const Context& ctx) {
    char name[16];
    for (int p = 0; p < 20; ++p) {
        std::snprintf(name, sizeof name, "T%02d_00.DDS", p + 1);
        if (!WriteDataFile(ctx, name, EncodeDds(Slide(p)))) return false;
        if (p < 12) {
            std::snprintf(name, sizeof name, "T%02d_01.DDS", p + 1);
            if (!WriteDataFile(ctx, name, EncodeDds(Diagram(p)))) return false;
        }
    }
    return true;
}

}  // namespace worldgen
