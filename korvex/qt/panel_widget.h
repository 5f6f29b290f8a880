#pragma once

#include "component_view.h"

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <string>
#include <unordered_map>
#include <vector>

class QPainter;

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
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The caption as drawn and the font fitted to it, kept until the caption, the font or the size
    // changes: fitting measures the text once for every pixel size it tries. The pixel sizes that
    // fitted the captions shown before are kept too, for the same font and width: a display that
    // names the next key shows a few dozen captions over and over.
    struct FittedCaption {
        std::string caption;
        Font font;
        int width = -1;
        QString text;
        QFont qfont;
    };
    const FittedCaption& Fitted() const;
    // Draws the panel; the caption only where `exposed` reaches it.
    void PaintPanel(QPainter& painter, const QRect& exposed);

    // What the panel looks like, as far as the learner's keys can change it: a repaint of a look
    // drawn before is one copy of its picture.
    struct Look {
        std::string caption;
        Colour colour = 0;
        Font font;
        bool enabled = true;
        Bevel outerBevel = Bevel::None;
        QSize size;
        qreal pixelRatio = 1;
        bool operator==(const Look& other) const;
    };
    struct Picture {
        Look look;
        QPixmap pixmap; // none until the look is drawn a second time
    };
    Look CurrentLook() const;

    Component& component_;
    const Font& formFont_;
    mutable FittedCaption fitted_;
    mutable std::unordered_map<std::string, int> fittedPixels_; // by caption, for fitted_'s font and width
    std::vector<Picture> pictures_;
    bool pressed_ = false;
};

} // namespace korvex
