// Point-in-contour tests on the contours of a level's nodes. They give the
// answers of pointInContour and contourRelation, but big contours get an edge
// index on first use so that repeated tests stay cheap.
#pragma once

#include "contours/point.h"
#include "pockets/contour_geometry.h"
#include "pockets/level_tree.h"

namespace pc {

// pointInContour(p, *node.contour).
bool pointInNode(Point p, ContourNode& node);

// contourRelation(*a.contour, *b.contour).
Relation nodeRelation(ContourNode& a, ContourNode& b);

}  // namespace pc
