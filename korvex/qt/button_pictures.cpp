#include "button_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cctype>
#include <string>

namespace korvex {
namespace {

constexpr int kPictureSize = 16;

std::string PictureKey(std::string_view name)
{
    std::string key;
    for (char c : name) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (key.rfind("btn", 0) == 0) key.erase(0, 3);
    if (key == "keybord") key = "keyboard"; // the colour button's name keeps its old spelling
    return key;
}

} // namespace

// std::cos and std::sin of k * pi / 8 for k = 0 to 15, to the last bit as the maths library gives
// them: the gear's corners lie where they did, and drawing it at start reads none of the library's
// tables, which the program would otherwise hold in memory for these sixteen points alone.
const GearCorner kGearCorners[16] = {
    {1, 0},
    {0.92387953251128674, 0.38268343236508978},
    {0.70710678118654757, 0.70710678118654746},
    {0.38268343236508984, 0.92387953251128674},
    {6.123233995736766e-17, 1},
    {-0.38268343236508973, 0.92387953251128674},
    {-0.70710678118654746, 0.70710678118654757},
    {-0.92387953251128674, 0.38268343236508989},
    {-1, 1.2246467991473532e-16},
    {-0.92387953251128685, -0.38268343236508967},
    {-0.70710678118654768, -0.70710678118654746},
    {-0.38268343236509034, -0.92387953251128652},
    {-1.8369701987210297e-16, -1},
    {0.38268343236509, -0.92387953251128663},
    {0.70710678118654735, -0.70710678118654768},
    {0.92387953251128652, -0.38268343236509039},
};

namespace {

void DrawTool(QPainter& p)
{
    // A gear: the settings.
    QPainterPath gear;
    const QPointF centre(8, 8);
    constexpr int kTeeth = 8; // a corner every sixteenth of a turn, kGearCorners
    for (int i = 0; i < kTeeth * 2; ++i) {
        const double radius = (i % 2 == 0) ? 7.5 : 5.5;
        const QPointF point(centre.x() + radius * kGearCorners[i].cos, centre.y() + radius * kGearCorners[i].sin);
        if (i == 0)
            gear.moveTo(point);
        else
            gear.lineTo(point);
    }
    gear.closeSubpath();
    gear.addEllipse(centre, 2.2, 2.2);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(128, 128, 140));
    p.drawPath(gear);
}

void DrawLesson(QPainter& p)
{
    // Two rows of keys with the home keys F and J marked: the form position.
    p.setPen(QColor(40, 40, 40));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) {
            const QRect key(1 + col * 4 - row * 2 + 2, 3 + row * 6, 3, 4);
            const bool home = row == 1 && (col == 1 || col == 2);
            p.setBrush(home ? QColor(230, 60, 40) : QColor(250, 250, 250));
            p.drawRect(key);
        }
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(3, 14, 10, 1);
}

void DrawExercise(QPainter& p)
{
    // A page of text: practice with a text.
    p.setPen(QColor(40, 40, 40));
    p.setBrush(Qt::white);
    p.drawRect(2, 1, 11, 14);
    p.setPen(QColor(30, 60, 200));
    for (int y = 4; y <= 12; y += 3) p.drawLine(4, y, y == 12 ? 8 : 11, y);
}

void DrawFile(QPainter& p)
{
    // An open folder: reading a text file.
    p.setPen(QColor(120, 90, 0));
    p.setBrush(QColor(240, 200, 60));
    p.drawRect(1, 4, 12, 10);
    p.drawRect(1, 2, 5, 2);
    QPolygon flap;
    flap << QPoint(3, 7) << QPoint(15, 7) << QPoint(13, 14) << QPoint(1, 14);
    p.setBrush(QColor(255, 225, 110));
    p.drawPolygon(flap);
}

void DrawKeyboard(QPainter& p)
{
    // A keyboard with keys in the finger colours.
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(0, 4, 15, 9);
    const std::array<QColor, 4> colours{QColor(230, 60, 60), QColor(250, 210, 40), QColor(60, 180, 70),
                                        QColor(60, 110, 230)};
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) p.fillRect(2 + col * 3 + row, 6 + row * 3, 2, 2, colours[col]);
    p.fillRect(4, 11, 7, 1, QColor(250, 250, 250));
}

void DrawExit(QPainter& p)
{
    // A door and an arrow leading out of it.
    p.setPen(QColor(80, 50, 20));
    p.setBrush(QColor(170, 110, 50));
    p.drawRect(1, 1, 8, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 230, 120));
    p.drawEllipse(QPointF(7, 8.5), 0.9, 0.9);
    QPolygon arrow;
    arrow << QPoint(9, 7) << QPoint(12, 7) << QPoint(12, 4) << QPoint(16, 8) << QPoint(12, 12) << QPoint(12, 9)
          << QPoint(9, 9);
    p.setBrush(QColor(200, 30, 30));
    p.drawPolygon(arrow);
}

void DrawAbout(QPainter& p)
{
    // An "i" in a blue disc: about the program.
    p.setPen(QColor(20, 40, 120));
    p.setBrush(QColor(50, 100, 220));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 4.5), 1.4, 1.4);
    p.drawRect(QRectF(6.8, 7, 2.4, 6));
}

void DrawStart(QPainter& p)
{
    QPolygonF triangle;
    triangle << QPointF(3, 1.5) << QPointF(14, 8) << QPointF(3, 14.5);
    p.setPen(QColor(0, 90, 0));
    p.setBrush(QColor(40, 180, 50));
    p.drawPolygon(triangle);
}

void DrawStop(QPainter& p)
{
    p.setPen(QColor(110, 0, 0));
    p.setBrush(QColor(220, 40, 40));
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
}

using PictureDrawer = void (*)(QPainter&);

PictureDrawer DrawerFor(const std::string& key)
{
    struct Entry {
        const char* name;
        PictureDrawer draw;
    };
    static constexpr Entry kPictures[] = {
        {"tool", DrawTool},   {"lesson", DrawLesson},     {"exercise", DrawExercise},
        {"file", DrawFile},   {"keyboard", DrawKeyboard}, {"exit", DrawExit},
        {"about", DrawAbout}, {"start", DrawStart},       {"stop", DrawStop},
    };
    for (const Entry& entry : kPictures)
        if (key == entry.name) return entry.draw;
    return nullptr;
}

} // namespace

QImage DrawButtonPicture(std::string_view name)
{
    PictureDrawer draw = DrawerFor(PictureKey(name));
    if (!draw) return {};
    QImage image(kPictureSize, kPictureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

QImage GreyedPicture(const QImage& picture)
{
    QImage grey = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int level = 110 + qGray(line[x]) / 2; // pale grey, shapes still recognisable
            line[x] = qRgba(level, level, level, qAlpha(line[x]) / 2 + qAlpha(line[x]) / 4);
        }
    }
    return grey;
}

QIcon ButtonPicture(std::string_view name)
{
    if (PictureKey(name) == "logo") return QIcon(LogoPicture());
    const QImage picture = DrawButtonPicture(name);
    if (picture.isNull()) return {};
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(picture), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(GreyedPicture(picture)), QIcon::Disabled);
    return icon;
}

namespace {

// The logo in its own 44 x 37 coordinates: a small keyboard whose home keys glow in the finger
// colours.
void PaintLogo(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 30, 60), 1));
    p.setBrush(QColor(70, 80, 120));
    p.drawRoundedRect(QRectF(0.5, 8.5, 43, 28), 4, 4);
    const std::array<QColor, 8> fingers{QColor(240, 90, 90),  QColor(250, 170, 60), QColor(250, 230, 80),
                                        QColor(110, 200, 90), QColor(110, 200, 90), QColor(250, 230, 80),
                                        QColor(250, 170, 60), QColor(240, 90, 90)};
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 8; ++col) {
            const QColor colour = row == 1 ? fingers[col] : QColor(235, 235, 240);
            p.setBrush(colour);
            p.drawRect(QRectF(3 + col * 4.8 + row * 1.2, 12 + row * 6, 3.8, 4.8));
        }
    p.setBrush(QColor(235, 235, 240));
    p.drawRect(QRectF(12, 30, 20, 4));
    // Two keystroke marks above the keys.
    p.setPen(QPen(QColor(220, 60, 40), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 6), QPointF(19, 1.5));
    p.drawLine(QPointF(22, 6), QPointF(22, 1));
    p.drawLine(QPointF(28, 6), QPointF(25, 1.5));
}

} // namespace

QPixmap LogoPicture()
{
    QImage image(44, 37, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    PaintLogo(p);
    p.end();
    return QPixmap::fromImage(image);
}

QImage DrawAppIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.scale(size / 44.0, size / 44.0);
    p.translate(0, 3.5); // the 37 rows centred in 44
    PaintLogo(p);
    p.end();
    return image;
}

} // namespace korvex
