#include "memo_widget.h"

#include "qt_look.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace korvex {

MemoLine LineAtCaret(std::string_view text, int caret)
{
    const std::size_t pos = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(caret, 0)), 0, text.size());
    const std::size_t lineFeed = pos == 0 ? std::string_view::npos : text.rfind('\n', pos - 1);
    const std::size_t begin = lineFeed == std::string_view::npos ? 0 : lineFeed + 1;
    std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) end = text.size();
    return {static_cast<int>(begin), static_cast<int>(end)};
}

class MemoWidget::Inside final : public QWidget {
public:
    explicit Inside(MemoWidget& memo) : QWidget(&memo), memo_(memo)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents); // clicks reach the memo, which takes the focus
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        memo_.PaintInside(painter);
    }

private:
    MemoWidget& memo_;
};

MemoWidget::MemoWidget(Component& component, const Font& formFont, QWidget* parent)
    : QFrame(parent), component_(component), formFont_(formFont)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    inside_ = new Inside(*this);
    ApplyGeometry(*this, component_);
    inside_->setGeometry(contentsRect());
    Refresh();
}

void MemoWidget::Refresh()
{
    ApplyCommonProperties(*this, component_);
    // The same font is kept rather than made again, with what Qt has looked up for it.
    if (QFont font = ToQFont(component_.font(), formFont_); font != font_) font_ = std::move(font);
    // The frame looks the same until the memo is enabled or disabled: a new caret or text repaints
    // the inside alone.
    if (isEnabled() == frameEnabled_) {
        inside_->update();
        return;
    }
    frameEnabled_ = isEnabled();
    update();
}

const QTextLine& MemoWidget::LaidOutLine(const QString& shown)
{
    if (!layout_ || layout_->text() != shown || layout_->font() != font_) {
        layout_ = std::make_unique<QTextLayout>(shown, font_);
        layout_->beginLayout();
        line_ = layout_->createLine();
        if (line_.isValid()) line_.setNumColumns(static_cast<int>(shown.size()));
        layout_->endLayout();
        caretXs_.clear();
        if (line_.isValid())
            for (int i = 0; i <= static_cast<int>(shown.size()); ++i) caretXs_.push_back(qRound(line_.cursorToX(i)));
        glyphRuns_ = layout_->glyphRuns();
    }
    return line_;
}

QString MemoWidget::shownLine() const
{
    const std::string& text = component_.text();
    const MemoLine line = LineAtCaret(text, component_.caret());
    return QString::fromStdString(
        text.substr(static_cast<std::size_t>(line.begin), static_cast<std::size_t>(line.end - line.begin)));
}

QRect MemoWidget::textArea() const { return contentsRect().adjusted(2, 0, -2, 0); }

QFont MemoWidget::textFont() const { return font_; }

void MemoWidget::paintEvent(QPaintEvent* event) { QFrame::paintEvent(event); } // the frame; the inside is its own

void MemoWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    inside_->setGeometry(contentsRect());
}

void MemoWidget::PaintInside(QPainter& painter)
{
    const QRect area = textArea().translated(-contentsRect().topLeft());
    // A memo left at the default colour is an edit field, which has the window's colour.
    const Colour colour = component_.colour();
    painter.fillRect(QRect(QPoint(0, 0), contentsRect().size()),
                     colour == kButtonFaceColour ? ClassicColour(SystemColour::Window) : ToQColor(colour));
    painter.setClipRect(area);

    const QFontMetrics metrics(font_);
    const std::string& text = component_.text();
    const MemoLine line = LineAtCaret(text, component_.caret());
    const QString before = QString::fromStdString(text.substr(
        static_cast<std::size_t>(line.begin), static_cast<std::size_t>(std::max(component_.caret() - line.begin, 0))));
    const QString shown = shownLine();
    const QTextLine& laidOut = LaidOutLine(shown);

    // Scroll sideways only as far as needed to keep the caret in the view.
    const bool onTheLine = laidOut.isValid() && shown.startsWith(before);
    const int caretX =
        onTheLine ? caretXs_[static_cast<std::size_t>(before.size())] : metrics.horizontalAdvance(before);
    const int scroll = std::max(0, caretX + 2 - area.width());
    const int baseline = area.top() + (area.height() + metrics.ascent() - metrics.descent()) / 2;
    painter.setPen(FontColour(component_.font(), formFont_));
    if (laidOut.isValid()) {
        const QPointF origin(area.left() - scroll, baseline - laidOut.ascent());
        // The glyphs shaped once for the line, drawn as QTextLine::draw would without going through
        // the layout again.
        for (const QGlyphRun& run : glyphRuns_) painter.drawGlyphRun(origin, run);
    } else {
        painter.setFont(font_);
        painter.drawText(area.left() - scroll, baseline, shown);
    }

    if (hasFocus()) {
        const int x = area.left() - scroll + caretX;
        painter.fillRect(x, baseline - metrics.ascent(), 1, metrics.height(), ClassicColour(SystemColour::WindowText));
    }
}

void MemoWidget::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

} // namespace korvex
