#pragma once

#include <QImage>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

// A photo-like picture for tests and benchmarks: smooth colour fields with fine noise,
// which compresses about as a camera picture does.
inline QImage photoLikeImage(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random{quint32(seed)};
    const double phase = seed * 0.7;
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            const double v = double(y) / height;
            const int noise = int(random.bounded(24)) - 12;
            const int r = int(127 + 100 * std::sin(6 * u + phase)) + noise;
            const int g = int(127 + 100 * std::cos(5 * v + u * 3 + phase)) + noise;
            const int b = int(127 + 90 * std::sin(4 * (u + v) - phase)) + noise;
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}
