#pragma once

#include "component_view.h"

#include <QFont>
#include <QFrame>
#include <QGlyphRun>
#include <QList>
#include <QTextLayout>

#include <memory>
#include <string_view>
#include <vector>

namespace korvex {

// The part of a memo text (lines joined by CR LF) that makes up the line holding the caret, as
// byte offsets [begin, end) into the text.
struct MemoLine {
    int begin = 0;
    int end = 0;
};
MemoLine LineAtCaret(std::string_view text, int caret);

// The one-line, read-only practice view: it always shows the line that holds the caret, so the
// next character to type stays in sight.
class MemoWidget : public QFrame, public ComponentView {
public:
    MemoWidget(Component& component, const Font& formFont, QWidget* parent);

    QWidget* widget() override { return this; }
    void Refresh() override;

    // The text of the line shown.
    QString shownLine() const;
    // Where the line is drawn, and in which font.
    QRect textArea() const;
    QFont textFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Inside;
    // Draws the inside of the frame (what lies within contentsRect()) at the painter's origin.
    void PaintInside(QPainter& painter);
    // The shown line laid out once: a key moves the caret along it, and only a new line (or font)
    // is shaped again, along with the caret's place after each character and the glyphs to draw.
    const QTextLine& LaidOutLine(const QString& shown);

    Component& component_;
    const Font& formFont_;
    QFont font_;               // the text's, made again when the component changes
    bool frameEnabled_ = true; // the state the frame was last drawn in
    std::unique_ptr<QTextLayout> layout_;
    QTextLine line_;
    std::vector<int> caretXs_; // by the number of characters before the caret
    QList<QGlyphRun> glyphRuns_;
    // The inside paints every one of its pixels, so that a new caret or text repaints it alone,
    // and neither the frame nor the window beneath.
    QWidget* inside_ = nullptr;
};

} // namespace korvex
