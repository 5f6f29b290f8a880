#include "key_miss_map.h"

#include "keyboard_keys.h"
#include "main_form.h"
#include "miss_key_widget.h"
#include "miss_scale.h"
#include "qt_look.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace korvex {
namespace {

constexpr int kMargin = 8;
constexpr int kLegendGap = 16;
constexpr int kLegendWidth = 132;
constexpr int kLegendRow = 16;
constexpr int kSwatch = 12;
constexpr int kFiguresHeight = 18;

// The legend's rows: a heading, the scale, the keys without trials and the two marks.
int LegendRows() { return 1 + static_cast<int>(MissScaleSteps().size()) + 1 + 2; }

QString Percent(double ratio) { return QString::number(ratio * 100, 'f', 1) + QStringLiteral(" %"); }

QString ChangeText(history::Change change)
{
    switch (change) {
    case history::Change::Better: return QStringLiteral("良くなった");
    case history::Change::Worse: return QStringLiteral("悪くなった");
    case history::Change::Same: return QStringLiteral("変わらず");
    case history::Change::NoComparison: break;
    }
    return {};
}

} // namespace

KeyMissMap::KeyMissMap(QWidget* parent) : QWidget(parent)
{
    DefineMainForm(form_);
    BuildKeyTable(table_, form_);
    setPalette(ClassicPalette());
    setAutoFillBackground(true);
    setMouseTracking(true);

    const std::vector<KeyOnPicture> onPicture = KeysOnPicture(form_, table_);
    for (const KeyOnPicture& key : onPicture) {
        const Geometry& g = key.panel->geometry;
        keyboard_ |= QRect(g.left, g.top, g.width, g.height);
    }
    const QPoint shift = QPoint(kMargin, kMargin) - keyboard_.topLeft();
    keyboard_.translate(shift);
    for (const KeyOnPicture& key : onPicture) {
        key.panel->geometry.left += shift.x();
        key.panel->geometry.top += shift.y();
        keys_.push_back({key.panel, key.code, new MissKeyWidget(*key.panel, form_.font, this)});
    }
    form_.onChange = [this](Component& changed) {
        for (const Key& key : keys_)
            if (key.panel == &changed) key.widget->Refresh();
    };
    SetRatios({});
}

KeyMissMap::~KeyMissMap()
{
    // The key widgets draw components of form_, which goes before QWidget deletes its children.
    for (const Key& key : keys_) delete key.widget;
}

void KeyMissMap::SetRatios(const std::vector<history::KeyMissRatio>& ratios)
{
    ratios_ = ratios;
    for (const Key& key : keys_) {
        const history::KeyMissRatio* ratio = RatioOf(key.code);
        key.panel->SetColour(ratio ? MissRatioColour(ratio->trials, ratio->ratio) : kButtonFaceColour);
        key.widget->SetChange(ratio ? ratio->change : history::Change::NoComparison);
    }
    update(FiguresRect());
}

void KeyMissMap::SelectKey(int code)
{
    selected_ = code;
    for (const Key& key : keys_) key.widget->SetSelected(key.code == code);
    update(FiguresRect());
}

std::vector<QRect> KeyMissMap::KeyRects(int code) const
{
    std::vector<QRect> rects;
    for (const Key& key : keys_)
        if (key.code == code) rects.push_back(key.widget->geometry());
    return rects;
}

int KeyMissMap::KeyAt(const QPoint& pos) const
{
    // Neighbouring keys share an edge; the one made later is drawn over it.
    for (auto key = keys_.rbegin(); key != keys_.rend(); ++key)
        if (key->widget->geometry().contains(pos)) return key->code;
    return -1;
}

const history::KeyMissRatio* KeyMissMap::RatioOf(int code) const
{
    for (const history::KeyMissRatio& ratio : ratios_)
        if (ratio.key == code) return &ratio;
    return nullptr;
}

QString KeyMissMap::KeyName(int code) const
{
    if (code == kVkSpace) return QStringLiteral("スペース");
    for (const Key& key : keys_)
        if (key.code == code) return QString::fromStdString(key.panel->caption());
    return {};
}

QString KeyMissMap::KeyFigures(int code) const
{
    const QString name = KeyName(code);
    if (name.isEmpty()) return {};
    const history::KeyMissRatio* ratio = RatioOf(code);
    if (!ratio || ratio->trials <= 0) return name + QStringLiteral(": この期間は打鍵なし");
    QString text = QStringLiteral("%1: ミス %2 / 打鍵 %3 = %4")
                       .arg(name)
                       .arg(ratio->misses)
                       .arg(static_cast<long long>(ratio->trials) + ratio->misses) // every keystroke of the key
                       .arg(Percent(ratio->ratio));
    if (ratio->change != history::Change::NoComparison)
        text += QStringLiteral("（前の期間 %1、%2）").arg(Percent(ratio->previousRatio), ChangeText(ratio->change));
    return text;
}

QRect KeyMissMap::LegendRect() const
{
    return QRect(keyboard_.right() + 1 + kLegendGap, keyboard_.top(), kLegendWidth, LegendRows() * kLegendRow);
}

QRect KeyMissMap::FiguresRect() const
{
    const int top = std::max(keyboard_.bottom(), LegendRect().bottom()) + 1 + kMargin;
    return QRect(kMargin, top, LegendRect().right() + 1 - kMargin, kFiguresHeight);
}

QSize KeyMissMap::sizeHint() const
{
    return QSize(LegendRect().right() + 1 + kMargin, FiguresRect().bottom() + 1 + kMargin);
}

void KeyMissMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(ToQFont(form_.font, form_.font));
    painter.setPen(ClassicColour(SystemColour::WindowText));
    PaintLegend(painter);

    const int shown = hovered_ >= 0 ? hovered_ : selected_;
    const QString figures =
        shown >= 0 ? KeyFigures(shown) : QStringLiteral("キーをクリックすると、そのキーのミス率の推移を表示します");
    painter.drawText(FiguresRect(), Qt::AlignLeft | Qt::AlignVCenter, figures);
}

void KeyMissMap::PaintLegend(QPainter& painter)
{
    const QRect legend = LegendRect();
    int y = legend.top();
    auto row = [&](const QString& caption, auto drawSwatch) {
        const QRect swatch(legend.left(), y + (kLegendRow - kSwatch) / 2, kSwatch, kSwatch);
        drawSwatch(swatch);
        painter.drawText(QRect(swatch.right() + 6, y, legend.width() - kSwatch - 6, kLegendRow),
                         Qt::AlignLeft | Qt::AlignVCenter, caption);
        y += kLegendRow;
    };
    auto colourSwatch = [&](Colour colour) {
        return [&painter, colour](const QRect& swatch) {
            painter.fillRect(swatch, ToQColor(colour));
            painter.save();
            painter.setPen(ClassicColour(SystemColour::ButtonShadow));
            painter.drawRect(swatch.adjusted(0, 0, -1, -1));
            painter.restore();
        };
    };
    painter.drawText(QRect(legend.left(), y, legend.width(), kLegendRow), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("ミス率（ミス / 打鍵）"));
    y += kLegendRow;
    for (const MissScaleStep& step : MissScaleSteps())
        row(QString::fromUtf8(step.caption.data(), static_cast<qsizetype>(step.caption.size())),
            colourSwatch(step.colour));
    row(QString::fromUtf8(kNoTrialsCaption.data(), static_cast<qsizetype>(kNoTrialsCaption.size())),
        colourSwatch(kButtonFaceColour));
    for (history::Change change : {history::Change::Better, history::Change::Worse}) {
        row(QStringLiteral("前の期間より") +
                (change == history::Change::Better ? QStringLiteral("良い") : QStringLiteral("悪い")),
            [&painter, change](const QRect& swatch) {
                DrawChangeMark(painter, QRectF(swatch).adjusted(1, 2, -1, -2), change);
            });
    }
}

void KeyMissMap::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton ? KeyAt(event->position().toPoint()) : -1;
}

void KeyMissMap::mouseReleaseEvent(QMouseEvent* event)
{
    const int released = event->button() == Qt::LeftButton ? KeyAt(event->position().toPoint()) : -1;
    const bool click = pressed_ >= 0 && released == pressed_;
    pressed_ = -1;
    if (!click) return;
    SelectKey(released);
    emit keySelected(released);
}

void KeyMissMap::mouseMoveEvent(QMouseEvent* event)
{
    const int key = KeyAt(event->position().toPoint());
    if (key == hovered_) return;
    hovered_ = key;
    update(FiguresRect());
}

void KeyMissMap::leaveEvent(QEvent*)
{
    hovered_ = -1;
    update(FiguresRect());
}

} // namespace korvex
