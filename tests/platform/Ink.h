// How much ink an image holds: the summed darkening against a background colour,
// in logical pixels, so images at different device pixel ratios compare.
#pragma once

#include <QImage>

#include <cstdlib>

namespace platform_test {

inline double Ink(const QImage& image, QRgb background) {
    double ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += std::abs(qGray(background) - qGray(image.pixel(x, y)));
    const double ratio = image.devicePixelRatio();
    return ink / (ratio * ratio);
}

}  // namespace platform_test
