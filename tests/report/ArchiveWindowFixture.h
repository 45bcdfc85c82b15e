#pragma once

// The archive window's tests share one fixture: a copy of the fixture archive in a fresh
// folder, scripted dialogs and a recording workspace.
#include "ArchiveTestSupport.h"

#include "platform/Dialogs.h"
#include "platform/Workspace.h"
#include "report/archive/ArchiveView.h"
#include "report/archive/ReportArchive.h"
#include "support/TempTree.h"

#include <QDirIterator>
#include <QTableView>

#include <gtest/gtest.h>

namespace archivewindow {

using namespace rodad;

// The fixture archive: five reports, newest first E6G8 (grade text "X", no PDF), D5F7
// (blocked), C4E6 (C, same Mac as A2C4), B3D5 (B), A2C4 (A); plus a card whose id holds a
// path and a broken card, which the store refuses.
const QString kA = QStringLiteral("VXR-20260301-A2C4");
const QString kB = QStringLiteral("VXR-20260302-B3D5");
const QString kC = QStringLiteral("VXR-20260303-C4E6");
const QString kD = QStringLiteral("VXR-20260304-D5F7");
const QString kE = QStringLiteral("VXR-20260305-E6G8");

inline QStringList idsOf(const std::vector<ArchiveEntry>& entries)
{
    QStringList ids;
    for (const ArchiveEntry& entry : entries)
        ids << entry.id;
    return ids;
}

class ArchiveWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dialogs::setShared(m_dialogs);
        Workspace::setShared(m_workspace);
        const QString source = QStringLiteral(RODAD_FIXTURES "/archive_window/archive");
        QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            m_tree.write(QStringLiteral("Archivio/") + QDir(source).relativeFilePath(file), archivetest::contents(file));
        }
    }

    ArchiveEntry entry(const QString& id) const
    {
        for (const ArchiveEntry& item : m_archive.entries()) {
            if (item.id == id)
                return item;
        }
        ADD_FAILURE() << "no entry " << id.toStdString();
        return {};
    }
    static int rowOf(const ArchiveView& view, const QString& id)
    {
        return int(idsOf(view.visibleEntries()).indexOf(id));
    }
    static QModelIndex cell(const ArchiveView& view, const QString& id, int column = 0)
    {
        return view.table()->model()->index(rowOf(view, id), column);
    }

    std::shared_ptr<ScriptedDialogs> m_dialogs = std::make_shared<ScriptedDialogs>();
    std::shared_ptr<RecordingWorkspace> m_workspace = std::make_shared<RecordingWorkspace>();
    TempTree m_tree;
    ReportArchive m_archive{m_tree.path(QStringLiteral("Archivio"))};
};

} // namespace archivewindow
