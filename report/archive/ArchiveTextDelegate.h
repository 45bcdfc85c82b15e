#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace rodad {

// Draws a table cell's text from a cache of shaped, already elided lines, so a repaint
// (each search keystroke repaints every visible row) shapes only texts it has not seen at
// that width. Background, selection and focus come from the style as for any cell.
class ArchiveTextDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit ArchiveTextDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Texts shaped so far (each text at each width it was drawn at).
    qsizetype shapedCount() const { return m_shaped; }

private:
    struct Key {
        QString text;
        int width;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) { return qHashMulti(seed, key.text, key.width); }
    struct Line {
        QFont font;
        QStaticText shaped;
    };
    const QStaticText& lineFor(const QString& text, const QFont& font, int width) const;

    mutable QHash<Key, Line> m_lines;
    mutable qsizetype m_shaped = 0;
};

} // namespace rodad
