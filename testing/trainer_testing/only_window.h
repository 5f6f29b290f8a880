#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace trainer_testing {

// Runs `run`, which shows a program's only window and its message loop until the window is closed,
// hands the window to `check` once it shows and closes it; returns what `run` returned. Fails when no
// window comes.
inline int WithOnlyWindow(const std::function<int()>& run, const std::function<void(QWidget&)>& check)
{
    bool checked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible()) continue;
            poll.stop();
            checked = true;
            check(*window);
            window->close();
            return;
        }
    });
    poll.start(20);
    const int status = run();
    EXPECT_TRUE(checked) << "no window came up";
    return status;
}

// What the desktop is told of a program's window: its class (the application name), its entry and
// its icon, and whether Qt's own texts are Japanese.
inline void ExpectProgramToTheDesktop(QWidget& window, const QString& applicationName, const QString& desktopId)
{
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), applicationName.toStdString());
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), desktopId.toStdString());
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), "アドレス:");
}

} // namespace trainer_testing
