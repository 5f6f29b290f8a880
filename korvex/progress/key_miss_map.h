#pragma once

#include "forms/form.h"
#include "history/history_stats.h"
#include "key_table.h"

#include <QWidget>

#include <vector>

namespace korvex {

class MissKeyWidget;

// The keyboard picture of the main window, its key panels coloured by each key's miss ratio in a
// span and marked where the key did better or worse than in the span before, with a legend of the
// scale and a line that names the figures of the key under the mouse pointer. A click on a key
// selects it. It takes focus by Tab: the arrows move a focus frame between the keys (left and right
// along a row, up and down to the nearest key of the row above or below) and Enter or Space
// selects the key framed. Given less room than it asks for, it draws itself smaller, down to half.
class KeyMissMap : public QWidget {
    Q_OBJECT

public:
    explicit KeyMissMap(QWidget* parent = nullptr);
    ~KeyMissMap() override;

    // Shows these ratios; keys that are not among them have no trials in the span.
    void SetRatios(const std::vector<history::KeyMissRatio>& ratios);
    // Selects the key of that virtual-key code (-1: none) without emitting keySelected.
    void SelectKey(int code);
    int selectedKey() const { return selected_; }

    // The key the focus frame is on (-1 before the picture had focus).
    int focusedKey() const;

    // Where the panels of the key of that virtual-key code are drawn (two for Shift, none for a
    // code without a key).
    std::vector<QRect> KeyRects(int code) const;
    // The virtual-key code of the key at `pos`, -1 between keys.
    int KeyAt(const QPoint& pos) const;
    // The caption that names a key in texts ("A", "スペース"); empty for a code without a key.
    QString KeyName(int code) const;
    // The figures of a key as the line under the keyboard shows them.
    QString KeyFigures(int code) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The learner clicked a key.
    void keySelected(int code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Key {
        Component* panel;
        int code;
        MissKeyWidget* widget;
    };

    const history::KeyMissRatio* RatioOf(int code) const;
    void PaintLegend(QPainter& painter);
    // In the picture's own coordinates, before it is drawn smaller.
    QRect LegendRect() const;
    QRect FiguresRect() const;
    QSize NaturalSize() const;
    // From the picture's coordinates to the widget's and back.
    QRect Shown(const QRect& natural) const;
    QPointF Natural(const QPointF& shown) const;
    int KeyIndexAt(const QPoint& pos) const;

    // The rows of the picture (the top edges of its keys) that a key's panel spans.
    bool InRow(const Key& key, int rowTop) const;
    void MoveFocus(int dx, int dy);
    void FocusKeyIndex(int index);
    void ShowFocus();

    Form form_{"Korvelle"};
    TKeyTable table_;
    std::vector<Key> keys_;
    QWidget* keyHost_; // hidden: the keys are drawn by the picture, at its scale
    QRect keyboard_;   // the keys' bounds
    std::vector<int> rowTops_;
    qreal scale_ = 1;
    QPointF origin_;   // where the picture's top left corner is drawn
    int focused_ = -1; // index into keys_
    int focusedRow_ = -1;
    std::vector<history::KeyMissRatio> ratios_;
    int selected_ = -1;
    int hovered_ = -1;
    int pressed_ = -1;
};

} // namespace korvex
