#pragma once

#include <QObject>

namespace korvex {

// Sends every key-down and key-up of a form window that handles keys to its form, whichever of its
// controls has the focus, as the virtual-key code of the physical key. Installed on the application.
class KeyRouter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace korvex
