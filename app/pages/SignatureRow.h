#pragma once

#include "app/components/StatusPillFace.h"
#include "app/components/TextBlock.h"
#include "engine/Records.h"

#include <QPixmap>
#include <QRect>
#include <QWidget>

namespace rodad {

class LinkButton;

// One application whose signature deserves a look: its icon, name, the kind's pill and
// explanation, and a way to it in the file viewer. The row paints what is only read; the
// link is a button.
class SignatureRow : public QWidget {
    Q_OBJECT
public:
    // icon: the file viewer's icon of the application; a null one draws a neutral shape.
    SignatureRow(const AppSignature& app, const QPixmap& icon, QWidget* parent = nullptr);
    ~SignatureRow() override;

    // What the row draws.
    QString name() const { return m_name.text(); }
    bool showsFileIcon() const { return !m_icon.isNull(); }
    // The explanation as drawn at the row's width.
    QStringList explanationLines() const;
    RodadStatus pillStatus() const { return m_pill.status(); }
    QString pillText() const { return m_pill.text(); }
    LinkButton* revealButton() const { return m_reveal; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placement {
        int width = -1;
        int columnWidth = 0;
        int nameWidth = 0;
        int nameTop = 0;
        QRect pill;
        int explanationTop = 0;
        QRect reveal;
        int height = 0;
    };

    Placement place(int width) const;
    const Placement& placed() const;

    QPixmap m_icon;
    TextBlock m_name;
    std::shared_ptr<const TextBlock> m_explanation;
    StatusPillFace m_pill;
    QSize m_pillSize;
    LinkButton* m_reveal;
    QSize m_revealSize;
    mutable Placement m_placed;
};

} // namespace rodad
