/*
 * Shows a grade as a badge with a column beside it: title and override line are painted, while
 * reasons and links are child widgets. The constructor reads the model once and fills m_items in
 * display order. columnHeight() is the one walk down that column, measuring for heightForWidth()
 * and placing for resizeEvent(), and paintEvent() repeats its first steps for the painted texts. A
 * click on a link only switches the model's section.
 */
#include "app/pages/GradeCard.h"

#include "app/brand/SystemColors.h"
#include "app/components/GradeBadge.h"
#include "app/pages/LinkButton.h"
#include "app/pages/PageLabels.h"
#include "app/components/SymbolText.h"
#include "engine/RodadModel.h"

#include <QPainter>

namespace rodad {

namespace {

constexpr int kBadgeGap = 18;
constexpr int kLineGap = 6;
constexpr double kBadgeSize = 68;

// Centred in its whole-pixel height, as a label centres its text.
double centring(const TextBlock& text, int width)
{
    // A text 18.6 high in a pixel height of 20 starts 0.7 down.
    return (text.pixelHeight(width) - text.height(width)) / 2;
}

} // namespace

GradeCard::GradeCard(RodadModel& model, QWidget* parent)
    : QWidget(parent), m_badge(new GradeBadge(model.finalGrade(), kBadgeSize, this)),
      m_title(gradeTitle(model.finalGrade()), systemFont(stylePoints(TextStyle::title3), QFont::DemiBold))
{
    setObjectName(QStringLiteral("gradeCard"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const GradeResult suggested = model.gradeResult();
    QString described = m_title.text();
    // Badge and title show the final grade, while this line names the suggested one. It is left
    // out when the suggestion is blocked, even if an override is set.
    if (model.gradeOverride() && suggested.grade != Grade::blocked) {
        m_override.emplace(QStringLiteral("Giudizio modificato dall'operatore (suggerito: ") + rawValue(suggested.grade)
                               + QStringLiteral(")."),
                           styleFont(TextStyle::callout));
        described += QStringLiteral(", ") + m_override->text();
    }
    // The painted texts have no widgets of their own, so assistive tools get them through the
    // card's name.
    setAccessibleName(described);

    const QColor secondary = secondaryTextColor(palette());
    for (const QString& reason : suggested.reasons) {
        auto* line = new SymbolText(QStringLiteral("smallcircle.filled.circle"), reason,
                                    styleFont(TextStyle::callout), secondary, secondary, SymbolText::Wrap::wrap, this);
        line->setObjectName(QStringLiteral("gradeReason"));
        // An invalid size marks an item that follows the column width; links store a valid one and
        // keep it.
        m_items.push_back({line, kLineGap, QSize()});
    }
    auto addLink = [&](const QString& text, const char* name, SidebarSection section, int spaceAbove) {
        auto* link = new LinkButton(text, styleFont(TextStyle::callout), QStringLiteral("arrow.right.circle"), this);
        link->setObjectName(QString::fromLatin1(name));
        // The section is captured by value because the lambda outlives this call. The model is the
        // connection's context, so the connection ends with it.
        connect(link, &QAbstractButton::clicked, &model, [&model, section] { model.setSection(section); });
        m_items.push_back({link, spaceAbove, link->sizeHint()});
    };
    if (suggested.pendingTests > 0) {
        addLink(QStringLiteral("Esegui i test funzionali: mancano ") + QString::number(suggested.pendingTests)
                    + QStringLiteral(" test"),
                "testsLink", SidebarSection::tests, kLineGap);
    }
    if (suggested.pendingChecks > 0) {
        addLink(QStringLiteral("Completa lo stato estetico: mancano ") + QString::number(suggested.pendingChecks)
                    + QStringLiteral(" voci"),
                "cosmeticLink", SidebarSection::cosmetic, kLineGap + 2);
    }
}

QStringList GradeCard::reasons() const
{
    QStringList texts;
    for (const Item& item : m_items) {
        // Links share the list with the reasons, and the cast skips them.
        if (auto* reason = qobject_cast<SymbolText*>(item.widget))
            texts << reason->text();
    }
    return texts;
}

int GradeCard::columnWidth(int width) const
{
    // A 68 px badge in a 400 px card leaves 400 - 68 - 18 = 314; a card narrower than badge and
    // gap gives 0.
    return std::max(0, width - m_badge->width() - kBadgeGap);
}

int GradeCard::columnHeight(int column, bool place) const
{
    // Heights add up from the top: a title of 24, an override of 18 and one reason of 16 give 24 +
    // 6 + 18 + 6 + 16 = 70. Without an override its gap goes too.
    int y = m_title.pixelHeight(column);
    if (m_override)
        y += kLineGap + m_override->pixelHeight(column);
    const int left = m_badge->width() + kBadgeGap;
    for (const Item& item : m_items) {
        y += item.spaceAbove;
        // A reason is measured at the column width, so a narrower card makes the items below it
        // move down.
        const QSize size = item.size.isValid() ? item.size : QSize(column, item.widget->heightForWidth(column));
        if (place)
            item.widget->setGeometry(QRect(QPoint(left, y), size));
        y += size.height();
    }
    return y;
}

int GradeCard::heightForWidth(int width) const
{
    return std::max(m_badge->height(), columnHeight(columnWidth(width), false));
}

QSize GradeCard::sizeHint() const
{
    // The override line has no say in the preferred width, so a long one does not widen the card.
    int column = static_cast<int>(std::ceil(m_title.naturalWidth()));
    for (const Item& item : m_items)
        column = std::max(column, item.size.isValid() ? item.size.width() : item.widget->sizeHint().width());
    const int width = m_badge->width() + kBadgeGap + column;
    return {width, heightForWidth(width)};
}

QSize GradeCard::minimumSizeHint() const
{
    // Only the items hold the minimum width; neither title nor override line counts.
    int column = 0;
    for (const Item& item : m_items)
        column = std::max(column, item.size.isValid() ? item.size.width() : item.widget->minimumSizeHint().width());
    return {m_badge->width() + kBadgeGap + column, heightForWidth(sizeHint().width())};
}

void GradeCard::resizeEvent(QResizeEvent*)
{
    // Only the placing matters here; the returned height is not needed.
    columnHeight(columnWidth(width()), true);
}

void GradeCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int column = columnWidth(width());
    const double left = m_badge->width() + kBadgeGap;
    painter.setPen(palette().color(QPalette::WindowText));
    m_title.draw(painter, QPointF(left, centring(m_title, column)), column);
    if (m_override) {
        // Must match the start of columnHeight(), or the line would drift from the space reserved
        // for it.
        const int top = m_title.pixelHeight(column) + kLineGap;
        painter.setPen(secondaryTextColor(palette()));
        m_override->draw(painter, QPointF(left, top + centring(*m_override, column)), column);
    }
}

} // namespace rodad
