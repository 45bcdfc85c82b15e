#pragma once

#include <QObject>
#include <QString>

namespace rodad {

// Process-wide named notifications, delivered synchronously on the posting thread
// (the main thread). Observers connect to `posted` and compare the name.
class NotificationCenter final : public QObject {
    Q_OBJECT

public:
    static NotificationCenter& defaultCenter();
    void post(const QString& name);

signals:
    void posted(const QString& name);

private:
    NotificationCenter() = default;
};

} // namespace rodad
