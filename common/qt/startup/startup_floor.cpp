// The floor of the start-up benchmark: the least a Qt program does to show Japanese text, a window
// of the given size with one label in IPAGothic.
//   startup_floor WIDTH HEIGHT

#include <QApplication>
#include <QFont>
#include <QLabel>

#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 370;
    const int height = argc > 2 ? std::atoi(argv[2]) : 240;
    QLabel label(QStringLiteral("日本語のタイピング練習"));
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(16);
    label.setFont(font);
    label.setAlignment(Qt::AlignCenter);
    label.setWindowTitle(QStringLiteral("start-up floor"));
    label.resize(width > 0 ? width : 370, height > 0 ? height : 240);
    label.show();
    return QApplication::exec();
}
