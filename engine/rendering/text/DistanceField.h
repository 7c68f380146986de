#pragma once

#include <vector>

namespace engine {

// Signed distance maps for distance-field text: the anti-aliased Euclidean
// distance transform over a glyph's coverage, spread DISTANCE_MAP_SPREAD (3)
// pixels on each side.
namespace DistanceField {

// (width + 6) x (height + 6) bytes for a width x height coverage bitmap (rows
// top down): the glyph sits 3 pixels in from the left, at the top, with the 6
// extra rows below it. 128 is the edge; inside rises, outside falls, 16 levels
// per pixel.
std::vector<unsigned char> makeDistanceMap(const unsigned char* bitmap, int width, int height);

// Gradient estimate of each pixel strictly between 0 and 1, unit length.
void computegradient(const double* image, int width, int height, double* gx, double* gy);
// Distance to the edge inside a pixel of coverage a with gradient (gx, gy).
double edgedf(double gx, double gy, double a);
// Distance transform of the image (distances in pixels, 1e6 far outside).
void edtaa3(const double* image, const double* gx, const double* gy, int width, int height, short* distx,
    short* disty, double* dist);

} // namespace DistanceField
} // namespace engine
