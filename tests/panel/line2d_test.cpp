// Lines, the split of a window along a line, and rotation about a point.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "panel/line2d.h"

namespace {

// Copies the first n vertices of an output array so they can be compared as a vector.
std::vector<Vertex2D> Take(const Vertex2D* v, int n) { return std::vector<Vertex2D>(v, v + n); }

// The vertex count must match exactly, and ASSERT_EQ stops before indexing past a short result; x
// and y match to 1e-4, and z must be exactly zero.
void ExpectPolygon(const std::vector<Vertex2D>& got, const std::vector<Vertex2D>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << what << " vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << what << " vertex " << i;
        EXPECT_EQ(got[i].z, 0.0f) << what << " vertex " << i;
    }
}

TEST(Line2D, LineFromPointsGivesTheSkySidePositive) {
    float a, b, c;
    // The expected values here and below fit a = y2 - y1, b = x1 - x2, c = x2*y1 - x1*y2:
    // (0,50)-(100,50) gives 0, -100 and 100*50 - 0*50 = 5000.
    EXPECT_EQ(LineFromPoints(&a, &b, &c, 0, 50, 100, 50), 1);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, -100.0f);
    EXPECT_EQ(c, 5000.0f);
    // Screen y grows downward, so (50, 10) is above the line: 0*50 - 100*10 + 5000 = 4000 > 0.
    EXPECT_GT(a * 50 + b * 10 + c, 0.0f);    // above the line on the screen
    EXPECT_LT(a * 50 + b * 90 + c, 0.0f);    // below
    LineFromPoints(&a, &b, &c, 1, 2, 4, 8);
    EXPECT_EQ(a, 6.0f);
    EXPECT_EQ(b, -3.0f);
    // -(8*1 - 2*4) is negative zero; EXPECT_EQ treats it as equal to a plain zero.
    EXPECT_EQ(c, -(8.0f * 1.0f - 2.0f * 4.0f));
}

// Each case checks that 1 means the crossing lies within s2's extent and 0 means it lies beyond
// it, with the point of the two infinite lines still written; s1's own extent plays no part.
TEST(Line2D, IntersectSegmentsTestsOnlyTheSecondSegmentsExtent) {
    struct Case {
        Segment2D s1, s2;
        int result;
        float x, y;
    };
    const Case cases[] = {
        {{-50, 50, 150, 50}, {100, 0, 100, 100}, 1, 100, 50},     // crosses the edge
        {{0, 50, 1, 50}, {100, 0, 100, 100}, 1, 100, 50},         // s1's extent is not tested
        {{-50, 150, 150, 150}, {100, 0, 100, 100}, 0, 100, 150},  // beyond s2's end
        {{0, 0, 10, 10}, {10, 0, 0, 10}, 1, 5, 5},
        {{0, 0, 10, 10}, {20, 10, 30, 20}, 0, 0, 0},              // parallel lines, reported as -1 below
    };
    for (const Case& c : cases) {
        // The -7 sentinel shows whether the call wrote its outputs.
        float x = -7, y = -7;
        const int r = IntersectSegments(&x, &y, &c.s1, &c.s2);
        // The parallel case is the only one whose s2 starts at x 20; both of its segments have
        // slope 1.
        if (c.s2.x1 == 20) {
            EXPECT_EQ(r, -1);
            EXPECT_EQ(x, -7.0f);   // untouched
            EXPECT_EQ(y, -7.0f);
            continue;
        }
        EXPECT_EQ(r, c.result) << c.s1.x1 << "," << c.s1.y1;
        EXPECT_NEAR(x, c.x, 1e-4);
        EXPECT_NEAR(y, c.y, 1e-4);
    }
}

TEST(Line2D, IntersectionThatIsNotANumberLiesNowhere) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Segment2D s1{nan, 0, 10, 10}, s2{0, 10, 10, 0};
    float x = 0, y = 0;
    // A NaN makes every comparison false, so the crossing can never count as within the extent;
    // either 0 or -1 passes.
    EXPECT_NE(IntersectSegments(&x, &y, &s1, &s2), 1);
}

TEST(Line2D, RectangleSplitByAHorizontalLineThroughTheMiddle) {
    const Segment2D s{-50, 50, 150, 50};
    const Rect2D r{0, 0, 100, 100};
    Vertex2D pos[6], neg[6];
    // Starting the counts at -1 shows that the call sets them.
    int np = -1, nn = -1;
    EXPECT_EQ(ClipSegmentToRect(&s, &r, &np, pos, &nn, neg), 1);
    // The positive side starts at the left-edge crossing and walks the two top corners to the
    // right-edge crossing; the negative side starts where the positive one ends.
    ExpectPolygon(Take(pos, np), {{0, 50, 0}, {0, 0, 0}, {100, 0, 0}, {100, 50, 0}}, "sky");
    ExpectPolygon(Take(neg, nn), {{100, 50, 0}, {100, 100, 0}, {0, 100, 0}, {0, 50, 0}}, "ground");
}

TEST(Line2D, LineMissingTheRectangleGivesItWholeToTheCentresSide) {
    const Rect2D r{0, 0, 100, 100};
    struct Case {
        Segment2D s;
        bool wholeIsPositive;
    };
    // For the first line a = 0, b = -200 and c = 150*200 + 50*200 = 40000, so the centre (50, 50)
    // gives 30000 > 0. Reversed, b = 200 and c = -40000, so the centre gives -30000.
    const Case cases[] = {
        {{-50, 200, 150, 200}, true},    // below the window: all sky
        {{-50, -20, 150, -20}, false},   // above it: all ground
        {{150, 200, -50, 200}, false},   // the same line drawn right to left swaps the sides
    };
    for (const Case& c : cases) {
        Vertex2D pos[6], neg[6];
        int np = -1, nn = -1;
        ClipSegmentToRect(&c.s, &r, &np, pos, &nn, neg);
        // The whole rectangle comes back as its four corners, starting at the top left and turning
        // clockwise on screen.
        const std::vector<Vertex2D> corners{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
        if (c.wholeIsPositive) {
            ExpectPolygon(Take(pos, np), corners, "positive");
            EXPECT_EQ(nn, 0);
        } else {
            ExpectPolygon(Take(neg, nn), corners, "negative");
            EXPECT_EQ(np, 0);
        }
    }
}

TEST(Line2D, LineThroughTwoCornersKeepsTheFirstReportOfEachCorner) {
    const Segment2D s{100, 0, 0, 100};
    const Rect2D r{0, 0, 100, 100};
    Vertex2D pos[6], neg[6];
    int np = -1, nn = -1;
    ClipSegmentToRect(&s, &r, &np, pos, &nn, neg);
    // Each corner the line passes through appears twice, once as a crossing and once as a corner,
    // so each side is a triangle with one repeated vertex.
    ExpectPolygon(Take(pos, np), {{100, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, "positive");
    ExpectPolygon(Take(neg, nn), {{0, 100, 0}, {0, 100, 0}, {0, 0, 0}, {100, 0, 0}}, "negative");
}

TEST(Line2D, LineCuttingACornerGivesATriangleAndAPentagon) {
    // Cuts the top edge at 60 and the right edge at 40; 60x - 60y - 3600 is positive at the
    // corner (100, 0), so the triangle is the positive side.
    const Segment2D s{50, -10, 110, 50};
    const Rect2D r{0, 0, 100, 100};
    Vertex2D pos[6], neg[6];
    int np = -1, nn = -1;
    ClipSegmentToRect(&s, &r, &np, pos, &nn, neg);
    ExpectPolygon(Take(pos, np), {{60, 0, 0}, {100, 0, 0}, {100, 40, 0}}, "positive");
    // The negative side begins at the right-edge crossing (100, 40) and walks the remaining three
    // corners back to the top-edge crossing (60, 0).
    ExpectPolygon(Take(neg, nn), {{100, 40, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 0}, {60, 0, 0}}, "negative");
}

TEST(Line2D, PolygonSplitMatchesTheRectangleSplitForASquare) {
    // Listed in the same order as the rectangle's corners, so the two splits can match vertex for
    // vertex.
    const Vertex2D square[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    const int n = 4;
    const Rect2D r{0, 0, 100, 100};
    // The lines cut through the middle, along the diagonal through two corners, across one corner,
    // miss entirely, and run steeply from the top edge to the bottom edge.
    const Segment2D lines[] = {{-50, 50, 150, 50}, {100, 0, 0, 100}, {50, -10, 110, 50}, {-50, 200, 150, 200}, {30, -5, 40, 120}};
    for (const Segment2D& s : lines) {
        Vertex2D pp[6], pn[6], rp[6], rn[6];
        int npp, npn, nrp, nrn;
        ClipSegmentToPolygon(&s, &n, square, &npp, pp, &npn, pn);
        ClipSegmentToRect(&s, &r, &nrp, rp, &nrn, rn);
        ExpectPolygon(Take(pp, npp), Take(rp, nrp), "positive");
        ExpectPolygon(Take(pn, npn), Take(rn, nrn), "negative");
    }
}

TEST(Line2D, RingSplitKeepsEveryVertexOnItsSide) {
    // A closed ring of 37 points (the last repeats the first), as the round horizon uses.
    Vertex2D ring[37];
    for (int k = 0; k < 36; ++k)
        ring[k] = {static_cast<float>(254 + 60.5 * std::sin(k * M_PI / 18)), static_cast<float>(353 + 60.5 * std::cos(k * M_PI / 18)), 0};
    ring[36] = ring[0];
    const int n = 37;
    // A nearly level line (slope 0.1) through (254, 350), 3 above the centre, so it cuts the ring
    // twice.
    const Segment2D s{154, 340, 354, 360};
    // Room for the 37 ring points and the two crossings.
    Vertex2D pos[39], neg[39];
    int np = 0, nn = 0;
    ClipSegmentToPolygon(&s, &n, ring, &np, pos, &nn, neg);
    EXPECT_GT(np, 2);
    EXPECT_GT(nn, 2);
    // At most the 37 ring points plus the two crossings counted on both sides: 37 + 4 = 41.
    EXPECT_LE(np + nn, 41);
    float a, b, c;
    LineFromPoints(&a, &b, &c, s.x1, s.y1, s.x2, s.y2);
    // Here a = 20 and b = -200, so the slack of 1 in the line's value is about 1/201, or 0.005 of
    // a texel, from the line.
    for (int i = 0; i < np; ++i) EXPECT_GE(a * pos[i].x + b * pos[i].y + c, -1.0f) << i;
    for (int i = 0; i < nn; ++i) EXPECT_LE(a * neg[i].x + b * neg[i].y + c, 1.0f) << i;
    // The two crossings begin and end the positive side.
    EXPECT_NEAR(a * pos[0].x + b * pos[0].y + c, 0.0f, 1.0f);
    EXPECT_NEAR(a * pos[np - 1].x + b * pos[np - 1].y + c, 0.0f, 1.0f);
}

TEST(Line2D, RotatePointTurnsAboutTheOffsetCentre) {
    struct Case {
        float ox, oy, cx, cy, angle, x, y, wantX, wantY;
    };
    const Case cases[] = {
        {440, 317, 1, 126, static_cast<float>(M_PI / 2), 440, 317, 567, 442},
        {0, 0, 0, 0, static_cast<float>(M_PI), 10, 0, -10, 0},
        {100, 331.5f, 100, 0, 0.0f, 103, 331.5f, 103, 331.5f},
        {441, 443, 0, 0, static_cast<float>(-M_PI / 2), 440, 317, 315, 444},
    };
    for (const Case& c : cases) {
        float x = c.x, y = c.y;
        // The cases fit a turn about (ox + cx, oy + cy): in the first, (440, 317) is (-1, -126)
        // from (441, 443), and a quarter turn maps that to (126, -1), giving (567, 442).
        RotatePoint(c.ox, c.oy, c.cx, c.cy, c.angle, &x, &y);
        EXPECT_NEAR(x, c.wantX, 1e-3) << c.ox << "," << c.oy;
        EXPECT_NEAR(y, c.wantY, 1e-3) << c.ox << "," << c.oy;
    }
}

}  // namespace
