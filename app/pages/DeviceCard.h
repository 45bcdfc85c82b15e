#pragma once

#include "app/components/TextBlock.h"

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QLabel;

namespace rodad {

class SymbolView;

// The machine on the overview: its symbol in the brand gradient beside label/value lines
// on a card panel. The panel and the labels are painted; the values stay labels, so the
// operator can select and copy them (a serial number, a model number).
class DeviceCard : public QWidget {
    Q_OBJECT
public:
    DeviceCard(const QString& symbol, const std::vector<std::pair<QString, QString>>& lines, QWidget* parent = nullptr);

    QStringList labels() const;
    // The value beside a label; empty when the label is not there.
    QString value(const QString& label) const;
    QLabel* valueLabel(const QString& label) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Line {
        TextBlock label;
        QLabel* value;
    };
    int labelColumn() const;
    int valueWidth(int width) const;
    // The height of each line at a card width.
    std::vector<int> lineHeights(int width) const;
    void place();

    SymbolView* m_symbol;
    std::vector<Line> m_lines;
};

} // namespace rodad
