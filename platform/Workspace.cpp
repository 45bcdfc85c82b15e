/*
 * Keeps the process-wide Workspace in a function-local static, which starts as a
 * RecordingWorkspace and ignores a null replacement.
 */
#include "platform/Workspace.h"

namespace rodad {

namespace {
std::shared_ptr<Workspace>& sharedSlot()
{
    static std::shared_ptr<Workspace> instance = std::make_shared<RecordingWorkspace>();
    return instance;
}
} // namespace

Workspace& Workspace::shared()
{
    return *sharedSlot();
}

void Workspace::setShared(std::shared_ptr<Workspace> workspace)
{
    if (workspace)
        sharedSlot() = std::move(workspace);
}

} // namespace rodad
