#include "zekutext_app.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    zekutext::CZekutextApp app;
    return app.Run(QApplication::arguments());
}
