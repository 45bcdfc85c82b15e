/*
 * Holds the process-wide dialog object and the scripted one that stands in it at first. A scripted
 * question is recorded before its answer is taken, so it is kept even when the queue is empty.
 */
#include "platform/Dialogs.h"

namespace rodad {

namespace {
// Built on first use, so it is ready even for callers that run during static initialisation.
std::shared_ptr<Dialogs>& sharedSlot()
{
    static std::shared_ptr<Dialogs> instance = std::make_shared<ScriptedDialogs>();
    return instance;
}

template <typename T>
T takeFront(std::deque<T>& queue, T fallback)
{
    if (queue.empty())
        return fallback;
    // Swapping rather than moving out keeps GCC 12 from a false maybe-uninitialized warning.
    std::swap(fallback, queue.front());
    queue.pop_front();
    return fallback;
}
} // namespace

Dialogs& Dialogs::shared()
{
    return *sharedSlot();
}

// Null is ignored, which keeps shared() valid. A reference taken earlier lasts only while
// something still owns the previous object.
void Dialogs::setShared(std::shared_ptr<Dialogs> dialogs)
{
    if (dialogs)
        sharedSlot() = std::move(dialogs);
}

std::optional<QStringList> ScriptedDialogs::openFiles(const OpenFilesRequest& request)
{
    openRequests.push_back(request);
    return takeFront(openAnswers, std::optional<QStringList>{});
}

std::optional<QString> ScriptedDialogs::saveFile(const SaveFileRequest& request)
{
    saveRequests.push_back(request);
    return takeFront(saveAnswers, std::optional<QString>{});
}

bool ScriptedDialogs::confirm(const ConfirmRequest& request)
{
    confirmRequests.push_back(request);
    return takeFront(confirmAnswers, false);
}

void ScriptedDialogs::alert(const QString& title, const QString& message)
{
    alerts.emplace_back(title, message);
}

} // namespace rodad
