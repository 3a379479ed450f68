#include "tools/worldgen/airfield_markings.h"

#include <cmath>

namespace worldgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGuideWidth = 0.5;

// Runway paint, in metres (the usual sizes for a precision runway).
constexpr double kThresholdIn = 6, kThresholdLength = 30, kBarWidth = 1.8;
constexpr double kDesignatorIn = 48, kDigitHeight = 18, kDigitWidth = 6, kStroke = 1.5, kDigitGap = 3;
constexpr double kCentreDash = 30, kCentreGap = 20, kCentreWidth = 0.9, kCentreIn = 78;
constexpr double kZoneLength = 22.5, kZoneBar = 3, kZoneSpacing = 1.5, kZoneInner = 9;
constexpr double kSideStripe = 0.9, kSideInset = 0.3;

// A rectangle in the runway frame.
Mark Box(bool yellow, double s0, double s1, double l0, double l1) { return Mark{yellow, Rect(s0, s1, l0, l1)}; }

// A bar of the given width from p to q (s, l in Vec2 x, z), reaching half its width beyond each
// end so that the bars of a line overlap at its joints.
Mark Bar(Vec2 p, Vec2 q, double width) {
    const double ds = q.x - p.x, dl = q.z - p.z, len = std::hypot(ds, dl);
    const double us = ds / len, ul = dl / len, h = width / 2;
    const Vec2 a{p.x - us * h, p.z - ul * h}, b{q.x + us * h, q.z + ul * h};
    // The normal, a quarter turn from the direction.
    const double ns = -ul * h, nl = us * h;
    return Mark{true, Quad{{a.x + ns, b.x + ns, b.x - ns, a.x - ns}, {a.z + nl, b.z + nl, b.z - nl, a.z - nl}}};
}

// The points of a guide line with each corner rounded into an arc of the line's radius.
std::vector<Vec2> Rounded(const GuideLine& g) {
    std::vector<Vec2> out = {g.sl.front()};
    for (size_t i = 1; i + 1 < g.sl.size(); ++i) {
        const Vec2 p = g.sl[i - 1], c = g.sl[i], n = g.sl[i + 1];
        double us = c.x - p.x, ul = c.z - p.z, vs = n.x - c.x, vl = n.z - c.z;
        const double lu = std::hypot(us, ul), lv = std::hypot(vs, vl);
        us /= lu, ul /= lu, vs /= lv, vl /= lv;
        const double turn = std::atan2(us * vl - ul * vs, us * vs + ul * vl);  // signed, radians
        if (g.turnRadius <= 0 || std::fabs(turn) < 1e-3) {
            out.push_back(c);
            continue;
        }
        const double d = g.turnRadius * std::tan(std::fabs(turn) / 2);
        const Vec2 t1{c.x - us * d, c.z - ul * d};
        // The centre lies a radius from the first tangent point, on the side the line turns to.
        const double side = turn > 0 ? 1 : -1;
        const Vec2 centre{t1.x - ul * side * g.turnRadius, t1.z + us * side * g.turnRadius};
        const double a0 = std::atan2(t1.z - centre.z, t1.x - centre.x);
        const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(turn) / (kPi / 16))));
        for (int k = 0; k <= steps; ++k) {
            const double a = a0 + turn * k / steps;
            out.push_back({centre.x + g.turnRadius * std::cos(a), centre.z + g.turnRadius * std::sin(a)});
        }
    }
    out.push_back(g.sl.back());
    return out;
}

// The strokes of a runway digit in a box kDigitWidth wide and kDigitHeight tall (x to the right,
// y up, as the pilot reads it): x0, x1, y0, y1.
struct Stroke {
    double x0, x1, y0, y1;
};
std::vector<Stroke> DigitStrokes(int digit) {
    const double w = kDigitWidth, h = kDigitHeight, t = kStroke, m = h / 2;
    const Stroke a{0, w, h - t, h}, b{w - t, w, m, h}, c{w - t, w, 0, m}, d{0, w, 0, t}, e{0, t, 0, m}, f{0, t, m, h},
        g{0, w, m - t / 2, m + t / 2};
    switch (digit) {
    case 0: return {a, b, c, d, e, f};
    case 1: return {{(w - t) / 2, (w + t) / 2, 0, h}};
    case 2: return {a, b, g, e, d};
    case 3: return {a, b, g, c, d};
    case 4: return {f, g, b, c};
    case 5: return {a, f, g, c, d};
    case 6: return {a, f, g, e, d, c};
    case 7: return {a, b, c};
    case 8: return {a, b, c, d, e, f, g};
    default: return {a, b, c, d, f, g};
    }
}

// The white paint at one end of the runway: threshold bars, designator, touchdown zone and
// aiming point, for landing from the threshold at sT in direction dir (+1 or -1).
void RunwayEnd(const Airfield& a, double sT, int dir, int designator, std::vector<Mark>* out) {
    const double half = a.runwayWidth / 2;
    // Along the runway from the threshold: s of a distance in.
    auto S = [&](double in) { return sT + dir * in; };
    auto along = [&](double in0, double in1, double l0, double l1) {
        out->push_back(Box(false, std::min(S(in0), S(in1)), std::max(S(in0), S(in1)), l0, l1));
    };
    // Bars in pairs about the centre line, out to a little inside the edges.
    const int bars = static_cast<int>((half - 0.8) / (2 * kBarWidth));
    for (int j = 0; j < bars; ++j) {
        const double l0 = kBarWidth + 2 * kBarWidth * j, l1 = l0 + kBarWidth;
        along(kThresholdIn, kThresholdIn + kThresholdLength, l0, l1);
        along(kThresholdIn, kThresholdIn + kThresholdLength, -l1, -l0);
    }
    // The designator reads upright to the pilot landing: up along dir, right to -l when dir is +1.
    const int digits[2] = {designator / 10, designator % 10};
    const double width = 2 * kDigitWidth + kDigitGap;
    for (int k = 0; k < 2; ++k)
        for (const Stroke& st : DigitStrokes(digits[k])) {
            const double x0 = k * (kDigitWidth + kDigitGap) + st.x0 - width / 2, x1 = x0 + (st.x1 - st.x0);
            along(kDesignatorIn + st.y0, kDesignatorIn + st.y1, std::min(-dir * x0, -dir * x1), std::max(-dir * x0, -dir * x1));
        }
    // Touchdown zone: bars in groups either side, fewer the farther in; the aiming point over the
    // glide point.
    struct Zone {
        double in;
        int bars;
    };
    const std::vector<Zone> zones = a.runwayLength >= 2400
                                        ? std::vector<Zone>{{150, 3}, {450, 2}, {600, 2}, {750, 1}, {900, 1}}
                                        : std::vector<Zone>{{150, 3}, {450, 2}, {600, 1}};
    for (const Zone& z : zones)
        for (int m = 0; m < z.bars; ++m) {
            const double l0 = kZoneInner + m * (kZoneBar + kZoneSpacing), l1 = l0 + kZoneBar;
            along(z.in, z.in + kZoneLength, l0, l1);
            along(z.in, z.in + kZoneLength, -l1, -l0);
        }
    const double aimWidth = a.runwayWidth >= 60 ? 9 : 6;
    along(a.glideIn - 20, a.glideIn + 30, kZoneInner, kZoneInner + aimWidth);
    along(a.glideIn - 20, a.glideIn + 30, -kZoneInner - aimWidth, -kZoneInner);
}

}  // namespace

int RunwayDesignator(const Airfield& a, bool forward) {
    double heading = std::atan2(a.frame.along.x, a.frame.along.z) * 180.0 / kPi;
    if (!forward) heading += 180;
    int d = static_cast<int>(std::lround(heading / 10.0)) % 36;
    if (d <= 0) d += 36;
    return d;
}

std::vector<Mark> AirfieldMarks(const Airfield& a) {
    std::vector<Mark> out;
    const double s0 = a.runwayStart, s1 = a.runwayStart + a.runwayLength, half = a.runwayWidth / 2;
    // Side stripes along both edges.
    out.push_back(Box(false, s0, s1, half - kSideInset - kSideStripe, half - kSideInset));
    out.push_back(Box(false, s0, s1, -half + kSideInset, -half + kSideInset + kSideStripe));
    RunwayEnd(a, s0, 1, RunwayDesignator(a, true), &out);
    RunwayEnd(a, s1, -1, RunwayDesignator(a, false), &out);
    // The centre line's dashes, centred between the designators.
    const double span = a.runwayLength - 2 * kCentreIn;
    const int dashes = static_cast<int>((span + kCentreGap) / (kCentreDash + kCentreGap));
    const double first = s0 + kCentreIn + (span - (dashes * (kCentreDash + kCentreGap) - kCentreGap)) / 2;
    for (int k = 0; k < dashes; ++k) {
        const double d = first + k * (kCentreDash + kCentreGap);
        out.push_back(Box(false, d, d + kCentreDash, -kCentreWidth / 2, kCentreWidth / 2));
    }

    for (const GuideLine& g : a.guideLines) {
        const std::vector<Vec2> pts = Rounded(g);
        for (size_t i = 0; i + 1 < pts.size(); ++i) out.push_back(Bar(pts[i], pts[i + 1], kGuideWidth));
    }
    // Holding positions: two dashed lines on the runway side, two solid ones behind them.
    for (const HoldingPosition& h : a.holds) {
        const double away = h.l >= 0 ? 1 : -1;
        auto line = [&](double offset, double s0h, double s1h) {
            const double l0 = h.l + away * offset, l1 = l0 + away * 0.3;
            out.push_back(Box(true, s0h, s1h, std::min(l0, l1), std::max(l0, l1)));
        };
        for (int k = 0; k < 2; ++k)
            for (double s = h.s0; s + 1.0 <= h.s1 + 1e-9; s += 2.0) line(0.6 * k, s, s + 1.0);
        line(1.2, h.s0, h.s1);
        line(1.8, h.s0, h.s1);
    }
    return out;
}

}  // namespace worldgen
