#pragma once

#include "component_view.h"

#include <QGroupBox>
#include <QTabWidget>

namespace korvex {

// A titled frame around a group of controls.
class GroupBoxWidget : public QGroupBox, public ComponentView {
public:
    GroupBoxWidget(Component& component, const Font& formFont, QWidget* parent);
    QWidget* widget() override { return this; }
    void Refresh() override;

private:
    Component& component_;
    const Font& formFont_;
};

class TabSheetWidget;

// Tabbed pages; the page the learner picks becomes the component's page index.
class PageControlWidget : public QTabWidget, public ComponentView {
public:
    PageControlWidget(Component& component, const Font& formFont, QWidget* parent);
    QWidget* widget() override { return this; }
    void Refresh() override;

    void AddSheet(TabSheetWidget& sheet);
    void RefreshSheet(TabSheetWidget& sheet);

private:
    Component& component_;
};

// One page of a page control; its caption and hint are those of its tab.
class TabSheetWidget : public QWidget, public ComponentView {
public:
    TabSheetWidget(Component& component, PageControlWidget& pages);
    QWidget* widget() override { return this; }
    void Refresh() override;

    const Component& component() const { return component_; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Component& component_;
    PageControlWidget& pages_;
};

} // namespace korvex
