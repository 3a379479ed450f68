#include "tools/worldgen/ground_cut.h"

#include <cmath>
#include <utility>

namespace worldgen {

namespace {

// Pieces smaller than this (square metres) are rounding dust along a cut, not ground.
constexpr double kSliver = 1e-4;
// A corner this close to a cutting line (metres) lies on it.
constexpr double kOnLine = 1e-7;

bool Before(Vec2 p, Vec2 q) { return p.x < q.x || (p.x == q.x && p.z < q.z); }

// Signed distance of p from the directed line a -> b, positive on its left. Worked out from the
// line's ends in one order only, so that the line walked the other way gives exactly the
// negated distance and the two sides of a cut meet at the same points.
double Side(Vec2 a, Vec2 b, Vec2 p) {
    if (Before(b, a)) return -Side(b, a, p);
    const double ex = b.x - a.x, ez = b.z - a.z;
    const double d = (ex * (p.z - a.z) - ez * (p.x - a.x)) / std::hypot(ex, ez);
    return std::fabs(d) < kOnLine ? 0.0 : d;
}

// Where the segment p q crosses the line, p and q on opposite sides (distances dp and dq).
Vec2 Crossing(Vec2 p, double dp, Vec2 q, double dq) {
    if (Before(q, p)) {
        std::swap(p, q);
        std::swap(dp, dq);
    }
    const double t = dp / (dp - dq);
    return {p.x + (q.x - p.x) * t, p.z + (q.z - p.z) * t};
}

}  // namespace

double Area(const Polygon& p) {
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % p.size()];
        twice += a.x * b.z - b.x * a.z;
    }
    return twice / 2;
}

Polygon KeepLeftOf(const Polygon& p, Vec2 a, Vec2 b) {
    Polygon out;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 cur = p[i], next = p[(i + 1) % p.size()];
        const double dc = Side(a, b, cur), dn = Side(a, b, next);
        if (dc >= 0) out.push_back(cur);
        if ((dc > 0 && dn < 0) || (dc < 0 && dn > 0)) out.push_back(Crossing(cur, dc, next, dn));
    }
    return out;
}

void SplitByConvex(const Polygon& p, const Polygon& cutter, Polygon* inside, std::vector<Polygon>* outside) {
    std::vector<Polygon> beyond;
    Polygon rest = p;
    for (size_t i = 0; i < cutter.size() && !rest.empty(); ++i) {
        const Vec2 a = cutter[i], b = cutter[(i + 1) % cutter.size()];
        Polygon part = KeepLeftOf(rest, b, a);
        if (part.size() >= 3 && Area(part) > kSliver) beyond.push_back(std::move(part));
        rest = KeepLeftOf(rest, a, b);
        if (rest.size() < 3 || Area(rest) <= kSliver) rest.clear();
    }
    *inside = std::move(rest);
    // A polygon the cutter misses stays whole.
    if (inside->empty()) outside->push_back(p);
    else for (Polygon& q : beyond) outside->push_back(std::move(q));
}

Polygon Reversed(const Polygon& p) { return Polygon(p.rbegin(), p.rend()); }

}  // namespace worldgen
