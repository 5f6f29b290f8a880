/*
 * Shows a component as a tool button. The constructor fixes geometry, icon and focus policy once
 * and Refresh reapplies only what ApplyCommonProperties covers, so the picture field has to be set
 * before construction.
 */
#include "picture_button.h"

#include "button_pictures.h"

namespace korvex {

PictureButton::PictureButton(Component& component, QWidget* parent) : QToolButton(parent), component_(component)
{
    ApplyGeometry(*this, component_);
    const QIcon picture = ButtonPicture(component_.picture.empty() ? component_.name : component_.picture);
    setIcon(picture);
    setIconSize(picture.availableSizes().value(0, QSize(16, 16)));
    setFocusPolicy(Qt::NoFocus); // the keys belong to the trainer, not to the buttons
    connect(this, &QToolButton::clicked, this, [this] { Fire(component_.onClick); });
    Refresh();
}

void PictureButton::Refresh() { ApplyCommonProperties(*this, component_); }

} // namespace korvex
