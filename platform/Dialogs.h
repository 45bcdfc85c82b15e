#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>

namespace rodad {

struct OpenFilesRequest {
    QString title;
    QString message;
    QString buttonText;
    QStringList nameFilters;   // "Immagini (*.jpg *.jpeg *.png *.heic)"
    bool multipleSelection = true;
};

struct SaveFileRequest {
    QString title;
    QString message;
    QString proposedName;
    QStringList nameFilters;   // "PDF (*.pdf)"
    QString defaultSuffix;     // "pdf": added to a name typed without one
};

struct ConfirmRequest {
    QString title;
    QString message;
    QString confirmText;       // the destructive or accepting button
    QString cancelText = QStringLiteral("Annulla");
    bool destructive = false;  // the confirming button deletes: shown in red
};

// Modal file panels, alerts and confirmations. The program installs the Qt widgets
// implementation; tests install ScriptedDialogs with their answers given in advance.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Chosen files, or none when cancelled.
    virtual std::optional<QStringList> openFiles(const OpenFilesRequest& request) = 0;
    // Chosen path, or none when cancelled.
    virtual std::optional<QString> saveFile(const SaveFileRequest& request) = 0;
    virtual bool confirm(const ConfirmRequest& request) = 0;
    virtual void alert(const QString& title, const QString& message) = 0;

    // The process-wide instance; never null (a scripted one that cancels everything until set).
    static Dialogs& shared();
    static void setShared(std::shared_ptr<Dialogs> dialogs);
};

// Answers from queues filled by a test; an empty queue cancels. Records every request.
class ScriptedDialogs final : public Dialogs {
public:
    std::deque<std::optional<QStringList>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<bool> confirmAnswers;

    std::vector<OpenFilesRequest> openRequests;
    std::vector<SaveFileRequest> saveRequests;
    std::vector<ConfirmRequest> confirmRequests;
    std::vector<std::pair<QString, QString>> alerts;

    std::optional<QStringList> openFiles(const OpenFilesRequest& request) override;
    std::optional<QString> saveFile(const SaveFileRequest& request) override;
    bool confirm(const ConfirmRequest& request) override;
    void alert(const QString& title, const QString& message) override;
};

} // namespace rodad
