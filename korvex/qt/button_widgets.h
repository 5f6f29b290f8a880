#pragma once

#include "component_view.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace korvex {

// A check box; the learner's clicks set the component's checked state.
class CheckBoxWidget : public QCheckBox, public ComponentView {
public:
    CheckBoxWidget(Component& component, const Font& formFont, QWidget* parent);
    QWidget* widget() override { return this; }
    void Refresh() override;

private:
    Component& component_;
    const Font& formFont_;
};

// A radio button; the component layer unchecks the others of its group.
class RadioButtonWidget : public QRadioButton, public ComponentView {
public:
    RadioButtonWidget(Component& component, const Font& formFont, QWidget* parent);
    QWidget* widget() override { return this; }
    void Refresh() override;

private:
    Component& component_;
    const Font& formFont_;
};

// A push button; the form window clicks its default button on Enter.
class ButtonWidget : public QPushButton, public ComponentView {
public:
    ButtonWidget(Component& component, const Font& formFont, QWidget* parent);
    QWidget* widget() override { return this; }
    void Refresh() override;

private:
    Component& component_;
    const Font& formFont_;
};

} // namespace korvex
