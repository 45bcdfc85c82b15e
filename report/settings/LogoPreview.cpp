/*
 * Paints the shop logo, or a short text in its place, inside a box of fixed size. setLogo keeps
 * the image, renames the widget for assistive tools and asks for a repaint. paintEvent then works
 * from m_logo alone, in the order fill, border, content, because each step paints over the one
 * before.
 */
#include "report/settings/LogoPreview.h"

#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"

#include <QPainter>
#include <QPainterPath>

namespace rodad {

namespace {
constexpr double kRadius = 8;
constexpr double kPadding = 8;
} // namespace

LogoPreview::LogoPreview(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    setLogo(std::nullopt);
}

void LogoPreview::setLogo(const std::optional<QImage>& logo)
{
    m_logo = logo;
    setAccessibleName(m_logo ? QStringLiteral("Logo del negozio") : QStringLiteral("Nessun logo"));
    update();
}

void LogoPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(box, Qt::white);
    // The 1-point border lies inside the edge.
    painter.setPen(QPen(primaryColor(palette(), 0.12), 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5, kRadius - 0.5);

    const QRectF inner = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // The null test also keeps an empty image out of the scaling below.
    if (!m_logo || m_logo->isNull()) {
        painter.setFont(styleFont(TextStyle::caption));
        painter.setPen(secondaryTextColor(palette()));
        painter.drawText(inner, Qt::AlignCenter, QStringLiteral("Nessun logo"));
        return;
    }
    // The inner area is 144 × 48 points: a 600 × 100 logo shrinks to 144 × 24, a 20 × 20 one grows
    // to 48 × 48.
    QSizeF fitted = QSizeF(m_logo->size()).scaled(inner.size(), Qt::KeepAspectRatio);
    const QRectF target(inner.center().x() - fitted.width() / 2, inner.center().y() - fitted.height() / 2,
                        fitted.width(), fitted.height());
    painter.drawImage(target, *m_logo);
}

} // namespace rodad
