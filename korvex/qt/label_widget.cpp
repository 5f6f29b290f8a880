/*
 * Shows a component's caption as a label, sized to its text. Refresh copies font, colours and
 * caption from the component, then measures and places the widget. Wrapped text is both measured
 * and painted through LayOutWrappedText, so the height reserved fits the lines drawn.
 */
#include "label_widget.h"

#include "qt_look.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace korvex {

std::unique_ptr<QTextLayout> LayOutWrappedText(const QString& text, const QFont& font, int width)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->beginLayout();
    // The width must be set before the next createLine, as it decides how much text the line
    // takes. The font needs a pixel size, since pixelSize() is -1 for one set in points; at 12
    // pixels the lines start at 0, 12 and 24.
    for (int row = 0;; ++row) {
        QTextLine line = layout->createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, row * font.pixelSize()));
    }
    layout->endLayout();
    return layout;
}

// The component and the form's font are held by reference and must outlive the label.
LabelWidget::LabelWidget(Component& component, const Font& formFont, QWidget* parent)
    : QLabel(parent), component_(component), formFont_(formFont)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(component_.wordWrap);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ApplyGeometry(*this, component_);
    Refresh();
}

void LabelWidget::Refresh()
{
    ApplyCommonProperties(*this, component_);
    setFont(ToQFont(component_.font(), formFont_));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, FontColour(component_.font(), formFont_));
    // A label in the button-face colour is left unfilled, so its parent shows through.
    const bool filled = component_.colour() != kButtonFaceColour;
    if (filled) pal.setColor(QPalette::Window, ToQColor(component_.colour()));
    setAutoFillBackground(filled);
    setPalette(pal);
    setText(QString::fromStdString(component_.caption()));

    // Labels size themselves to their text; a wrapping label keeps its width and grows downwards.
    const Geometry& g = component_.geometry;
    if (component_.wordWrap && g.width > 0) {
        // The last line counts with its full font height: three lines at 12 pixels with a metrics
        // height of 15 need 24 + 15 = 39.
        const auto layout = LayOutWrappedText(text(), font(), g.width);
        const int lines = layout->lineCount();
        const QFontMetricsF metrics(font(), this);
        const int height =
            lines == 0 ? 0 : static_cast<int>(std::ceil(layout->lineAt(lines - 1).y() + metrics.height()));
        resize(g.width, std::max(g.height, height));
    } else {
        resize(sizeHint());
    }
    // The stand-ins' lines are taller than the originals': a label at the foot of its window moves up
    // by what its line would otherwise lose there.
    int top = g.top;
    // Starting from the component's own top keeps repeated refreshes from drifting. With top 230,
    // height 15 and a parent 240 high, the label moves to 225.
    if (parentWidget() && top + height() > parentWidget()->height())
        top = std::max(0, parentWidget()->height() - height());
    move(x(), top);
}

void LabelWidget::paintEvent(QPaintEvent* event)
{
    if (!component_.wordWrap) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    LayOutWrappedText(text(), font(), width())->draw(&painter, QPointF(0, 0));
}

} // namespace korvex
