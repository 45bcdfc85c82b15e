#pragma once

#include <QWidget>

class QLabel;

namespace rodad {

// A pane with nothing to show: a large faded symbol, a title and a description, centred.
class ContentUnavailableView final : public QWidget {
    Q_OBJECT
public:
    ContentUnavailableView(const QString& title, const QString& symbol, const QString& description,
                           QWidget* parent = nullptr);

    QString title() const;
    QString description() const;

private:
    QLabel* m_title;
    QLabel* m_description;
};

} // namespace rodad
