/*
 * Builds a static placeholder pane: symbol, title and description are created once in the
 * constructor, and the two getters read the texts back from the labels.
 */
#include "report/archive/ContentUnavailableView.h"

#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/pages/PageLabels.h"
#include "app/pages/SymbolView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rodad {

ContentUnavailableView::ContentUnavailableView(const QString& title, const QString& symbol,
                                               const QString& description, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    // This stretch and the equal one at the end share the spare height, so the block stays
    // vertically centred as the pane grows.
    column->addStretch(1);
    auto* icon = new SymbolView(symbol, secondaryTextColor(palette()), 40, 0, this);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    m_title = styledLabel(title, TextStyle::title2, this);
    // Changes only the weight on a copy of the label's font, so the size set by the title2 style
    // is kept.
    QFont bold = m_title->font();
    bold.setWeight(QFont::Bold);
    m_title->setFont(bold);
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setObjectName(QStringLiteral("unavailableTitle"));
    column->addWidget(m_title);
    m_description = styledLabel(description, TextStyle::body, this);
    m_description->setAlignment(Qt::AlignHCenter);
    m_description->setObjectName(QStringLiteral("unavailableDescription"));
    makeSecondary(m_description);
    column->addWidget(m_description);
    column->addStretch(1);
    // Gives assistive technologies a name for the pane as a whole.
    setAccessibleName(title);
}

QString ContentUnavailableView::title() const
{
    return m_title->text();
}

QString ContentUnavailableView::description() const
{
    return m_description->text();
}

} // namespace rodad
