// Convex polygons in the ground plane, and the cuts that let pavement and terrain share their
// edges instead of lying one over the other: each terrain triangle is split along the edges of
// the paved areas into the part under each pavement and the parts that stay terrain.
#pragma once
#include <vector>

#include "tools/worldgen/world_layout.h"

namespace worldgen {

// A convex polygon, x east and z north, corners in order counter-clockwise seen with x to the
// right and z up.
using Polygon = std::vector<Vec2>;

double Area(const Polygon& p);

// The part of the convex polygon p on the left of the directed line from a to b (its inner side
// when a and b are consecutive corners of a counter-clockwise polygon). A point on the line
// belongs to both sides. The crossing of an edge is computed the same way whichever way round the
// edge is walked, so two pieces cut from neighbouring triangles meet at the same corners.
Polygon KeepLeftOf(const Polygon& p, Vec2 a, Vec2 b);

// Splits the convex polygon p by the convex polygon cutter: *inside receives p within the cutter
// (empty when they do not overlap), *outside gains the convex pieces of p beyond it. Pieces
// thinner than a sliver are dropped.
void SplitByConvex(const Polygon& p, const Polygon& cutter, Polygon* inside, std::vector<Polygon>* outside);

// The corners in the other order.
Polygon Reversed(const Polygon& p);

}  // namespace worldgen
