#pragma once

#include "trainer_testing/application_environment.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace progress::testing {

// The widget drawn into an image of its size at `ratio` device pixels per logical pixel.
inline QImage Render(QWidget& widget, qreal ratio)
{
    QImage image(widget.size() * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

// Whether a pixel near the logical point `at` (within `reach` logical pixels) is close to `color`.
inline bool ColorNear(const QImage& image, QPointF at, const QColor& color, int reach = 2)
{
    const qreal ratio = image.devicePixelRatio();
    for (int dy = -reach * ratio; dy <= reach * ratio; ++dy) {
        for (int dx = -reach * ratio; dx <= reach * ratio; ++dx) {
            const QPoint p(qRound(at.x() * ratio) + dx, qRound(at.y() * ratio) + dy);
            if (!image.rect().contains(p)) continue;
            const QColor c = image.pixelColor(p);
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue()) <
                40)
                return true;
        }
    }
    return false;
}

// How many pixels of the image are close to `color`.
inline int CountColor(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                         std::abs(c.blue() - color.blue()) <
                     40;
        }
    }
    return count;
}

} // namespace progress::testing
