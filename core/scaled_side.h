#pragma once
// The length of a picture side scaled by a ratio, before a scaler truncates it to whole
// pixels.
//
// A ratio that is itself a quotient of two sides, as when a picture is fitted into a box,
// does not come back exactly: 97 x (100 / 97) is 99.99999999999999 in doubles, and plain
// truncation would make the picture a pixel short of the box it was fitted to (about one
// fitting in twenty-five). The product is raised by a relative 1e-12 first: a thousand
// times the rounding error of a division and a multiplication, and still less than the
// smallest true fraction below a whole number that sides of up to a few hundred thousand
// pixels and such ratios (or percentages) can give.

namespace core {

inline double scaledSide(double side, double ratio)
{
    return side * ratio * (1.0 + 1e-12);
}

} // namespace core
