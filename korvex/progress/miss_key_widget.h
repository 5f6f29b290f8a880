#pragma once

#include "history/history_stats.h"
#include "panel_widget.h"

#include <QColor>

class QPainter;

namespace korvex {

inline const QColor kBetterMarkColor{0, 150, 0};
inline const QColor kWorseMarkColor{110, 0, 170};
inline const QColor kSelectedFrameColor{0, 64, 255};
inline const QColor kFocusFrameColor{0, 0, 0};

// Draws the mark of a change in `area`: a triangle pointing down (fewer misses) for Better, up for
// Worse, nothing otherwise. A light rim keeps it apart from any key colour.
void DrawChangeMark(QPainter& painter, const QRectF& area, history::Change change);

// One key panel drawn as the main window draws it, with the mark of its change in the top right
// corner, a frame while it is selected and a dashed frame inside while it has the keyboard's focus.
// Mouse events go to the keyboard beneath it.
class MissKeyWidget : public PanelWidget {
public:
    MissKeyWidget(Component& component, const Font& formFont, QWidget* parent);

    void SetChange(history::Change change);
    void SetSelected(bool selected);
    void SetFocused(bool focused);

    // Where the mark is drawn, in the widget's coordinates.
    QRectF MarkArea() const;
    // Where the focus frame is drawn, in the widget's coordinates.
    QRect FocusFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    history::Change change_ = history::Change::NoComparison;
    bool selected_ = false;
    bool focused_ = false;
};

} // namespace korvex
