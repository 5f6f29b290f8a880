/*
 * Draws a keyboard with its keys coloured by miss ratio, a legend and a line of figures, and turns
 * clicks and key presses into a selected key. The constructor takes the key panels from a form,
 * moves them to the picture's margin and makes a widget for each. Layout and focus moves work in
 * these unscaled coordinates; resizeEvent sets scale_ and origin_, which painting and hit testing
 * share to reach the widget's pixels and back. Hover, press and selection are held as key codes,
 * but the focus as an index into keys_, since two panels can have one code.
 */
#include "key_miss_map.h"

#include "keyboard_keys.h"
#include "main_form.h"
#include "miss_key_widget.h"
#include "miss_scale.h"
#include "qt_look.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace korvex {
namespace {

// Lengths in the picture's own coordinates; the painter's scale shrinks them together with the
// keys.
constexpr int kMargin = 8;
constexpr int kLegendGap = 16;
constexpr int kLegendWidth = 132;
constexpr int kLegendRow = 16;
constexpr int kSwatch = 12;
constexpr int kFiguresHeight = 18;
constexpr int kKeyRowHeight = 28; // from the top of one row of keys to the next
// Used by both minimumSizeHint and resizeEvent, which must agree for the picture to fit at its
// minimum size.
constexpr qreal kSmallestScale = 0.5;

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

KeyMissMap::KeyMissMap(QWidget* parent) : QWidget(parent), keyHost_(new QWidget(this))
{
    // The order matters: the table is built from the filled form, and KeysOnPicture reads both.
    DefineMainForm(form_);
    BuildKeyTable(table_, form_);
    setPalette(ClassicPalette());
    setAutoFillBackground(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("キーボード"));
    keyHost_->hide();

    const std::vector<KeyOnPicture> onPicture = KeysOnPicture(form_, table_);
    for (const KeyOnPicture& key : onPicture) {
        const Geometry& g = key.panel->geometry;
        // keyboard_ starts as a null rectangle, which a union ignores, so the result is exactly
        // the bounds of the keys.
        keyboard_ |= QRect(g.left, g.top, g.width, g.height);
    }
    const QPoint shift = QPoint(kMargin, kMargin) - keyboard_.topLeft();
    keyboard_.translate(shift);
    // The panels move before their widgets are made, so panels, widgets and keyboard_ all use the
    // same coordinates.
    for (const KeyOnPicture& key : onPicture) {
        key.panel->geometry.left += shift.x();
        key.panel->geometry.top += shift.y();
        keys_.push_back({key.panel, key.code, new MissKeyWidget(*key.panel, form_.font, keyHost_)});
        rowTops_.push_back(key.panel->geometry.top);
    }
    // Sorted first because unique drops only adjacent duplicates. The result has one entry per
    // distinct top edge, from top to bottom, and focusedRow_ is an index into it.
    std::sort(rowTops_.begin(), rowTops_.end());
    rowTops_.erase(std::unique(rowTops_.begin(), rowTops_.end()), rowTops_.end());
    // NaturalSize depends on keyboard_, so this has to follow the move above.
    keyHost_->resize(NaturalSize());
    // Redraws only the key whose panel changed; changes to components that are not keys do nothing
    // here.
    form_.onChange = [this](Component& changed) {
        for (const Key& key : keys_)
            if (key.panel == &changed) {
                key.widget->Refresh();
                update(Shown(key.widget->geometry()));
            }
    };
    SetRatios({});
}

// Deleting a key widget also takes it out of keyHost_'s children, so QWidget later deletes an
// empty host and no key twice.
KeyMissMap::~KeyMissMap()
{
    // The key widgets draw components of form_, which goes before QWidget deletes its children.
    for (const Key& key : keys_) delete key.widget;
}

void KeyMissMap::SetRatios(const std::vector<history::KeyMissRatio>& ratios)
{
    // Stored before the loop because RatioOf returns pointers into ratios_; such a pointer is good
    // only until the next call of SetRatios.
    ratios_ = ratios;
    for (const Key& key : keys_) {
        const history::KeyMissRatio* ratio = RatioOf(key.code);
        key.panel->SetColour(ratio ? MissRatioColour(ratio->trials, ratio->ratio) : kButtonFaceColour);
        key.widget->SetChange(ratio ? ratio->change : history::Change::NoComparison);
    }
    update();
}

void KeyMissMap::SelectKey(int code)
{
    selected_ = code;
    // Marks every panel with the code, so both Shift keys are selected together.
    for (const Key& key : keys_) key.widget->SetSelected(key.code == code);
    update();
}

int KeyMissMap::focusedKey() const { return focused_ >= 0 ? keys_[static_cast<std::size_t>(focused_)].code : -1; }

std::vector<QRect> KeyMissMap::KeyRects(int code) const
{
    std::vector<QRect> rects;
    for (const Key& key : keys_)
        if (key.code == code) rects.push_back(Shown(key.widget->geometry()));
    return rects;
}

int KeyMissMap::KeyIndexAt(const QPoint& pos) const
{
    // The key widgets keep their unscaled geometry, so the pointer is brought into their
    // coordinates rather than each key into the pointer's.
    const QPointF natural = Natural(pos);
    // Neighbouring keys share an edge; the one made later is drawn over it.
    for (std::size_t i = keys_.size(); i-- > 0;)
        if (QRectF(keys_[i].widget->geometry()).contains(natural)) return static_cast<int>(i);
    return -1;
}

int KeyMissMap::KeyAt(const QPoint& pos) const
{
    const int index = KeyIndexAt(pos);
    return index >= 0 ? keys_[static_cast<std::size_t>(index)].code : -1;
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

// Trials do not include the misses, so the two are added for the keystrokes: 100 trials and 40
// misses read as 40 / 140 = 28.6 %. The sum is made in long long so that two large ints cannot
// overflow.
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
    // Without a comparison, previousRatio is left out of the text and ChangeText would return an
    // empty string.
    if (ratio->change != history::Change::NoComparison)
        text += QStringLiteral("（前の期間 %1、%2）").arg(Percent(ratio->previousRatio), ChangeText(ratio->change));
    return text;
}

QRect KeyMissMap::LegendRect() const
{
    // QRect::right() is the last column inside, hence the + 1: a keyboard at 8 that is 400 wide
    // has right() 407, and the legend starts at 408 + 16 = 424.
    return QRect(keyboard_.right() + 1 + kLegendGap, keyboard_.top(), kLegendWidth, LegendRows() * kLegendRow);
}

QRect KeyMissMap::FiguresRect() const
{
    // Below whichever reaches lower, the keyboard or the legend, so that the line overlaps
    // neither.
    const int top = std::max(keyboard_.bottom(), LegendRect().bottom()) + 1 + kMargin;
    return QRect(kMargin, top, LegendRect().right() + 1 - kMargin, kFiguresHeight);
}

QSize KeyMissMap::NaturalSize() const
{
    return QSize(LegendRect().right() + 1 + kMargin, FiguresRect().bottom() + 1 + kMargin);
}

QSize KeyMissMap::sizeHint() const { return NaturalSize(); }

QSize KeyMissMap::minimumSizeHint() const
{
    const QSize natural = NaturalSize();
    // Rounded up so that the picture fits at the smallest scale: a natural width of 601 gives 301,
    // where 300 would need a scale just below 0.5, which resizeEvent does not allow.
    return QSize(qCeil(natural.width() * kSmallestScale), qCeil(natural.height() * kSmallestScale));
}

QRect KeyMissMap::Shown(const QRect& natural) const
{
    // Rounds to whole pixels, so the result can differ slightly from where the scaled painter
    // draws.
    return QRectF(origin_ + QPointF(natural.topLeft()) * scale_, QSizeF(natural.size()) * scale_).toRect();
}

QPointF KeyMissMap::Natural(const QPointF& shown) const { return (shown - origin_) / scale_; }

void KeyMissMap::resizeEvent(QResizeEvent*)
{
    const QSize natural = NaturalSize();
    // The tighter of width and height decides, and the picture is never enlarged. With a natural
    // size of 600 x 250 in a widget of 800 x 200, the ratios are 1.33 and 0.8, so scale_ is 0.8.
    scale_ = std::clamp(
        std::min(static_cast<qreal>(width()) / natural.width(), static_cast<qreal>(height()) / natural.height()),
        kSmallestScale, qreal(1));
    // Centred across and kept at the top: in that example the picture is 480 wide and starts at
    // (800 - 480) / 2 = 160. In a widget too narrow even for the smallest scale it starts at 0, so
    // its left side stays visible.
    origin_ = QPointF(std::max<qreal>(0, (width() - natural.width() * scale_) / 2), 0);
    update();
}

void KeyMissMap::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Translating before scaling gives origin_ + point * scale_, the same mapping as Shown; the
    // other way round, origin_ would be scaled too.
    painter.translate(origin_);
    painter.scale(scale_, scale_);
    for (const Key& key : keys_) {
        const QRect area = key.widget->geometry();
        // Skips keys outside the area to repaint; the extra pixel on each side allows for the
        // rounding in Shown.
        if (event->rect().intersects(Shown(area).adjusted(-1, -1, 1, 1))) key.widget->render(&painter, area.topLeft());
    }
    painter.setFont(ToQFont(form_.font, form_.font));
    painter.setPen(ClassicColour(SystemColour::WindowText));
    PaintLegend(painter);

    // The key under the pointer comes first, then the framed key while the picture has focus, then
    // the selected one; with none of them the line shows a hint.
    const int shown = hovered_ >= 0 ? hovered_ : (hasFocus() && focusedKey() >= 0 ? focusedKey() : selected_);
    const QString figures =
        shown >= 0 ? KeyFigures(shown) : QStringLiteral("キーをクリックすると、そのキーのミス率の推移を表示します");
    painter.drawText(FiguresRect(), Qt::AlignLeft | Qt::AlignVCenter, figures);
}
void KeyMissMap::PaintLegend(QPainter& painter)
{
    const QRect legend = LegendRect();
    int y = legend.top();
    // Draws one row and moves y on for the next, so the order of the calls is the order in the
    // legend. The rows drawn here have to match the count in LegendRows, which sets the legend's
    // height.
    auto row = [&](const QString& caption, auto drawSwatch) {
        const QRect swatch(legend.left(), y + (kLegendRow - kSwatch) / 2, kSwatch, kSwatch);
        drawSwatch(swatch);
        painter.drawText(QRect(swatch.right() + 6, y, legend.width() - kSwatch - 6, kLegendRow),
                         Qt::AlignLeft | Qt::AlignVCenter, caption);
        y += kLegendRow;
    };
    auto colourSwatch = [&](Colour colour) {
        // The colour is captured by value because the parameter is gone by the time row calls the
        // returned function.
        return [&painter, colour](const QRect& swatch) {
            painter.fillRect(swatch, ToQColor(colour));
            // The caption is drawn after the swatch with the same painter, so the pen must return
            // to the text colour.
            painter.save();
            painter.setPen(ClassicColour(SystemColour::ButtonShadow));
            // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and
            // height, so it is shrunk to stay on the swatch.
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

bool KeyMissMap::InRow(const Key& key, int rowTop) const
{
    // A key is in the rows whose middle it spans: the tall Enter key in two.
    const Geometry& g = key.panel->geometry;
    // With rows 28 apart, a key at top 56 and 28 high holds the middle 70 of row 56 but not 98 of
    // row 84; one 56 high holds both.
    const int middle = rowTop + kKeyRowHeight / 2;
    return g.top <= middle && middle < g.top + g.height;
}

void KeyMissMap::FocusKeyIndex(int index)
{
    if (index < 0) return;
    focused_ = index;
    const int top = keys_[static_cast<std::size_t>(index)].panel->geometry.top;
    // Keeps the current row if the key spans it, and otherwise takes the row of the key's top
    // edge. The search finds an entry because rowTops_ was built from the tops of these same keys.
    if (focusedRow_ < 0 ||
        !InRow(keys_[static_cast<std::size_t>(index)], rowTops_[static_cast<std::size_t>(focusedRow_)]))
        focusedRow_ = static_cast<int>(std::find(rowTops_.begin(), rowTops_.end(), top) - rowTops_.begin());
    ShowFocus();
}

void KeyMissMap::ShowFocus()
{
    // focused_ is kept while the picture lacks focus and only the frame goes, so the focus returns
    // to the same key.
    for (std::size_t i = 0; i < keys_.size(); ++i)
        keys_[i].widget->SetFocused(hasFocus() && static_cast<int>(i) == focused_);
    update();
}

// Picks a target row, then the key in it whose centre is horizontally nearest to the present one.
// If there is no such row or key, the focus stays where it is.
void KeyMissMap::MoveFocus(int dx, int dy)
{
    if (focused_ < 0) return;
    const Key& from = keys_[static_cast<std::size_t>(focused_)];
    const qreal centre = from.panel->geometry.left + from.panel->geometry.width / 2.0;
    int row = focusedRow_ + dy;
    // Up or down leaves the rows the key itself spans (the tall Enter key).
    while (dy != 0 && row >= 0 && row < static_cast<int>(rowTops_.size()) &&
           InRow(from, rowTops_[static_cast<std::size_t>(row)]))
        row += dy;
    if (row < 0 || row >= static_cast<int>(rowTops_.size())) return;
    const int rowTop = rowTops_[static_cast<std::size_t>(row)];
    int best = -1;
    qreal bestDistance = 0;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const Key& key = keys_[i];
        if (static_cast<int>(i) == focused_ || !InRow(key, rowTop)) continue;
        // Signed distance between centres. For Left, dx is -1, so an offset of -40 gives 40 and
        // qualifies, while +40 gives -40 and is passed over.
        const qreal offset = key.panel->geometry.left + key.panel->geometry.width / 2.0 - centre;
        // Along the row: the nearest key on that side; to another row: the key nearest above or below.
        if (dx != 0 && offset * dx <= 0) continue;
        const qreal distance = std::abs(offset);
        // The strict comparison leaves a tie with the key that comes first in keys_.
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    if (best < 0) return;
    // Remembers the row travelled to, not the key's top row, so that Left from a tall key goes on
    // along the row it was reached by.
    focusedRow_ = row;
    focused_ = best;
    ShowFocus();
}

void KeyMissMap::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left: MoveFocus(-1, 0); break;
    case Qt::Key_Right: MoveFocus(1, 0); break;
    case Qt::Key_Up: MoveFocus(0, -1); break;
    case Qt::Key_Down: MoveFocus(0, 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // With no key framed, the press is ignored so that a parent widget can handle it.
        if (focusedKey() < 0) return event->ignore();
        // Selected before the signal, so a receiver that asks selectedKey() gets the new key.
        SelectKey(focusedKey());
        emit keySelected(focusedKey());
        break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void KeyMissMap::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (focused_ < 0) {
        // The key chosen last, or A on the home row.
        const int code = selected_ >= 0 ? selected_ : 'A';
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i].code == code) {
                FocusKeyIndex(static_cast<int>(i));
                break;
            }
        // Falls back to the first key when no key has the code looked for.
        if (focused_ < 0 && !keys_.empty()) FocusKeyIndex(0);
    }
    // Needed when a key was framed earlier: the block above is then skipped and nothing else would
    // bring the frame back.
    ShowFocus();
}

void KeyMissMap::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    ShowFocus();
}

void KeyMissMap::mousePressEvent(QMouseEvent* event)
{
    const int index = event->button() == Qt::LeftButton ? KeyIndexAt(event->position().toPoint()) : -1;
    // Holds the code and not the index, so a press on one Shift and a release on the other count
    // as a click. A press beside the keys or with another button sets -1, which mouseReleaseEvent
    // does not take for a click.
    pressed_ = index >= 0 ? keys_[static_cast<std::size_t>(index)].code : -1;
    if (index >= 0) FocusKeyIndex(index); // the arrows go on from the key clicked
}

void KeyMissMap::mouseReleaseEvent(QMouseEvent* event)
{
    const int released = event->button() == Qt::LeftButton ? KeyAt(event->position().toPoint()) : -1;
    const bool click = pressed_ >= 0 && released == pressed_;
    // Cleared before the signal goes out, so each press gives at most one click.
    pressed_ = -1;
    if (!click) return;
    SelectKey(released);
    emit keySelected(released);
}

void KeyMissMap::mouseMoveEvent(QMouseEvent* event)
{
    const int key = KeyAt(event->position().toPoint());
    // Moves within one key repaint nothing; a change of key repaints only the figures line.
    if (key == hovered_) return;
    hovered_ = key;
    update(Shown(FiguresRect()));
}

void KeyMissMap::leaveEvent(QEvent*)
{
    hovered_ = -1;
    update(Shown(FiguresRect()));
}

} // namespace korvex
