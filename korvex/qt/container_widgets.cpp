/*
 * Shows group boxes and tabbed pages from their components' properties and writes the learner's
 * page choice back. A sheet adds itself to its page control while it is constructed, and its
 * Refresh goes through that control, which holds the tab's text, hint and enabled state. Adding a
 * sheet and restoring the current page run with signals blocked, so neither is taken for a choice.
 */
#include "container_widgets.h"

#include "qt_look.h"

#include <QSignalBlocker>

namespace korvex {

GroupBoxWidget::GroupBoxWidget(Component& component, const Font& formFont, QWidget* parent)
    : QGroupBox(parent), component_(component), formFont_(formFont)
{
    ApplyGeometry(*this, component_);
    Refresh();
}

void GroupBoxWidget::Refresh()
{
    ApplyCommonProperties(*this, component_);
    setFont(ToQFont(component_.font(), formFont_));
    setTitle(QString::fromStdString(component_.caption()));
}

PageControlWidget::PageControlWidget(Component& component, const Font& formFont, QWidget* parent)
    : QTabWidget(parent), component_(component)
{
    ApplyGeometry(*this, component_);
    setFont(ToQFont(component_.font(), formFont));
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0) component_.SetPageIndex(index);
    });
    Refresh();
}

void PageControlWidget::Refresh()
{
    ApplyCommonProperties(*this, component_);
    // The index may lie past the tabs added so far: with page index 2, the first two sheets select
    // nothing and the third, making the count 3, is selected.
    if (component_.pageIndex() >= 0 && component_.pageIndex() < count()) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(component_.pageIndex());
    }
}

void PageControlWidget::AddSheet(TabSheetWidget& sheet)
{
    {
        const QSignalBlocker blocker(this); // adding the first page must not move the page index
        addTab(&sheet, QString());
    }
    RefreshSheet(sheet);
    Refresh();
}

void PageControlWidget::RefreshSheet(TabSheetWidget& sheet)
{
    const int index = indexOf(&sheet);
    if (index < 0) return;
    setTabText(index, QString::fromStdString(sheet.component().caption()));
    setTabToolTip(index, QString::fromStdString(sheet.component().hint()));
    setTabEnabled(index, sheet.component().enabled());
}

TabSheetWidget::TabSheetWidget(Component& component, PageControlWidget& pages) : component_(component), pages_(pages)
{
    // Without tracking, Qt sends moves only while a button is held, and onMouseMove would miss
    // plain hovering.
    setMouseTracking(true);
    pages_.AddSheet(*this);
}

void TabSheetWidget::Refresh() { pages_.RefreshSheet(*this); }

void TabSheetWidget::mouseMoveEvent(QMouseEvent*) { Fire(component_.onMouseMove); }

} // namespace korvex
