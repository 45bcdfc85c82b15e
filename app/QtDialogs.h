#pragma once

#include "platform/Dialogs.h"

namespace rodad {

// Modal file panels, alerts and confirmations as Qt widgets, over the active window.
class QtDialogs final : public Dialogs {
public:
    std::optional<QStringList> openFiles(const OpenFilesRequest& request) override;
    std::optional<QString> saveFile(const SaveFileRequest& request) override;
    bool confirm(const ConfirmRequest& request) override;
    void alert(const QString& title, const QString& message) override;
};

} // namespace rodad
