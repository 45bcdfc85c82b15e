#include "app/pages/SummaryTile.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/SystemColors.h"
#include "app/components/StatusStyle.h"
#include "app/pages/ElidedLabel.h"
#include "app/pages/PageLabels.h"
#include "app/pages/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace rodad {

SummaryTile::SummaryTile(SidebarSection section, const QString& value, RodadStatus status, QWidget* parent)
    : QAbstractButton(parent), m_section(section), m_value(value), m_status(status)
{
    setObjectName(QStringLiteral("summaryTile"));
    setText(sectionTitle(section));
    setAccessibleName(sectionTitle(section) + QStringLiteral(", ") + value + QStringLiteral(", ")
                      + statusHelpText(status));
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(new SymbolView(sectionSymbol(section), brandAccent(), symbolSide(styleFont(TextStyle::title2)), 32,
                                  this),
                   0, Qt::AlignVCenter);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(styledLabel(sectionTitle(section), TextStyle::headline, this, false));
    auto* valueLabel = new ElidedLabel(value, 2, Qt::ElideRight, this);
    valueLabel->setObjectName(QStringLiteral("tileValue"));
    valueLabel->setFont(styleFont(TextStyle::callout));
    makeSecondary(valueLabel);
    text->addWidget(valueLabel);
    row->addLayout(text, 1);
    row->addSpacing(4);

    auto* statusSymbol = new SymbolView(rodad::statusSymbol(status), statusColor(status),
                                        symbolSide(styleFont(TextStyle::body)), 0, this);
    statusSymbol->setObjectName(QStringLiteral("tileStatus"));
    statusSymbol->setToolTip(statusHelpText(status));
    row->addWidget(statusSymbol, 0, Qt::AlignVCenter);
}

void SummaryTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor fill = palette().color(QPalette::Base);
    paintPanel(painter, rect(), kCornerRadius, palette(), isDown() ? fill.darker(106) : fill);
    if (hasFocus()) {
        painter.setPen(QPen(brandAccent(), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kCornerRadius - 1, kCornerRadius - 1);
    }
}

} // namespace rodad
