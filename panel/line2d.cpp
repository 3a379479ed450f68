#include "panel/line2d.h"

#include <algorithm>
#include <cmath>

int LineFromPoints(float* a, float* b, float* c, float x1, float y1, float x2, float y2) {
    *a = y2 - y1;
    *b = -(x2 - x1);
    *c = -(y2 * x1 - y1 * x2);
    return 1;
}

int IntersectSegments(float* x, float* y, const Segment2D* s1, const Segment2D* s2) {
    // The crossing is worked out in double precision and stored as floats: in single precision
    // a line through a vertex of a window (the level horizon through the round window's side
    // points) could land a hair outside both edges that meet there and miss the window.
    const double a1 = static_cast<double>(s1->y2) - s1->y1, b1 = -(static_cast<double>(s1->x2) - s1->x1);
    const double c1 = -(static_cast<double>(s1->y2) * s1->x1 - static_cast<double>(s1->y1) * s1->x2);
    const double a2 = static_cast<double>(s2->y2) - s2->y1, b2 = -(static_cast<double>(s2->x2) - s2->x1);
    const double c2 = -(static_cast<double>(s2->y2) * s2->x1 - static_cast<double>(s2->y1) * s2->x2);
    const double d = a1 * b2 - a2 * b1;
    if (d == 0.0) return -1;
    const float px = static_cast<float>((b1 * c2 - b2 * c1) / d);
    const float py = static_cast<float>((a2 * c1 - a1 * c2) / d);
    *x = px;
    *y = py;
    // Written as "inside" tests so that a point that is not a number counts as outside.
    const bool insideY = py >= std::min(s2->y1, s2->y2) && py <= std::max(s2->y1, s2->y2);
    const bool insideX = px >= std::min(s2->x1, s2->x2) && px <= std::max(s2->x1, s2->x2);
    return (insideY && insideX) ? 1 : 0;
}

namespace {

float SideOf(float a, float b, float c, const Vertex2D& p) { return a * p.x + b * p.y + c; }

// The common split of a convex ring of n corners (n >= 3). pos and neg hold n + 2 each.
void SplitRing(const Segment2D* s, int n, const Vertex2D* ring, float centreX, float centreY, int* countPos,
               Vertex2D* pos, int* countNeg, Vertex2D* neg) {
    float a, b, c;
    LineFromPoints(&a, &b, &c, s->x1, s->y1, s->x2, s->y2);
    Vertex2D hit[2];
    int edge[2] = {0, 0};
    int hits = 0;
    for (int k = 0; k < n && hits < 2; ++k) {
        const Vertex2D& p = ring[k];
        const Vertex2D& q = ring[(k + 1) % n];
        const Segment2D e{p.x, p.y, q.x, q.y};
        float x = 0.0f, y = 0.0f;
        if (IntersectSegments(&x, &y, s, &e) != 1) continue;
        // A line through a corner meets both edges there: keep the first report only.
        if (hits == 1 && std::fabs(x - hit[0].x) <= 1.0f && std::fabs(y - hit[0].y) <= 1.0f) continue;
        hit[hits] = {x, y, 0.0f};
        edge[hits] = k;
        ++hits;
    }
    if (hits < 2) {
        const Vertex2D centre{centreX, centreY, 0.0f};
        Vertex2D* whole = SideOf(a, b, c, centre) >= 0.0f ? pos : neg;
        for (int i = 0; i < n; ++i) whole[i] = {ring[i].x, ring[i].y, 0.0f};
        *(whole == pos ? countPos : countNeg) = n;
        *(whole == pos ? countNeg : countPos) = 0;
        return;
    }
    const int w = edge[0], v = edge[1];
    // A runs from the first hit through corners w+1 .. v to the second; B on round the ring.
    Vertex2D A[64], B[64];
    int na = 0, nb = 0;
    A[na++] = hit[0];
    for (int k = w + 1; k <= v; ++k) A[na++] = {ring[k % n].x, ring[k % n].y, 0.0f};
    A[na++] = hit[1];
    B[nb++] = hit[1];
    for (int k = v + 1; k <= w + n; ++k) B[nb++] = {ring[k % n].x, ring[k % n].y, 0.0f};
    B[nb++] = hit[0];
    bool aPositive = true;
    if (SideOf(a, b, c, A[na / 2]) > 0.0f) aPositive = true;
    else if (SideOf(a, b, c, B[nb / 2]) >= 0.0f) aPositive = false;
    const Vertex2D* P = aPositive ? A : B;
    const Vertex2D* N = aPositive ? B : A;
    const int np = aPositive ? na : nb, nn = aPositive ? nb : na;
    std::copy(P, P + np, pos);
    std::copy(N, N + nn, neg);
    *countPos = np;
    *countNeg = nn;
}

}  // namespace

int ClipSegmentToRect(const Segment2D* s, const Rect2D* r, int* countPos, Vertex2D* pos, int* countNeg,
                      Vertex2D* neg) {
    const Vertex2D corners[4] = {
        {r->left, r->top, 0.0f}, {r->right, r->top, 0.0f}, {r->right, r->bottom, 0.0f}, {r->left, r->bottom, 0.0f}};
    SplitRing(s, 4, corners, (r->left + r->right) / 2.0f, (r->top + r->bottom) / 2.0f, countPos, pos, countNeg,
              neg);
    return 1;
}

int ClipSegmentToPolygon(const Segment2D* s, const int* n, const Vertex2D* poly, int* countPos, Vertex2D* pos,
                         int* countNeg, Vertex2D* neg) {
    const int count = *n;
    if (count < 1 || count > 62) {   // the split holds at most n + 2 vertices per side
        *countPos = 0;
        *countNeg = 0;
        return 1;
    }
    float mx = 0.0f, my = 0.0f;
    for (int i = 0; i < count; ++i) {
        mx += poly[i].x;
        my += poly[i].y;
    }
    mx /= static_cast<float>(count);
    my /= static_cast<float>(count);
    SplitRing(s, count, poly, mx, my, countPos, pos, countNeg, neg);
    return 1;
}

void RotatePoint(float ox, float oy, float cx, float cy, float angle, float* x, float* y) {
    const long double px = static_cast<long double>(ox) + cx, py = static_cast<long double>(oy) + cy;
    const long double e = *x - px, g = *y - py;
    const long double co = std::cos(static_cast<long double>(angle)), si = std::sin(static_cast<long double>(angle));
    *x = static_cast<float>(px + e * co - g * si);
    *y = static_cast<float>(py + e * si + g * co);
}
