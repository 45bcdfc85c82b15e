#pragma once

#include <QString>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace rodad {

// One section of a grouped form: a header, rows on a rounded panel with hairlines
// between them, and an optional footer in the secondary style. The panel paints the
// hairlines itself.
class FormSection : public QWidget {
    Q_OBJECT
public:
    explicit FormSection(QWidget* header, QWidget* parent = nullptr);
    explicit FormSection(const QString& header, QWidget* parent = nullptr);

    // A row as wide as the panel, or placed by the alignment with its own width; padding
    // adds space above and below it.
    void addRow(QWidget* row, Qt::Alignment alignment = {}, int padding = 0);
    // Removes and deletes every row.
    void clearRows();
    void setFooter(const QString& text);
    // A control at the trailing end of the header, which then takes the rest of the line.
    void setHeaderAccessory(QWidget* accessory);
    QWidget* header() const { return m_header; }
    QLabel* footer() const { return m_footer; }

    // The header as the platform draws section titles of a grouped form.
    static QLabel* headerLabel(const QString& text, QWidget* parent = nullptr);

private:
    QWidget* m_header;
    QBoxLayout* m_headerLine;
    QWidget* m_group;
    QVBoxLayout* m_rows;
    QLabel* m_footer;
};

} // namespace rodad
