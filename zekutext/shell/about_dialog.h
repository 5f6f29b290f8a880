#pragma once

#include <QDialog>

namespace zekutext {

// The version box: icon, program version, copyright and OK.
class CAboutDlg final : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

} // namespace zekutext
