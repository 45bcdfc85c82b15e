#pragma once

#include "platform/Workspace.h"

namespace rodad {

// This machine's file viewer and address handler: the file manager's D-Bus ShowItems
// (the folder opened instead when no file manager answers) and QDesktopServices.
class DesktopWorkspace final : public Workspace {
public:
    void revealFile(const QString& path) override;
    void openAddress(const QUrl& address) override;
};

} // namespace rodad
