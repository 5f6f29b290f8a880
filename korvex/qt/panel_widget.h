#pragma once

#include "component_view.h"

#include <QWidget>

namespace korvex {

// A bevelled box with a centred caption: the keys of the keyboard, the displays, the colour squares.
class PanelWidget : public QWidget, public ComponentView {
public:
    PanelWidget(Component& component, const Font& formFont, QWidget* parent);

    QWidget* widget() override { return this; }
    void Refresh() override;

    // Where the caption is drawn: inside the border and the bevels.
    QRect captionRect() const;
    // The font the caption is drawn in, made smaller where a line would not fit.
    QFont captionFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Component& component_;
    const Font& formFont_;
    bool pressed_ = false;
};

} // namespace korvex
