#pragma once

#include <QScrollArea>
#include <QString>

class QLabel;
class QVBoxLayout;

namespace rodad {

// A titled, scrolling page: header and content in one column at most 880 points wide
// (padding included), centred in the pane, with 18 points between items.
class Page : public QScrollArea {
    Q_OBJECT
public:
    Page(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    void addWidget(QWidget* item);
    void addLayout(QLayout* item);

    QString title() const;
    QString subtitle() const;
    // The padded column that holds header and content.
    QWidget* column() const { return m_column; }

    static constexpr int kMaximumColumnWidth = 880;

private:
    QWidget* m_column = nullptr;
    QVBoxLayout* m_stack = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
};

} // namespace rodad
