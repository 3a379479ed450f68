#include "tools/worldgen/panel_art.h"

#include "tools/worldgen/worldgen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace worldgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kFace = 0xD0141814u;     // dial faces and tape backs: dark, slightly see-through
constexpr uint32_t kFrame = 0xFF2A2D2Fu;    // instrument frames: dark grey metal
constexpr uint32_t kGreenLamp = 0xFF30E040u;
constexpr uint32_t kAmber = 0xFFFFB020u;
constexpr uint32_t kPaper = 0xFFD8DCD8u;    // light panel behind the compact flap labels

// 5 x 7 glyphs, one string of 7 rows of 5 columns each.
struct Glyph {
    char c;
    const char* rows[7];
};
constexpr Glyph kFont[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
};

class Canvas {
public:
    Canvas() : m_px(static_cast<size_t>(kPanelArtSize) * kPanelArtSize, 0u) {}

    // Blends colour over the texel with coverage a (0..1), keeping it inside the clip box.
    void Blend(int x, int y, uint32_t colour, double a) {
        if (x < m_cl || y < m_ct || x > m_cr || y > m_cb || a <= 0.0) return;
        if (x < 0 || y < 0 || x >= kPanelArtSize || y >= kPanelArtSize) return;
        a = std::min(a, 1.0) * (((colour >> 24) & 255) / 255.0);
        uint32_t& d = m_px[static_cast<size_t>(y) * kPanelArtSize + static_cast<size_t>(x)];
        const double da = ((d >> 24) & 255) / 255.0;
        const double oa = a + da * (1.0 - a);
        auto ch = [&](int shift) {
            const double s = (colour >> shift) & 255, t = (d >> shift) & 255;
            return oa <= 0.0 ? 0u : static_cast<uint32_t>(std::lround((s * a + t * da * (1.0 - a)) / oa));
        };
        d = (static_cast<uint32_t>(std::lround(oa * 255.0)) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
    }
    void Set(int x, int y, uint32_t colour) {
        if (x >= 0 && y >= 0 && x < kPanelArtSize && y < kPanelArtSize)
            m_px[static_cast<size_t>(y) * kPanelArtSize + static_cast<size_t>(x)] = colour;
    }
    void Fill(int x, int y, int w, int h, uint32_t colour) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Set(i, j, colour);
    }
    void Box(int x, int y, int w, int h, uint32_t colour) {
        Fill(x, y, w, 1, colour);
        Fill(x, y + h - 1, w, 1, colour);
        Fill(x, y, 1, h, colour);
        Fill(x + w - 1, y, 1, h, colour);
    }
    // Restricts drawing to a cell (inclusive).
    void Clip(int x, int y, int w, int h) {
        m_cl = x;
        m_ct = y;
        m_cr = x + w - 1;
        m_cb = y + h - 1;
    }
    void NoClip() { m_cl = m_ct = 0, m_cr = m_cb = kPanelArtSize - 1; }
    // A round-capped line of the given width, antialiased (texel centres at +0.5).
    void Line(double x0, double y0, double x1, double y1, double width, uint32_t colour) {
        const double r = width / 2.0;
        const int l = static_cast<int>(std::floor(std::min(x0, x1) - r - 1)), t = static_cast<int>(std::floor(std::min(y0, y1) - r - 1));
        const int rr = static_cast<int>(std::ceil(std::max(x0, x1) + r + 1)), b = static_cast<int>(std::ceil(std::max(y0, y1) + r + 1));
        const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= rr; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                double u = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0.0;
                u = std::clamp(u, 0.0, 1.0);
                const double ex = x0 + u * dx - px, ey = y0 + u * dy - py;
                Blend(x, y, colour, r + 0.5 - std::sqrt(ex * ex + ey * ey));
            }
    }
    // A ring between two radii about (cx, cy), antialiased.
    void Ring(double cx, double cy, double r0, double r1, uint32_t colour) {
        for (int y = static_cast<int>(cy - r1 - 2); y <= static_cast<int>(cy + r1 + 2); ++y)
            for (int x = static_cast<int>(cx - r1 - 2); x <= static_cast<int>(cx + r1 + 2); ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                Blend(x, y, colour, std::min(d - r0 + 0.5, r1 + 0.5 - d));
            }
    }
    void Disc(double cx, double cy, double r, uint32_t colour) { Ring(cx, cy, -1.0, r, colour); }
    // A filled convex polygon (even-odd test on texel centres with 4 x 4 samples).
    void Polygon(const double* xy, int n, uint32_t colour) {
        double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
        for (int i = 0; i < n; ++i) {
            l = std::min(l, xy[2 * i]);
            r = std::max(r, xy[2 * i]);
            t = std::min(t, xy[2 * i + 1]);
            b = std::max(b, xy[2 * i + 1]);
        }
        for (int y = static_cast<int>(std::floor(t)); y <= static_cast<int>(std::ceil(b)); ++y)
            for (int x = static_cast<int>(std::floor(l)); x <= static_cast<int>(std::ceil(r)); ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
                        bool in = false;
                        for (int i = 0, j = n - 1; i < n; j = i++) {
                            const double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
                            if (((yi > py) != (yj > py)) && (px < (xj - xi) * (py - yi) / (yj - yi) + xi)) in = !in;
                        }
                        hits += in ? 1 : 0;
                    }
                Blend(x, y, colour, hits / 16.0);
            }
    }
    void Triangle(double x0, double y0, double x1, double y1, double x2, double y2, uint32_t colour) {
        const double xy[6] = {x0, y0, x1, y1, x2, y2};
        Polygon(xy, 3, colour);
    }
    // Text in the 5 x 7 font, each font texel sx x sy texels, one font column between glyphs.
    void Text(int x, int y, const std::string& s, uint32_t colour, int sx = 1, int sy = 1) {
        for (char c : s) {
            for (const Glyph& g : kFont) {
                if (g.c != c) continue;
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (g.rows[row][col] == '#') Fill(x + col * sx, y + row * sy, sx, sy, colour);
            }
            x += 6 * sx;
        }
    }
    // Large text 13 texels high (font rows 2, 2, 2, 1, 2, 2, 2 texels), twice as wide.
    void CaptionText(int cx, int y, const std::string& s, uint32_t colour) {
        static constexpr int kRowTop[7] = {0, 2, 4, 6, 7, 9, 11};
        static constexpr int kRowH[7] = {2, 2, 2, 1, 2, 2, 2};
        int x = cx - TextWidth(s, 2) / 2;
        for (char ch : s) {
            for (const Glyph& g : kFont) {
                if (g.c != ch) continue;
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (g.rows[row][col] == '#') Fill(x + col * 2, y + kRowTop[row], 2, kRowH[row], colour);
            }
            x += 12;
        }
    }
    static int TextWidth(const std::string& s, int sx = 1) { return s.empty() ? 0 : static_cast<int>(s.size()) * 6 * sx - sx; }
    void TextCentred(int cx, int y, const std::string& s, uint32_t colour, int sx = 1, int sy = 1) {
        Text(cx - TextWidth(s, sx) / 2, y, s, colour, sx, sy);
    }

    std::vector<uint32_t> m_px;

private:
    int m_cl = 0, m_ct = 0, m_cr = kPanelArtSize - 1, m_cb = kPanelArtSize - 1;
};

// A point at angle deg (clockwise from up) and radius r about (cx, cy).
void Polar(double cx, double cy, double deg, double r, double* x, double* y) {
    *x = cx + r * std::sin(deg * kPi / 180.0);
    *y = cy - r * std::cos(deg * kPi / 180.0);
}

void Tick(Canvas& c, double cx, double cy, double deg, double r0, double r1, double width) {
    double x0, y0, x1, y1;
    Polar(cx, cy, deg, r0, &x0, &y0);
    Polar(cx, cy, deg, r1, &x1, &y1);
    c.Line(x0, y0, x1, y1, width, kWhite);
}

void LabelAt(Canvas& c, double cx, double cy, double deg, double r, const std::string& s) {
    double x, y;
    Polar(cx, cy, deg, r, &x, &y);
    c.Text(static_cast<int>(std::lround(x - Canvas::TextWidth(s) / 2.0)), static_cast<int>(std::lround(y - 3.5)), s, kWhite);
}

// A box of texels, [x0, x1) by [y0, y1).
struct TexelBox {
    int x0, y0, x1, y1;
};

// The read-out windows the panel lays over the dials (their screen places less the dials'
// own, in the dials' texels): no scale label may sit under them.
constexpr TexelBox kAirspeedWindow = {2 + 96 - 58, 2 + 362 - 293, 2 + 96 - 58 + 50, 2 + 362 - 293 + 25};
constexpr TexelBox kAltimeterWindow = {128 + 358 - 330, 2 + 365 - 293, 128 + 358 - 330 + 72, 2 + 365 - 293 + 25};

// The radius at which a scale label at an angle clears the window by a texel: r0, or further
// out where the window would cover it.
double LabelRadius(double cx, double cy, double deg, double r0, const std::string& s, const TexelBox& window) {
    const int w = Canvas::TextWidth(s);
    for (double r = r0; r < r0 + 24.0; r += 0.5) {
        double x, y;
        Polar(cx, cy, deg, r, &x, &y);
        const int lx = static_cast<int>(std::lround(x - w / 2.0)), ly = static_cast<int>(std::lround(y - 3.5));
        if (lx + w < window.x0 || lx > window.x1 || ly + 7 < window.y0 || ly > window.y1) return r;
    }
    return r0;
}

// A dial's scale: ticks from r0 (major) or rMinor to rOuter at their angles, labels at rLabel,
// a label the window would hide moved out past it with the ticks beside it shortened.
struct ScaleMark {
    double deg;
    bool major;
    std::string label;   // empty: no label
};
void Scale(Canvas& c, double cx, double cy, const std::vector<ScaleMark>& marks, double rMajor, double rMinor,
           double rOuter, double rLabel, const TexelBox& window) {
    std::vector<std::pair<double, double>> moved;   // angle and radius of the labels moved out
    for (const ScaleMark& m : marks) {
        if (m.label.empty()) continue;
        const double r = LabelRadius(cx, cy, m.deg, rLabel, m.label, window);
        if (r != rLabel) moved.emplace_back(m.deg, r);
        LabelAt(c, cx, cy, m.deg, r, m.label);
    }
    for (const ScaleMark& m : marks) {
        double inner = m.major ? rMajor : rMinor;
        for (const auto& [deg, r] : moved)
            if (std::abs(m.deg - deg) < 12.0) inner = std::max(inner, std::min(r + 6.0, rOuter - 2.0));
        Tick(c, cx, cy, m.deg, inner, rOuter, m.major ? 2.0 : 1.2);
    }
}

// The needle angle of the airspeed dial for a speed (the dial's own non-linear scale).
double AirspeedAngle(double s) {
    if (s < 40.0) return s * 0.9;
    if (s <= 200.0) return (s - 40.0) * 1.8 + 36.0;
    return 324.0;
}

void DialFace(Canvas& c, int u, int v, int size, double cx, double cy) {
    c.Clip(u, v, size, size);
    c.Disc(cx, cy, size / 2.0 - 1.0, kFace);
    c.Ring(cx, cy, size / 2.0 - 3.0, size / 2.0 - 1.0, kWhite);
}

void AirspeedDial(Canvas& c) {
    const double cx = 62, cy = 62;   // the needle's pivot
    DialFace(c, 2, 2, 122, cx, cy);
    std::vector<ScaleMark> marks;
    for (int s = 0; s <= 200; s += 5) {
        const bool major = s % 20 == 0;
        marks.push_back({AirspeedAngle(s), major, major && s >= 40 ? std::to_string(s) : std::string()});
    }
    // The ticks of every 10 kt reach in between the short and the long ones.
    Scale(c, cx, cy, marks, 44, 52, 56, 36, kAirspeedWindow);
    for (int s = 10; s <= 190; s += 20) Tick(c, cx, cy, AirspeedAngle(s), 49, 56, 1.2);
    c.TextCentred(static_cast<int>(cx), 40, "KNOTS", kWhite);
    c.NoClip();
}

void AltimeterDial(Canvas& c) {
    const double cx = 188, cy = 62;
    DialFace(c, 128, 2, 122, cx, cy);
    std::vector<ScaleMark> marks;
    for (int k = 0; k < 50; ++k) marks.push_back({k * 7.2, k % 5 == 0, k % 5 == 0 ? std::to_string(k / 5) : std::string()});
    Scale(c, cx, cy, marks, 46, 52, 56, 37, kAltimeterWindow);
    c.TextCentred(static_cast<int>(cx), 36, "ALT", kWhite);
    c.TextCentred(static_cast<int>(cx), 46, "FT", kWhite);
    c.NoClip();
}

void VerticalSpeedDial(Canvas& c) {
    const double cx = 439, cy = 61;
    DialFace(c, 379, 1, 123, cx, cy);
    for (int f = -4000; f <= 4000; f += 250) {
        const bool major = f % 1000 == 0;
        if (std::abs(f) > 2000 && f % 1000 != 0) continue;
        Tick(c, cx, cy, f * 0.036 - 90.0, major ? 45 : 51, 56, major ? 2.2 : 1.2);
    }
    for (int f : {0, 1000, 2000, 4000, -1000, -2000}) LabelAt(c, cx, cy, f * 0.036 - 90.0, 37, std::to_string(std::abs(f) / 1000));
    c.Text(static_cast<int>(cx) - 4, 36, "UP", kWhite);
    c.Text(static_cast<int>(cx) - 4, 80, "DN", kWhite);
    c.TextCentred(static_cast<int>(cx) + 10, 58, "VS", kWhite);
    c.NoClip();
}

// A needle in a cell whose pivot lies at (px, py) of the cell, pointing up.
void Needle(Canvas& c, int u, int v, int w, int h, double px, double py, double tipWidth, double baseWidth) {
    c.Clip(u, v, w, h);
    const double x = u + px + 0.5;
    const double poly[8] = {x - tipWidth / 2, v + 1.0, x + tipWidth / 2, v + 1.0, x + baseWidth / 2, v + py, x - baseWidth / 2, v + py};
    c.Polygon(poly, 4, kWhite);
    c.Line(x, v + py, x, std::min(v + h - 1.0, v + py + 5.0), baseWidth, kWhite);
    c.NoClip();
}

void Window(Canvas& c, int u, int v, int w, int h) {
    c.Fill(u, v, w, h, 0xF0050605u);
    c.Box(u, v, w, h, kWhite);
}

void TapeBack(Canvas& c, int u, int v, int w, int h, int boxLeft, int boxTop, int boxW) {
    c.Fill(u, v, w, h, kFace);
    c.Box(u, v, w, h, kWhite);
    // The read-out box with a notch pointing at the scale.
    c.Fill(u + boxLeft, v + boxTop, boxW, 24, 0xFF000000u);
    c.Box(u + boxLeft, v + boxTop, boxW, 24, kWhite);
    const double tip = u + boxLeft + boxW + 6.0, mid = v + boxTop + 12.0;
    c.Triangle(u + boxLeft + boxW - 1.0, mid - 6, tip, mid, u + boxLeft + boxW - 1.0, mid + 6, kWhite);
}

void Plate(Canvas& c, int u, int v, int w, int h, const std::string& text) {
    c.Fill(u, v, w, h, 0xE0101010u);
    c.Box(u + 1, v + 1, w - 2, h - 2, kWhite);
    c.Text(u + 6, v + 9, text, kWhite);
}

void Lamp(Canvas& c, int u, int v, int w, int h, uint32_t colour, const std::string& top, const std::string& bottom) {
    c.Fill(u + 1, v + 1, w - 2, h - 2, 0xFF101010u);
    c.Fill(u + 3, v + 3, w - 6, h - 6, colour);
    c.TextCentred(u + w / 2, v + 8, top, 0xFF101010u);
    c.TextCentred(u + w / 2, v + 21, bottom, 0xFF101010u);
}

// A wing section with its flap turned down by deg, on a light panel that carries the label.
void FlapPicture(Canvas& c, int u, int v, double deg) {
    c.Fill(u + 1, v + 1, 60, 35, kPaper);
    c.Box(u + 1, v + 1, 60, 35, 0xFF404040u);
    c.Clip(u, v, 62, 37);
    const double y = v + 10.0;
    const double wing[10] = {u + 8.0, y, u + 14.0, y - 4.0, u + 36.0, y - 3.0, u + 40.0, y + 1.0, u + 10.0, y + 2.5};
    c.Polygon(wing, 5, 0xFF202020u);
    const double a = deg * kPi / 180.0;
    c.Line(u + 41.0, y, u + 41.0 + 14.0 * std::cos(a), y + 14.0 * std::sin(a), 3.0, 0xFF202020u);
    c.NoClip();
}

void Arrow(Canvas& c, int u, int v, int w, int h, int dir) {   // dir: 0 up, 1 left, 2 right
    const double l = u + 1, r = u + w - 1, t = v + 1, b = v + h - 1, mx = u + w / 2.0, my = v + h / 2.0;
    if (dir == 0) c.Triangle(mx, t, r, b, l, b, kWhite);
    else if (dir == 1) c.Triangle(l, my, r, t, r, b, kWhite);
    else c.Triangle(r, my, l, b, l, t, kWhite);
}

void Digits(Canvas& c) {
    for (int d = 0; d < 10; ++d) {
        const std::string s(1, static_cast<char>('0' + d));
        c.Text(103 + 12 * d + 1, 457, s, kWhite, 2, 2);                              // read-outs
        c.Text(246 + 21 * (d % 5) + 3, (d < 5 ? 417 : 439) + 2, s, kWhite, 3, 2);     // boxes
        c.Text(352 + 8 * d + 1, 448, s, kWhite);                                      // scales
    }
    c.Text(223 + 1, 457, "0", kWhite, 2, 2);   // the dim leading zero
}

}  // namespace

std::vector<uint32_t> PaintPanelTexture() {
    Canvas c;
    AirspeedDial(c);
    AltimeterDial(c);
    VerticalSpeedDial(c);

    // Needles and pointers: the pivot as the gauges turn them.
    Needle(c, 442, 127, 8, 42, 3.5, 36, 1.0, 3.0);     // airspeed
    Needle(c, 248, 319, 10, 47, 4, 41, 1.5, 4.0);      // thousands of feet, vertical speed
    Needle(c, 426, 128, 10, 22, 4.5, 21, 2.0, 7.0);    // ten thousands (a short broad hand)
    c.Clip(267, 321, 14, 56);                          // hundred thousands: thin, with a tip
    c.Line(273.5, 330, 273.5, 376, 1.2, kWhite);
    c.Triangle(273.5, 321.5, 280, 331, 267, 331, kWhite);
    c.NoClip();

    // Solid cells: ticks, bars, the ladder marks, the horizon line, fills.
    c.Fill(172, 318, 41, 23, kWhite);
    c.Fill(156, 174, 11, 3, kWhite);
    c.Fill(160, 179, 3, 11, kWhite);

    Window(c, 80, 126, 72, 25);   // altimeter
    Window(c, 80, 151, 50, 25);   // airspeed
    Window(c, 79, 175, 43, 24);   // heading

    // ILS: a square instrument with deviation dots.
    c.Fill(1, 125, 78, 78, kFace);
    c.Box(1, 125, 78, 78, kWhite);
    c.Box(3, 127, 74, 74, kWhite);
    for (int k = -2; k <= 2; ++k) {
        if (k == 0) continue;
        c.Ring(1 + 37.5 + 14 * k, 125 + 39.5, 1.5, 2.8, kWhite);
        c.Ring(1 + 37.5, 125 + 39.5 + 14 * k, 1.5, 2.8, kWhite);
    }
    c.Ring(1 + 37.5, 125 + 39.5, 5, 6.5, kWhite);
    c.Text(4, 193, "ILS", kWhite);

    TapeBack(c, 21, 204, 74, 147, 2, 72, 42);    // airspeed tape
    // Altimeter tape: the read-out box between the two scale windows, across the whole tape.
    c.Fill(98, 203, 71, 148, kFace);
    c.Box(98, 203, 71, 148, kWhite);
    c.Fill(98, 203 + 75, 71, 23, 0xFF000000u);
    c.Box(98, 203 + 75, 71, 23, kWhite);

    // Caption boxes: the compact box and the engine caption share one; the speed and
    // altitude boxes; the heading tape's frame.
    c.Fill(153, 125, 47, 17, 0xF0080808u);
    c.Box(153, 125, 47, 17, kWhite);
    c.Fill(234, 126, 22, 37, 0xF0080808u);
    c.Fill(234, 126, 22, 1, kWhite);
    c.Fill(234, 162, 22, 1, kWhite);
    c.Fill(234, 126, 1, 37, kWhite);
    c.Fill(203, 125, 23, 45, 0xD0101010u);
    c.Fill(203, 125, 23, 1, kWhite);
    c.Fill(203, 168, 23, 1, kWhite);
    c.Fill(203, 125, 1, 44, kWhite);

    // Marks and arrows.
    Arrow(c, 189, 145, 12, 12, 0);
    Arrow(c, 162, 145, 12, 12, 1);
    Arrow(c, 175, 145, 12, 12, 2);
    Arrow(c, 131, 152, 16, 13, 1);
    Arrow(c, 149, 152, 13, 13, 2);
    c.Triangle(130, 170, 137, 176.5, 130, 183, kWhite);   // throttle marker: ▶ ◀ with a bar
    c.Triangle(145, 170, 138, 176.5, 145, 183, kWhite);
    c.Fill(130, 176, 16, 1, kWhite);

    // Compass rose: an arc band about the rose's centre with a lubber mark on top.
    c.Clip(340, 171, 149, 147);
    c.Ring(340 + 74.5, 171 + 175.5, 116, 146, 0xC0101410u);
    c.Ring(340 + 74.5, 171 + 175.5, 140.5, 142, kWhite);
    c.Triangle(340 + 74.5, 171 + 36, 340 + 69.5, 171 + 28, 340 + 79.5, 171 + 28, kWhite);
    c.NoClip();

    // Attitude frames: the rectangular one holds the compact one; both windows left clear.
    c.Fill(172, 169, 164, 146, kFrame);
    c.Box(172, 169, 164, 146, 0xFF606468u);
    c.Fill(195, 175, 114, 116, 0x00000000u);
    // Roll scale: an arc with marks at 0, 10, 20, 30, 45 and 60 degrees each way.
    c.Clip(266, 131, 97, 33);
    for (int a : {-60, -45, -30, -20, -10, 0, 10, 20, 30, 45, 60}) Tick(c, 314.5, 187.5, a, 52, a % 30 == 0 ? 59 : 56, 1.5);
    c.NoClip();
    Arrow(c, 199, 346, 11, 20, 0);   // roll pointers
    // The glass panel's ILS pointers: the localizer's points up from below the display, the
    // glide slope's points right from its left.
    Arrow(c, 404, 143, 13, 18, 0);
    Arrow(c, 401, 128, 18, 13, 2);
    // The aircraft symbol: two wing bars with their drops and a centre dot.
    c.Fill(133, 398, 26, 3, kAmber);
    c.Fill(156, 398, 3, 7, kAmber);
    c.Fill(183, 398, 26, 3, kAmber);
    c.Fill(183, 398, 3, 7, kAmber);
    c.Fill(168, 397, 6, 6, kAmber);
    // The round bezel: dark outside the window, a ring and the roll marks.
    c.Clip(386, 322, 122, 122);
    for (int y = 322; y < 444; ++y)
        for (int x = 386; x < 508; ++x) {
            const double d = std::hypot(x + 0.5 - 446.5, y + 0.5 - 382.5);
            c.Blend(x, y, kFrame, d - 60.0);
        }
    c.Ring(446.5, 382.5, 60, 61.5, 0xFF808488u);
    for (int a : {-60, -45, -30, -20, -10, 0, 10, 20, 30, 45, 60}) Tick(c, 446.5, 382.5, a, 52, a % 30 == 0 ? 59 : 56, 1.5);
    // The fixed aircraft symbol in the middle of the round window.
    c.Fill(410, 383, 24, 3, kAmber);
    c.Fill(431, 383, 3, 6, kAmber);
    c.Fill(460, 383, 24, 3, kAmber);
    c.Fill(460, 383, 3, 6, kAmber);
    c.Fill(444, 382, 5, 5, kAmber);
    c.NoClip();

    // Thrust bar: a solid frame (the gauge tints it), a scale of tenths above the zero line
    // and the reverse range below it.
    c.Fill(226, 333, 17, 120, kWhite);
    for (int k = 0; k <= 10; ++k) c.Fill(7, 211 + 2 + 8 * k, k % 5 == 0 ? 7 : 4, 1, kWhite);
    c.Fill(7, 211, 1, 101, kWhite);
    for (int k = 1; k <= 2; ++k) c.Fill(7, 211 + 82 + 9 * k, 3, 1, 0xFFFF4040u);

    // Compact lamps and flap pictures.
    Lamp(c, 2, 390, 62, 37, kGreenLamp, "GEAR", "DOWN");
    Lamp(c, 2, 351, 62, 37, kAmber, "SPOILER", "OUT");
    FlapPicture(c, 66, 351, 12);
    FlapPicture(c, 66, 390, 25);
    FlapPicture(c, 129, 351, 40);

    // Captions of the digital boxes.
    c.Text(4, 433, "SPEED", kWhite);
    c.Text(47, 433, "KNOTS", kWhite);
    c.Text(96, 433, "ALT", kWhite);
    c.Text(135, 433, "FT", kWhite);
    // Engine state captions.
    c.TextCentred(245 + 17, 461, "OFF", kAmber);
    c.TextCentred(282 + 17, 461, "REV", kAmber);
    c.TextCentred(319 + 17, 461, "CUT", kWhite);

    // Lamp and label row: gear down (green), up, the flap settings, the airfields.
    c.TextCentred(2 + 29, 475, "DOWN", kGreenLamp);
    c.TextCentred(61 + 13, 475, "UP", kWhite);
    c.TextCentred(89 + 5, 475, "10", kWhite);
    c.TextCentred(102 + 9, 475, "15", kWhite);
    c.TextCentred(122 + 8, 475, "20", kWhite);
    c.TextCentred(140 + 13, 475, "25", kWhite);
    c.TextCentred(169 + 12, 475, "FULL", kWhite);
    const char* airfields[5] = {"SHC", "MIC", "TRC", "ISC", "HTC"};
    const int captionU[4] = {195, 271, 340, 417};
    const int captionW[4] = {75, 68, 75, 75};
    for (int i = 0; i < 4; ++i) c.CaptionText(captionU[i] + captionW[i] / 2, 472, airfields[i], kWhite);
    c.CaptionText(2 + 49, 458, airfields[4], kWhite);

    // Name plates.
    Plate(c, 2, 486, 122, 25, "GEAR");
    Plate(c, 124, 486, 92, 25, "FLAPS");
    Plate(c, 218, 486, 122, 25, "SPOILER");
    Plate(c, 343, 486, 157, 25, "");
    c.Text(354, 494, "TO", kWhite);

    Digits(c);
    c.Set(506, 506, 0);
    return c.m_px;
}

std::vector<uint32_t> PaintNumberTexture() {
    Canvas c;
    for (int d = 0; d < 10; ++d) c.Text(19 * d, 64 + 3, std::string(1, static_cast<char>('0' + d)), kWhite, 2, 2);
    // The menus' number fields: 8 x 16 cells at (19d + 1, 106).
    for (int d = 0; d < 10; ++d) c.Text(19 * d + 3, 106 + 1, std::string(1, static_cast<char>('0' + d)), kWhite, 1, 2);
    // The canvas is the panel texture's size: keep its top-left 256 x 256.
    std::vector<uint32_t> out(static_cast<size_t>(kNumberArtSize) * kNumberArtSize);
    for (int y = 0; y < kNumberArtSize; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * kNumberArtSize], &c.m_px[static_cast<size_t>(y) * kPanelArtSize],
                    sizeof(uint32_t) * kNumberArtSize);
    return out;
}

Image ArgbImage(const std::vector<uint32_t>& argb, int width, int height) {
    Image img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y) * width + x];
            img.Set(x, y, static_cast<uint8_t>((p >> 16) & 255), static_cast<uint8_t>((p >> 8) & 255),
                    static_cast<uint8_t>(p & 255), static_cast<uint8_t>(p >> 24));
        }
    return img;
}

void DrawPanelText(Image& img, int x, int y, const std::string& s, uint8_t r, uint8_t g, uint8_t b, int sx, int sy) {
    for (char c : s) {
        for (const Glyph& gl : kFont) {
            if (gl.c != c) continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (gl.rows[row][col] == '#')
                        img.Fill(x + col * sx, y + row * sy, x + (col + 1) * sx, y + (row + 1) * sy, r, g, b);
        }
        x += 6 * sx;
    }
}

int PanelTextWidth(const std::string& s, int sx) { return Canvas::TextWidth(s, sx); }

bool WritePanelArt(const Context& ctx) {
    return WriteDataFile(ctx, "INST_PNL.tga", EncodeTga(ArgbImage(PaintPanelTexture(), kPanelArtSize, kPanelArtSize))) &&
           WriteDataFile(ctx, "number.dds", EncodeDds(ArgbImage(PaintNumberTexture(), kNumberArtSize, kNumberArtSize)));
}

}  // namespace worldgen
