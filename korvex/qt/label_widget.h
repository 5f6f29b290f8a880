#pragma once

#include "component_view.h"

#include <QLabel>
#include <QTextLayout>

#include <memory>

namespace korvex {

// The lines of a word-wrapped text laid out in a width, each line the font's pixel size below the
// one before: the forms leave room for lines as high as their faces' pixel sizes, and the desktop's
// stand-ins run taller, so that with their own spacing a second line would run into the next label.
std::unique_ptr<QTextLayout> LayOutWrappedText(const QString& text, const QFont& font, int width);

// A text in the control's font and colour, sized to fit its text.
class LabelWidget : public QLabel, public ComponentView {
public:
    LabelWidget(Component& component, const Font& formFont, QWidget* parent);

    QWidget* widget() override { return this; }
    void Refresh() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Component& component_;
    const Font& formFont_;
};

} // namespace korvex
