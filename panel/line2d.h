// Plane geometry in screen coordinates (x right, y down): lines, the split of a convex window
// along a line into its two sides, and rotation about a point. The attitude indicator splits
// its window along the horizon with these; the compass rose places its labels with RotatePoint.
#pragma once

struct Segment2D {
    float x1, y1, x2, y2;
};

struct Rect2D {
    float left, top, right, bottom;
};

struct Vertex2D {
    float x, y, z;
};

// The line a·x + b·y + c = 0 through the two points; points above a left-to-right horizontal
// line (smaller y) give a positive a·x + b·y + c. Returns 1.
int LineFromPoints(float* a, float* b, float* c, float x1, float y1, float x2, float y2);

// The crossing of the lines through s1 and s2: -1 when they are parallel (x, y untouched);
// else the point is written and the result is 1 when it lies within s2's extent (closed),
// 0 when not. A point that is not a number lies nowhere.
int IntersectSegments(float* x, float* y, const Segment2D* s1, const Segment2D* s2);

// Splits the rectangle along the line through s into its positive and negative sides.
// pos and neg must hold 6 vertices each. Returns 1.
int ClipSegmentToRect(const Segment2D* s, const Rect2D* r, int* countPos, Vertex2D* pos, int* countNeg,
                      Vertex2D* neg);

// The same for a convex polygon of *n vertices; pos and neg must hold *n + 2 vertices each.
int ClipSegmentToPolygon(const Segment2D* s, const int* n, const Vertex2D* poly, int* countPos, Vertex2D* pos,
                         int* countNeg, Vertex2D* neg);

// Turns (x, y) in place by angle radians about (ox + cx, oy + cy).
void RotatePoint(float ox, float oy, float cx, float cy, float angle, float* x, float* y);
