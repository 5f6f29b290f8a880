#include "button_widgets.h"

#include "qt_look.h"

#include <QSignalBlocker>

namespace korvex {
namespace {

void ApplyCaptionAndFont(QAbstractButton& button, const Component& component, const Font& formFont)
{
    button.setFont(ToQFont(component.font(), formFont));
    button.setText(QString::fromStdString(component.caption()));
}

} // namespace

CheckBoxWidget::CheckBoxWidget(Component& component, const Font& formFont, QWidget* parent)
    : QCheckBox(parent), component_(component), formFont_(formFont)
{
    ApplyGeometry(*this, component_);
    connect(this, &QCheckBox::clicked, this, [this](bool on) {
        component_.SetChecked(on);
        Fire(component_.onClick);
    });
    Refresh();
}

void CheckBoxWidget::Refresh()
{
    ApplyCommonProperties(*this, component_);
    ApplyCaptionAndFont(*this, component_, formFont_);
    const QSignalBlocker blocker(this);
    setChecked(component_.checked());
}

RadioButtonWidget::RadioButtonWidget(Component& component, const Font& formFont, QWidget* parent)
    : QRadioButton(parent), component_(component), formFont_(formFont)
{
    // Groups are the component layer's (same parent and group number), and a program may leave
    // every button of a group unchecked, which Qt's own exclusive groups cannot show.
    setAutoExclusive(false);
    ApplyGeometry(*this, component_);
    connect(this, &QRadioButton::clicked, this, [this] {
        component_.SetChecked(true);
        Refresh(); // a click on the checked button must leave it checked
        Fire(component_.onClick);
    });
    Refresh();
}

void RadioButtonWidget::Refresh()
{
    ApplyCommonProperties(*this, component_);
    ApplyCaptionAndFont(*this, component_, formFont_);
    const QSignalBlocker blocker(this);
    setChecked(component_.checked());
}

ButtonWidget::ButtonWidget(Component& component, const Font& formFont, QWidget* parent)
    : QPushButton(parent), component_(component), formFont_(formFont)
{
    ApplyGeometry(*this, component_);
    setDefault(component_.isDefault);
    connect(this, &QPushButton::clicked, this, [this] { Fire(component_.onClick); });
    Refresh();
}

void ButtonWidget::Refresh()
{
    ApplyCommonProperties(*this, component_);
    ApplyCaptionAndFont(*this, component_, formFont_);
}

} // namespace korvex
