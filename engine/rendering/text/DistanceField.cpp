/*
 * Turns an 8-bit coverage bitmap into a distance map. makeDistanceMap pads the glyph by kSpread,
 * computes edge gradients and runs edtaa3 twice: on the coverage for distances outside the shape,
 * then on the inverted coverage for distances inside. edtaa3 seeds each pixel with edgedf's
 * sub-pixel edge estimate. It then sweeps the image with Propagator, passing nearest-edge offsets
 * between neighbours, each measured by distaa3, until nothing improves.
 */
#include "engine/rendering/text/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace DistanceField {
namespace {

// kSqrt2 weights the direct neighbours in the gradient kernel, kEpsilon is the least improvement a
// sweep accepts, and kSpread is the padding added on each side.
constexpr double kSqrt2 = 1.4142136;
constexpr double kFar = 1000000.0;
constexpr double kEpsilon = 1e-3;
constexpr int kSpread = 3;

// Distance from a pixel to the edge inside the pixel at offset (xc, yc) from
// neighbour c, seen along the new offset (xi, yi).
double distaa3(const double* image, const double* gximage, const double* gyimage, int width, int c, int xc,
    int yc, int xi, int yi)
{
    // distx/disty hold the offset from a pixel back to its nearest edge pixel, so that pixel sits
    // at c - xc - yc * width.
    const int closest = c - xc - yc * width;
    double a = std::clamp(image[closest], 0.0, 1.0);
    // An edge pixel with no coverage has no edge to pass on.
    if (a == 0.0) {
        return kFar;
    }
    const double dx = xi;
    const double dy = yi;
    const double di = std::sqrt(dx * dx + dy * dy);
    // At zero offset the pixel is its own edge and uses its stored gradient; otherwise the
    // offset's direction stands in for the gradient.
    const double df = di == 0.0 ? edgedf(gximage[closest], gyimage[closest], a) : edgedf(dx, dy, a);
    return di + df;
}

// One pass of the transform: takes the neighbour's edge offset when that is
// closer by more than the epsilon.
class Propagator {
public:
    Propagator(const double* image, const double* gx, const double* gy, int width, short* distx, short* disty,
        double* dist)
        : _image(image)
        , _gx(gx)
        , _gy(gy)
        , _width(width)
        , _distx(distx)
        , _disty(disty)
        , _dist(dist)
    {
    }

    // The neighbour sits at i + offset; (stepX, stepY) is added to its offset.
    void tryNeighbour(int i, int offset, int stepX, int stepY)
    {
        const int c = i + offset;
        const int cdistx = _distx[c];
        const int cdisty = _disty[c];
        const int newdistx = cdistx + stepX;
        const int newdisty = cdisty + stepY;
        const double newdist = distaa3(_image, _gx, _gy, _width, c, cdistx, cdisty, newdistx, newdisty);
        // Only gains above kEpsilon count, so rounding noise cannot keep the sweeps repeating.
        if (newdist < _dist[i] - kEpsilon) {
            _distx[i] = static_cast<short>(newdistx);
            _disty[i] = static_cast<short>(newdisty);
            _dist[i] = newdist;
            changed = true;
        }
    }

    // Pixels at 0 or below (covered, or at least half covered) keep their seed.
    bool needs(int i) const { return _dist[i] > 0.0; }

    bool changed = false;

private:
    const double* _image;
    const double* _gx;
    const double* _gy;
    int _width;
    short* _distx;
    short* _disty;
    double* _dist;
};

} // namespace

void computegradient(const double* image, int width, int height, double* gx, double* gy)
{
    // Border pixels and fully empty or full pixels are skipped, so their gradients keep whatever
    // the caller stored.
    for (int i = 1; i < height - 1; ++i) {
        for (int j = 1; j < width - 1; ++j) {
            const int k = i * width + j;
            if (image[k] <= 0.0 || image[k] >= 1.0) {
                continue;
            }
            // A 3x3 kernel with weight sqrt(2) on the direct neighbours; gx is positive when the
            // right column is brighter, gy when the row below is.
            gx[k] = -image[k - width - 1] - kSqrt2 * image[k - 1] - image[k + width - 1]
                + image[k - width + 1] + kSqrt2 * image[k + 1] + image[k + width + 1];
            gy[k] = -image[k - width - 1] - kSqrt2 * image[k - width] - image[k - width + 1]
                + image[k + width - 1] + kSqrt2 * image[k + width] + image[k + width + 1];
            double length = gx[k] * gx[k] + gy[k] * gy[k];
            if (length > 0.0) {
                length = std::sqrt(length);
                gx[k] /= length;
                gy[k] /= length;
            }
        }
    }
}

double edgedf(double gx, double gy, double a)
{
    // With an axis-aligned or zero gradient the edge is taken as straight across the pixel: a =
    // 0.5 gives 0, a = 0.2 gives 0.3.
    if (gx == 0.0 || gy == 0.0) {
        return 0.5 - a;
    }
    const double length = std::sqrt(gx * gx + gy * gy);
    double g1 = std::fabs(gx / length);
    double g2 = std::fabs(gy / length);
    // Folds the direction so g1 >= g2, then picks a regime by coverage. For a diagonal gradient,
    // g1 = g2 = 0.707 and a1 = 0.5, so a = 0.25 gives 0.707 - 0.5 = 0.207.
    if (g1 < g2) {
        std::swap(g1, g2);
    }
    const double a1 = 0.5 * g2 / g1;
    if (a < a1) {
        return 0.5 * (g1 + g2) - std::sqrt(2.0 * g1 * g2 * a);
    }
    if (a < 1.0 - a1) {
        return (0.5 - a) * g1;
    }
    return -0.5 * (g1 + g2) + std::sqrt(2.0 * g1 * g2 * (1.0 - a));
}

void edtaa3(const double* image, const double* gx, const double* gy, int width, int height, short* distx,
    short* disty, double* dist)
{
    const int w = width;
    const int total = width * height;
    // Seeds: empty pixels get kFar, full ones 0, partial ones their own edge estimate at zero
    // offset.
    for (int i = 0; i < total; ++i) {
        distx[i] = 0;
        disty[i] = 0;
        if (image[i] <= 0.0) {
            dist[i] = kFar;
        } else if (image[i] < 1.0) {
            dist[i] = edgedf(gx[i], gy[i], image[i]);
        } else {
            dist[i] = 0.0;
        }
    }
    if (width < 2 || height < 2) {
        return;
    }

    Propagator p(image, gx, gy, width, distx, disty, dist);
    do {
        p.changed = false;
        // Forward: rows top to bottom, from above and the left, then from the right.
        for (int y = 1; y < height; ++y) {
            // The first pixel of a row has no left neighbour and the last no right one; the
            // right-to-left sweep then carries offsets back along the row.
            int i = y * w;
            if (p.needs(i)) {
                p.tryNeighbour(i, -w, 0, 1);
                p.tryNeighbour(i, -w + 1, -1, 1);
            }
            ++i;
            for (int x = 1; x < w - 1; ++x, ++i) {
                if (p.needs(i)) {
                    p.tryNeighbour(i, -1, 1, 0);
                    p.tryNeighbour(i, -w - 1, 1, 1);
                    p.tryNeighbour(i, -w, 0, 1);
                    p.tryNeighbour(i, -w + 1, -1, 1);
                }
            }
            if (p.needs(i)) {
                p.tryNeighbour(i, -1, 1, 0);
                p.tryNeighbour(i, -w - 1, 1, 1);
                p.tryNeighbour(i, -w, 0, 1);
            }
            i = y * w + w - 2;
            for (int x = w - 2; x >= 0; --x, --i) {
                if (p.needs(i)) {
                    p.tryNeighbour(i, 1, -1, 0);
                }
            }
        }
        // Backward: rows bottom to top, from below and the right, then from the left.
        for (int y = height - 2; y >= 0; --y) {
            int i = y * w + w - 1;
            if (p.needs(i)) {
                p.tryNeighbour(i, w, 0, -1);
                p.tryNeighbour(i, w - 1, 1, -1);
            }
            --i;
            for (int x = w - 2; x > 0; --x, --i) {
                if (p.needs(i)) {
                    p.tryNeighbour(i, 1, -1, 0);
                    p.tryNeighbour(i, w + 1, -1, -1);
                    p.tryNeighbour(i, w, 0, -1);
                    p.tryNeighbour(i, w - 1, 1, -1);
                }
            }
            if (p.needs(i)) {
                p.tryNeighbour(i, 1, -1, 0);
                p.tryNeighbour(i, w + 1, -1, -1);
                p.tryNeighbour(i, w, 0, -1);
            }
            i = y * w + 1;
            for (int x = 1; x < w; ++x, ++i) {
                if (p.needs(i)) {
                    p.tryNeighbour(i, -1, 1, 0);
                }
            }
        }
    } while (p.changed);
}

std::vector<unsigned char> makeDistanceMap(const unsigned char* bitmap, int width, int height)
{
    // The map grows by kSpread on every side: a 10 x 10 glyph gives 16 x 16, or 256 bytes.
    const int outWidth = width + 2 * kSpread;
    const int outHeight = height + 2 * kSpread;
    const size_t pixels = static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight);
    std::vector<double> image(pixels, 0.0);
    std::vector<double> gx(pixels, 0.0);
    std::vector<double> gy(pixels, 0.0);
    std::vector<short> xdist(pixels, 0);
    std::vector<short> ydist(pixels, 0);
    std::vector<double> outside(pixels, 0.0);
    std::vector<double> inside(pixels, 0.0);

    // Coverage goes into the padded frame scaled to 0..1; the padding stays 0 and counts as
    // outside.
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            image[static_cast<size_t>(row * outWidth + kSpread + column)]
                = bitmap[row * width + column] / 255.0;
        }
    }
    computegradient(image.data(), outWidth, outHeight, gx.data(), gy.data());
    edtaa3(
        image.data(), gx.data(), gy.data(), outWidth, outHeight, xdist.data(), ydist.data(), outside.data());

    // Inverting swaps inside and outside, so the second run measures from inside pixels to the
    // edge; edtaa3 reseeds the offsets itself.
    for (double& value : image) {
        value = 1.0 - value;
    }
    std::fill(gx.begin(), gx.end(), 0.0);
    std::fill(gy.begin(), gy.end(), 0.0);
    computegradient(image.data(), outWidth, outHeight, gx.data(), gy.data());
    edtaa3(
        image.data(), gx.data(), gy.data(), outWidth, outHeight, xdist.data(), ydist.data(), inside.data());

    std::vector<unsigned char> out(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        // Negative edge estimates from partly covered pixels count as 0.
        const double outsideDistance = std::max(outside[i], 0.0);
        const double insideDistance = std::max(inside[i], 0.0);
        // Each pixel of distance moves the value by 16 around 128: 2 outside gives 96, 3 inside
        // gives 176, 8 or more outside gives 0. The cast truncates.
        const double value = std::clamp(128.0 - (outsideDistance - insideDistance) * 16.0, 0.0, 255.0);
        out[i] = static_cast<unsigned char>(value);
    }
    return out;
}

} // namespace DistanceField
} // namespace engine
