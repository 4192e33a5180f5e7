#pragma once
// The nearest element in a screen direction from the cursor of the active view:
// the basic operations use it to jump the keyboard cursor to the next element.

// direction "UP", "DOWN", "LEFT" or "RIGHT"; 1 with the point found, 0 when
// none (point then holds the cursor point; untouched without a view). Lines,
// circles, arcs (as whole circles), ellipses and elliptical arcs (as whole
// ellipses) count, also as direct members of a group.
int FindElementInDirection(const char* direction, double point[3]);

// The intersections of the search, exposed for their tests. Each returns the
// number of points written to out (x, y pairs).
// The line through a and b with the line through p and q.
int IntersectLines(const double a[2], const double b[2], const double p[2], const double q[2], double eps,
                   double out[2]);
// The segment a-b with the circle (cx, cy, r).
int IntersectSegmentCircle(const double a[2], const double b[2], double cx, double cy, double r, double eps,
                           double out[4]);
// The segment a-b with the ellipse of centre c, axis end point p and axis ratio k.
int IntersectSegmentEllipse(const double a[2], const double b[2], const double c[2], const double p[2],
                            double k, double eps, double out[4]);
