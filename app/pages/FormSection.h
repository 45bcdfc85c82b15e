#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace rodad {

// One section of a grouped form: a header, rows on a rounded panel with hairlines
// between them, and an optional footer in the secondary style.
class FormSection : public QWidget {
    Q_OBJECT
public:
    explicit FormSection(QWidget* header, QWidget* parent = nullptr);
    explicit FormSection(const QString& header, QWidget* parent = nullptr);

    void addRow(QWidget* row);
    // Removes and deletes every row.
    void clearRows();
    void setFooter(const QString& text);
    QWidget* header() const { return m_header; }
    QLabel* footer() const { return m_footer; }

    // The header as the platform draws section titles of a grouped form.
    static QLabel* headerLabel(const QString& text, QWidget* parent = nullptr);

private:
    QWidget* m_header;
    QWidget* m_group;
    QVBoxLayout* m_rows;
    QLabel* m_footer;
};

} // namespace rodad
