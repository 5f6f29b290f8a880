#pragma once

#include <QWidget>

namespace korvex {

// The caption of a window whose frame the program draws itself: where the desktop lets Qt draw the
// frame (Wayland), that frame has maximise, minimise and close buttons whatever the window asks
// for, and on the trainer's fixed windows, or one without a close box, they would do nothing. This
// caption shows the title and only the close box a form has; a drag anywhere else moves the window.
class CaptionBar : public QWidget {
public:
    CaptionBar(const QString& title, bool small, bool closeBox, QWidget* window);

    // The height of a caption: a tool window's is smaller.
    static int HeightFor(bool small) { return small ? 15 : 18; }

    bool hasCloseBox() const { return closeBox_; }
    // Where the close box is, or an empty rectangle.
    QRect closeBoxRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString title_;
    bool small_;
    bool closeBox_;
    bool closePressed_ = false;
};

} // namespace korvex
