/*
 * Paints the program's icon at a requested pixel size and gathers the window's sizes in one QIcon.
 * The shapes are given once on a 32 x 32 grid and scaled by the painter, so each size is drawn
 * afresh and not resampled.
 */
#include "app_icon.h"

#include "screen/text_screen.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zekutext {
namespace {

QColor Colour(Rgb rgb) { return QColor::fromRgb(0xFF000000u | rgb); }

} // namespace

QImage DrawAppIconPicture(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the shapes leave the corners uncovered.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 16 the factor is 0.5, and the 30 x 29 rim covers 15 x 14.5 pixels.
    painter.scale(size / 32.0, size / 32.0);

    // Key cap: a dark rim with a lighter top face.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colour(ColorNavy));
    painter.drawRoundedRect(QRectF(1, 2, 30, 29), 5, 5);
    painter.setBrush(Colour(ColorTeal));
    painter.drawRoundedRect(QRectF(4, 3, 24, 22), 4, 4);

    QPainterPath letter;
    letter.moveTo(9, 8);
    letter.lineTo(23, 8);
    letter.lineTo(9, 21);
    letter.lineTo(23, 21);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Colour(ColorWhite), 3.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(letter);
    // The painter must let go of the image before it is returned.
    painter.end();
    return image;
}

QIcon MakeAppIcon()
{
    QIcon icon;
    for (const int size : kWindowIconSizes) icon.addPixmap(QPixmap::fromImage(DrawAppIconPicture(size)));
    return icon;
}

} // namespace zekutext
