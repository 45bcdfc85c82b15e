#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

namespace rodad {

// The desktop's file viewer and address handler. The program installs this machine's
// implementation; tests install a RecordingWorkspace.
class Workspace {
public:
    virtual ~Workspace() = default;
    // Shows the file selected in the file viewer. Nothing is reported back.
    virtual void revealFile(const QString& path) = 0;
    // Opens an address with the application that handles its scheme; nothing happens
    // when none does.
    virtual void openAddress(const QUrl& address) = 0;

    // The process-wide instance; never null (a recording one until set).
    static Workspace& shared();
    static void setShared(std::shared_ptr<Workspace> workspace);
};

// Remembers every request and does nothing else.
class RecordingWorkspace final : public Workspace {
public:
    std::vector<QString> revealed;
    std::vector<QUrl> opened;

    void revealFile(const QString& path) override { revealed.push_back(path); }
    void openAddress(const QUrl& address) override { opened.push_back(address); }
};

} // namespace rodad
