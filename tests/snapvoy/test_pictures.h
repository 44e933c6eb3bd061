#pragma once

// Small pictures for the snapvoy tests, and comparisons of pictures.

#include <QImage>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace snapvoy_test {

// 37 x 23, odd and asymmetric: red, green and blue 6 x 6 patches in three corners on a smooth background.
inline QImage cornerFixture() {
    QImage image(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(120 + x, 90 + 2 * y, 160 - x));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            image.setPixel(x, y, qRgb(255, 0, 0));
            image.setPixel(36 - x, y, qRgb(0, 255, 0));
            image.setPixel(x, 22 - y, qRgb(0, 0, 255));
        }
    return image;
}

inline QImage decode(const std::vector<std::uint8_t>& bytes, const char* format) {
    QImage image;
    image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), format);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Largest and mean difference of two pictures of one size, over every channel of every pixel.
struct Difference {
    int largest = 0;
    double mean = 0;
};
inline Difference difference(const QImage& a, const QImage& b) {
    Difference d;
    if (a.size() != b.size()) return {1 << 20, 1e9};
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            for (int c :
                 {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) {
                d.largest = std::max(d.largest, c);
                sum += c;
            }
        }
    d.mean = sum / (3.0 * x.width() * x.height());
    return d;
}

inline bool samePixels(const QImage& a, const QImage& b) {
    return a.size() == b.size() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace snapvoy_test
