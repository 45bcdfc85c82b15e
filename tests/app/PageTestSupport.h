#pragma once

// Helpers for the page tests: a page shown offscreen at a given width, and the texts
// and widgets found in it.

#include "app/components/CardTitle.h"
#include "app/components/SymbolText.h"
#include "app/pages/SectionPages.h"
#include "platform/Workspace.h"
#include "support/QtPrint.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <memory>

namespace rodad::pagetest {

// Lets the retired parts of a rebuilt page go and the new ones lay out.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A page in a window of the given size, shown offscreen.
struct ShownPage {
    std::unique_ptr<QWidget> window;
    QWidget* page = nullptr;

    ShownPage(SidebarSection section, RodadModel& model, int width = 900, int height = 1400)
        : window(std::make_unique<QWidget>())
    {
        window->resize(width, height);
        page = makeSectionPage(section, model, window.get());
        if (page)
            page->setGeometry(window->rect());
        window->show();
        settle();
    }
};

// The widgets of a type that are shown (retired parts waiting for deletion are hidden).
template <typename T>
QList<T*> shown(const QWidget* root, const QString& name = QString())
{
    QList<T*> result;
    for (T* widget : root->findChildren<T*>(name)) {
        if (widget->isVisibleTo(root))
            result << widget;
    }
    return result;
}

inline QStringList labelTexts(const QWidget* root)
{
    QStringList texts;
    for (QLabel* label : shown<QLabel>(root))
        texts << label->text();
    for (SymbolText* line : shown<SymbolText>(root))
        texts << line->text();
    return texts;
}

inline QStringList cardTitles(const QWidget* root)
{
    QStringList titles;
    for (CardTitle* title : shown<CardTitle>(root))
        titles << title->text();
    return titles;
}

template <typename T>
T* withText(const QWidget* root, const QString& text)
{
    for (T* widget : shown<T>(root)) {
        if (widget->text() == text)
            return widget;
    }
    return nullptr;
}

// The value beside a label of a detail grid; empty when the label is not there.
inline QString detailValue(const QWidget* root, const QString& label)
{
    QLabel* found = withText<QLabel>(root, label);
    if (!found || !found->parentWidget())
        return {};
    auto* grid = qobject_cast<QGridLayout*>(found->parentWidget()->layout());
    if (!grid)
        return {};
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(found), &row, &column, &rows, &columns);
    QLayoutItem* value = grid->itemAtPosition(row, 1);
    auto* valueLabel = value ? qobject_cast<QLabel*>(value->widget()) : nullptr;
    return valueLabel ? valueLabel->text() : QString();
}

// Decimal commas, as an Italian system has them, for the life of a test.
struct ItalianLocale {
    ItalianLocale() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
    ~ItalianLocale() { QLocale::setDefault(QLocale::c()); }
};

// Installs a workspace that only records, for the life of the test.
struct RecordedWorkspace {
    std::shared_ptr<RecordingWorkspace> workspace = std::make_shared<RecordingWorkspace>();
    RecordedWorkspace() { Workspace::setShared(workspace); }
    ~RecordedWorkspace() { Workspace::setShared(std::make_shared<RecordingWorkspace>()); }
};

} // namespace rodad::pagetest
