// The tutorial's twenty pages: "T01_00.DDS" … "T20_00.DDS" (the slide in the 340 x 340 cell at
// (1, 1), the two captions at (2, 344) and (2, 427), on page 1 also the end confirmation) and the
// animated diagrams of the control pages, "T01_01.DDS" … "T12_01.DDS" (a 3 x 3 grid of 170 x 170
// cells, one texel in). Pages 1 to 12 show a control of the aircraft, the keys that work it and
// the control moving cell by cell as the page's script steps through them; pages 13 to 20 show
// a part of the cockpit's instrument panel as the cockpit draws it (the game's own panel, drawn
// from the panel texture the generator wrote before): large on the slide, in two other readings
// in cells 2 and 5, and in cell 8 the whole cockpit screen with the part framed where it sits.
#include "tools/worldgen/tutorial_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/worldgen/art.h"
#include "tools/worldgen/panel_picture.h"
#include "tools/worldgen/worldgen.h"

namespace worldgen {

// Every key a page names works there: the view keys as each kind of flight has them (V changes
// the view; outside the cockpit the arrow keys swing the camera round the aircraft and [ and ]
// bring it nearer and farther; in the cockpit the left and right arrows turn the pilot's head,
// which turns back when they are let go).
const TutorialPage kTutorialPageText[kTutorialPages] = {
    {"エルロン", "4 6", {"テンキーの 4と6で そうじゅうかんを", "ひだりみぎに たおします。", "エルロンが うごき きたいは", "たおした ほうへ かたむきます。"}, -1},
    {"エレベーター", "8 2", {"テンキーの 2で そうじゅうかんを ひくと", "きしゅが あがります。", "8で おすと きしゅが", "さがります。"}, -1},
    {"ラダー", "1 3", {"テンキーの 1と3で ラダーを ふみます。", "きしゅの むきが かわります。", "ちじょうでは まえあしで", "むきを かえます。"}, -1},
    {"フラップ", "F R", {"Fで フラップを 1だんずつ おろし", "Rで あげます。", "ひくい そくどでも とべるので", "りりくと ちゃくりくで つかいます。"}, -1},
    {"ギア", "G", {"Gで しゃりんを だしたり", "しまったり します。", "ちゃくりくの まえには", "かならず おろします。"}, -1},
    {"ブレーキ", "G", {"ちじょうでは Gが ブレーキです。", "そくどを おとして とまります。", "りりくの かっそうちゅうは", "つかいません。"}, -1},
    {"スポイラー", "A", {"Aで スポイラーを たてると", "そくどと こうどが さがります。", "ちゃくりく したあとにも", "つかいます。"}, -1},
    {"リバーサー", "Z", {"ジェットきは スロットルを しぼって", "Zを おしつづけると", "エンジンの ちからが まえに むき", "ちゃくりくごの ブレーキを たすけます。"}, -1},
    {"スロットル", "X Z", {"Xで スロットルを まえに おし", "パワーを あげます。", "Zで もどすと", "パワーが さがります。"}, -1},
    {"エンジン", "S", {"Sで エンジンを かけます。", "プロペラが まわりはじめ", "じきに いきおいよく", "まわりつづけます。"}, -1},
    {"してん きりかえ", "V [ ]", {"Vで コクピットと そとからの", "してんを きりかえます。", "そとからの してんでは [キーと ]キーで", "ちかづいたり はなれたり します。"}, -1},
    {"まわりを みる", "← → ↑ ↓", {"コクピットでは ←と→で ひだりみぎを", "みます。 はなすと まえに もどります。", "そとからの してんでは やじるしキーで", "ひこうきの まわりを まわります。"}, -1},
    {"そくどけい", "", {"くうきに たいする ひこうきの", "そくどを ノットで しめします。", "はりと したの まどの すうじは", "おなじ そくどです。"}, PANEL_PART_AIRSPEED},
    {"しせいしじき", "", {"そらと じめんの さかいめで", "きたいの かたむきと", "きしゅの あがりさがりを", "しめします。"}, PANEL_PART_ATTITUDE},
    {"こうどけい", "", {"いまの こうどを フィートで", "しめします。 ながい はりが 100、", "みじかい はりが 1000フィートの", "くらいです。"}, PANEL_PART_ALTIMETER},
    {"ほういけい", "", {"きしゅの むいている ほういを", "しめします。 まんなかの まどの", "すうじが いまの むきです。", "360が きた、 90が ひがしです。"}, PANEL_PART_HEADING},
    {"しょうこうけい", "", {"のぼりと くだりの はやさを", "1ぷんかんの フィートで", "しめします。 0より うえが", "のぼり、 したが くだりです。"}, PANEL_PART_VERTICAL_SPEED},
    {"エンジンけいき", "", {"みどりの ぼうが エンジンの ちから、", "しろい しるしが スロットルの いちです。", "エンジンが とまると ぼうが きえ、", "したに OFFと でます。"}, PANEL_PART_THRUST},
    {"ILS", "", {"たての ぼうは コース、 よこの ぼうは", "おりる みちすじです。 2ほんが", "まんなかで まじわるように すすみます。", "ILSの ある かっそうろの ちかくで でます。"}, PANEL_PART_ILS},
    {"めざす ひこうじょう", "B", {"TOの らんが めざす ひこうじょうです。", "Bで つぎの ひこうじょうに かわります。", "ほういけいの あかい しるしが", "その ほうがくを しめします。"}, PANEL_PART_TARGET},
};

namespace {

constexpr Rgba kWhite = {255, 255, 255, 255};
constexpr Rgba kInk = {28, 34, 52, 255};
constexpr Rgba kGold = {255, 206, 90, 255};
constexpr Rgba kNavy = {30, 50, 90, 255};
constexpr Rgba kSlideBack = {18, 36, 74, 255};  // the tutorial's screen colour
constexpr Rgba kLit = {kHighlightRgb[0], kHighlightRgb[1], kHighlightRgb[2], 255};   // the part a page is about
constexpr Rgba kFrame = {200, 210, 230, 255};
constexpr double kPi = 3.14159265358979323846;

// The panel is drawn three times the screen's size and shrunk into the pictures.
constexpr int kShotScale = 3;

// A point at an angle (degrees clockwise from straight up) and a radius from a centre.
void Polar(double cx, double cy, double deg, double r, double* x, double* y) {
    *x = cx + std::sin(deg * kPi / 180) * r;
    *y = cy - std::cos(deg * kPi / 180) * r;
}

// Cell k of the 3 x 3 grid, one texel in.
void CellOrigin(int k, int* x, int* y) {
    *x = 1 + 170 * (k % 3);
    *y = 1 + 170 * (k / 3);
}

void CellBack(Image& img, int x, int y) {
    FillRect(img, x, y, 170, 170, {28, 48, 92, 255});
    Outline(img, x, y, 170, 170, 2, {120, 150, 200, 255});
}

// The view page's two screens: the cockpit with its panel, and the outside view (the aircraft
// from behind) with the compact panel the outside views draw.
struct Screens {
    Image cockpit, outside;
};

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
void ControlCell(Image& img, int page, int k, const Screens& screens) {
    int x = 0, y = 0;
    CellOrigin(k, &x, &y);
    CellBack(img, x, y);
    TextIn(img, x, y + 4, 170, 20, kTutorialPageText[page].title, 14, kWhite);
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
        case 10:  // the view: the cockpit with its panel, or the outside view with the compact one
            Compose(img, k == 0 ? screens.cockpit : screens.outside, x + 15, y + 26);
            Outline(img, x + 14, y + 25, screens.cockpit.width + 2, screens.cockpit.height + 2, 1, {200, 210, 230, 255});
            lit = "V";
            break;
        default: {  // looking round: the pilot's head turned left or right; outside, the camera swung up
            if (k >= 7) {
                Line(img, cx - 45, cy + 20, cx + 45, cy + 20, 5, body);
                Disc(img, cx, cy + 20, 9, body);
                Line(img, cx, cy + 12, cx, cy - 2, 4, body);
                for (double d = 0; d <= 60; d += 3) {
                    double ax, ay, bx, by;
                    Polar(cx, cy + 20, d - 90, 55, &ax, &ay);
                    Polar(cx, cy + 20, d - 87, 55, &bx, &by);
                    Line(img, ax, ay, bx, by, 1.5, {255, 230, 120, 200});
                }
                double ex, ey;
                Polar(cx, cy + 20, (k == 7 ? 30.0 : 60.0) - 90, 55, &ex, &ey);
                Disc(img, ex, ey, 8, kLit);
                TextIn(img, x, y + 112, 170, 18, "そとからの してん", 13, kWhite);
                lit = "↑";
                break;
            }
            const double look = k == 0 ? 0 : k <= 3 ? -30.0 * k : 30.0 * (k - 3);
            Disc(img, cx, cy, 12, body);
            for (double d = -20; d <= 20; d += 2) {
                double ex, ey;
                Polar(cx, cy, look + d, 60, &ex, &ey);
                Line(img, cx, cy, ex, ey, 1.5, {255, 230, 120, 160});
            }
            lit = k == 0 ? "" : k <= 3 ? "←" : "→";
            break;
        }
    }
    KeyRow(img, x, y + 132, 170, kTutorialPageText[page].keys, lit, 12);
}

// ---- the instrument pages ----

// What the instruments read in flight on the pages: cruising at 100 kt and 2,000 ft towards
// runway 17, the target airfield a little to the right (the heading tape shows 14 degrees
// either side of the nose; an airfield beyond is an arrow at the tape's end).
PanelReading Cruise() {
    PanelReading r;
    r.airspeedKt = 100.0f;
    r.altitudeFt = 2000.0f;
    r.verticalSpeedFpm = 0.0f;
    r.pitchDeg = 2.0f;
    r.headingDeg = 166.0f;
    r.throttle = 0.7f;
    r.engineOutput = 0.7f;
    r.targetBearingDeg = 6.0f;
    return r;
}

// An instrument page's three readings (the slide's, then cells 2 and 5) and what the two cells
// are called.
struct PageReadings {
    PanelReading reading[3];
    const char* label[2];
};

PageReadings Readings(int page) {
    PageReadings p;
    for (PanelReading& r : p.reading) r = Cruise();
    PanelReading* r = p.reading;
    switch (page) {
    case 12:
        r[1].airspeedKt = 65.0f, r[2].airspeedKt = 140.0f;
        p.label[0] = "65ノット", p.label[1] = "140ノット";
        break;
    case 13:
        r[0].pitchDeg = 5.0f, r[0].bankDeg = -15.0f;
        r[1].pitchDeg = 10.0f, r[1].bankDeg = 20.0f;
        r[2].pitchDeg = -5.0f, r[2].bankDeg = -25.0f;
        p.label[0] = "みぎに かたむいて のぼり", p.label[1] = "ひだりに かたむいて くだり";
        break;
    case 14:
        r[1].altitudeFt = 1250.0f, r[2].altitudeFt = 3500.0f;
        p.label[0] = "1250フィート", p.label[1] = "3500フィート";
        break;
    case 15:
        r[1].headingDeg = 90.0f, r[2].headingDeg = 270.0f;
        p.label[0] = "ひがし 90", p.label[1] = "にし 270";
        break;
    case 16:
        r[0].verticalSpeedFpm = 500.0f, r[1].verticalSpeedFpm = 1200.0f, r[2].verticalSpeedFpm = -700.0f;
        p.label[0] = "のぼり 1200", p.label[1] = "くだり 700";
        break;
    case 17:
        r[1].throttle = 1.0f, r[1].engineOutput = 1.0f;
        r[2].throttle = 0.0f, r[2].engineRunning = false;
        p.label[0] = "パワー いっぱい", p.label[1] = "エンジンが とまっている";
        break;
    case 18:
        for (PanelReading& x : p.reading) x.ilsShown = true, x.altitudeFt = 1100.0f, x.verticalSpeedFpm = -500.0f;
        r[1].localiser = -0.6f, r[1].glideSlope = 0.5f;
        p.label[0] = "コースから ずれている", p.label[1] = "ただしい コース";
        break;
    default:
        r[1].targetAirfield = 1, r[1].targetBearingDeg = -10.0f;
        r[2].targetAirfield = 2, r[2].targetBearingDeg = 40.0f;
        p.label[0] = "MICは ひだり", p.label[1] = "TRCは ずっと みぎ";
        break;
    }
    return p;
}

// The parts a page's close-ups show, top to bottom: the target airfield's page shows the
// heading tape with its mark over the "TO" plate.
std::vector<PanelPart> CloseUpParts(int page) {
    const auto part = static_cast<PanelPart>(kTutorialPageText[page].part);
    if (part == PANEL_PART_TARGET) return {PANEL_PART_HEADING, PANEL_PART_TARGET};
    return {part};
}

// The parts cut from a shot (a screen kShotScale times its size), a few screen pixels around
// each, stacked and shrunk to fit the box at no more than maxZoom times the screen's size,
// centred in it and framed.
void CloseUp(Image& img, const Image& shot, const std::vector<PanelPart>& parts, int bx, int by, int bw, int bh, double maxZoom) {
    constexpr int kMargin = 4, kGap = 8;
    int w = 0, h = 0;
    for (PanelPart p : parts) {
        const PanelRect& r = AnalogCockpitPart(p);
        w = std::max(w, r.w + 2 * kMargin);
        h += r.h + 2 * kMargin;
    }
    h += kGap * (static_cast<int>(parts.size()) - 1);
    const double zoom = std::min({maxZoom, static_cast<double>(bw) / w, static_cast<double>(bh) / h});
    int y = by + static_cast<int>(std::lround((bh - h * zoom) / 2));
    for (PanelPart p : parts) {
        const PanelRect& r = AnalogCockpitPart(p);
        const int cw = static_cast<int>(std::lround((r.w + 2 * kMargin) * zoom));
        const int ch = static_cast<int>(std::lround((r.h + 2 * kMargin) * zoom));
        const int x = bx + (bw - cw) / 2;
        const Image cut = Resample(shot, (r.x - kMargin) * kShotScale, (r.y - kMargin) * kShotScale, (r.w + 2 * kMargin) * kShotScale,
                                   (r.h + 2 * kMargin) * kShotScale, cw, ch);
        Compose(img, cut, x, y);
        Outline(img, x - 2, y - 2, cw + 4, ch + 4, 2, kFrame);
        y += ch + static_cast<int>(std::lround(kGap * zoom));
    }
}

// Cell 8: where the part sits, the whole cockpit screen with the part framed.
void WhereOnThePanel(Image& img, int page, const Image& shot) {
    int x = 0, y = 0;
    CellOrigin(8, &x, &y);
    CellBack(img, x, y);
    TextIn(img, x, y + 3, 170, 20, "パネルの どこ？", 13, kWhite);
    const int sx = x + kScreenInCellX, sy = y + kScreenInCellY;
    const int sw = 640 / kScreenShrink, sh = 480 / kScreenShrink;
    Compose(img, Resample(shot, 0, 0, shot.width, shot.height, sw, sh), sx, sy);
    const PanelRect& r = AnalogCockpitPart(static_cast<PanelPart>(kTutorialPageText[page].part));
    const int g = kHighlightGap + kHighlightWidth;
    Outline(img, sx + r.x / kScreenShrink - g, sy + r.y / kScreenShrink - g, (r.x + r.w + kScreenShrink - 1) / kScreenShrink - r.x / kScreenShrink + 2 * g,
            (r.y + r.h + kScreenShrink - 1) / kScreenShrink - r.y / kScreenShrink + 2 * g, kHighlightWidth, kLit);
    TextIn(img, x, y + 147, 170, 20, kTutorialPageText[page].title, 13, kGold);
}

// The shots of an instrument page: its three readings over the cockpit's backdrop.
bool Shots(PanelCamera& camera, const PageReadings& readings, Image shots[3]) {
    for (int i = 0; i < 3; ++i) {
        shots[i] = CockpitBackdrop(kShotScale);
        if (!camera.Shoot(readings.reading[i], kShotScale, shots[i])) return false;
    }
    return true;
}

void InstrumentSlide(Image& img, int page, const Image shots[3], const PageReadings& readings) {
    const std::vector<PanelPart> parts = CloseUpParts(page);
    const bool keys = kTutorialPageText[page].keys[0] != '\0';
    CloseUp(img, shots[0], parts, 16, 74, 310, keys ? 196 : 254, 2.4);
    if (keys) {
        TextIn(img, 1, 284, 340, 16, "つかう キー", 13, kGold);
        KeyRow(img, 1, 302, 340, kTutorialPageText[page].keys, "", 16);
    }
    // Both diagrams of an instrument page come from this slide.
    for (int c = 0; c < 2; ++c) {
        int x = 0, y = 0;
        CellOrigin(c == 0 ? 2 : 5, &x, &y);
        CellBack(img, x, y);
        CloseUp(img, shots[c + 1], parts, x + 8, y + 8, 154, 128, 1.2);
        TextIn(img, x, y + 142, 170, 22, readings.label[c], 13, kGold);
    }
    WhereOnThePanel(img, page, shots[0]);
}

// ---- the twenty pages ----

bool Slide(int page, PanelCamera& camera, Image& img) {
    img = Image(512, 512, 0x000000FFu);
    FillRect(img, 0, 0, 512, 512, kSlideBack);
    FillRect(img, 1, 1, 340, 340, {40, 70, 120, 255});
    Outline(img, 1, 1, 340, 340, 3, kFrame);
    char number[8];
    std::snprintf(number, sizeof number, "%d/20", page + 1);
    Text(img, 12, 10, number, 14, kGold);
    TextIn(img, 1, 30, 340, 36, kTutorialPageText[page].title, 26, kWhite);
    if (page < kFirstInstrumentPage) {
        Aircraft(img, page);
        TextIn(img, 1, 284, 340, 16, "つかう キー", 13, kGold);
        KeyRow(img, 1, 302, 340, kTutorialPageText[page].keys, "", 16);
    } else {
        const PageReadings readings = Readings(page);
        Image shots[3];
        if (!Shots(camera, readings, shots)) return false;
        InstrumentSlide(img, page, shots, readings);
    }
    // The captions keep the screen's colour around their text (the screen is filled from one
    // of their texels).
    for (int c = 0; c < 2; ++c) {
        const int v = c == 0 ? 344 : 427;
        FillRect(img, 2, v, 321, 82, kSlideBack);
        Text(img, 24, v + 14, kTutorialPageText[page].caption[2 * c], 17, kWhite, 290);
        Text(img, 24, v + 44, kTutorialPageText[page].caption[2 * c + 1], 17, kWhite, 290);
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
    return true;
}

// The aircraft seen from behind on the outside view's backdrop.
void AircraftFromBehind(Image& img) {
    const Rgba body = {220, 226, 236, 255};
    Line(img, 170, 250, 470, 250, 12, body);
    Line(img, 270, 244, 370, 244, 8, body);
    Line(img, 320, 236, 320, 180, 10, body);
    Disc(img, 320, 250, 24, body);
    Disc(img, 320, 250, 10, {60, 64, 76, 255});
}

bool ViewScreens(PanelCamera& camera, Screens& screens) {
    constexpr int kW = 140, kH = 105;
    PanelReading r = Cruise();
    Image cockpit = CockpitBackdrop(1);
    if (!camera.Shoot(r, 1, cockpit)) return false;
    Image outside = CockpitBackdrop(1);
    AircraftFromBehind(outside);
    r.compact = true;
    if (!camera.Shoot(r, 1, outside)) return false;
    screens.cockpit = Resample(cockpit, 0, 0, 640, 480, kW, kH);
    screens.outside = Resample(outside, 0, 0, 640, 480, kW, kH);
    return true;
}

Image Diagram(int page, const Screens& screens) {
    Image img(512, 512, 0x00000000u);
    for (int k = 0; k < 9; ++k) ControlCell(img, page, k, screens);
    return img;
}

}  // namespace

bool WriteTutorialArt(const Context& ctx) {
    PanelCamera camera(ctx.dataDir);
    Screens screens;
    if (!ViewScreens(camera, screens)) {
        std::fprintf(stderr, "worldgen: the cockpit's panel could not be drawn for the tutorial: %s\n", camera.Fault().c_str());
        return false;
    }
    char name[16];
    for (int p = 0; p < kTutorialPages; ++p) {
        Image slide;
        if (!Slide(p, camera, slide)) {
            std::fprintf(stderr, "worldgen: the cockpit's panel could not be drawn for tutorial page %d: %s\n", p + 1,
                         camera.Fault().c_str());
            return false;
        }
        std::snprintf(name, sizeof name, "T%02d_00.DDS", p + 1);
        if (!WriteDataFile(ctx, name, EncodeDds(slide))) return false;
        if (p < kFirstInstrumentPage) {
            std::snprintf(name, sizeof name, "T%02d_01.DDS", p + 1);
            if (!WriteDataFile(ctx, name, EncodeDds(Diagram(p, screens)))) return false;
        }
    }
    return true;
}

}  // namespace worldgen
