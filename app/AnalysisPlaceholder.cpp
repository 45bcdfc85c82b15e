/*
 * Builds both halves of the pane at construction, one with the start button and one with the
 * spinner, stacks them under a shared icon and then switches between them by visibility alone. A
 * click on the button runs the callback and changes nothing here; the reading half appears once
 * the owner calls setRunning(true). The running flag decides both which half is visible and which
 * title is reported, so it has to change together with the visibility.
 */
#include "app/AnalysisPlaceholder.h"

#include "app/brand/AppIcon.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/components/CapsuleButton.h"
#include "app/components/ProgressSpinner.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rodad {

namespace {

QLabel* titleLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("placeholderTitle"));
    label->setFont(systemFont(stylePoints(TextStyle::title3), QFont::DemiBold));
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// A column of centred items, 16 points apart.
QVBoxLayout* column(QWidget* owner)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    return layout;
}

} // namespace

AnalysisPlaceholder::AnalysisPlaceholder(bool isRunning, std::function<void()> start, QWidget* parent)
    : QWidget(parent), m_ready(new QWidget(this)), m_reading(new QWidget(this)),
      m_startButton(new CapsuleButton(QStringLiteral("Analizza questo Mac"), CapsuleButton::Style::prominent,
                                      CapsuleButton::Size::large, m_ready))
{
    auto* outer = column(this);
    outer->setContentsMargins(40, 40, 40, 40);
    outer->addStretch(1);
    outer->addWidget(new AppIconView(96, this), 0, Qt::AlignHCenter);

    auto* ready = column(m_ready);
    ready->addWidget(titleLabel(QStringLiteral("Pronto per la verifica"), m_ready));
    ready->addWidget(m_startButton, 0, Qt::AlignHCenter);

    auto* reading = column(m_reading);
    reading->addWidget(new ProgressSpinner(18, m_reading), 0, Qt::AlignHCenter);
    reading->addWidget(titleLabel(QStringLiteral("Sto leggendo i dati del Mac\u2026"), m_reading));
    auto* detail = new QLabel(
        QStringLiteral("Modello, batteria, disco, blocchi e sicurezza. Ci vuole qualche secondo."), m_reading);
    detail->setAlignment(Qt::AlignHCenter);
    detail->setWordWrap(true);
    QPalette secondary = detail->palette();
    secondary.setColor(QPalette::WindowText, secondaryTextColor(palette()));
    detail->setPalette(secondary);
    reading->addWidget(detail);

    outer->addWidget(m_ready);
    outer->addWidget(m_reading);
    outer->addStretch(1);

    connect(m_startButton, &QPushButton::clicked, this, [start = std::move(start)] {
        if (start)
            start();
    });
    // Starts from the opposite state so that setRunning() gets past its check for no change. With
    // isRunning false, m_running is first true, the two differ, and m_reading gets hidden; with
    // the header's default of false the call would return early and leave both halves visible.
    m_running = !isRunning;
    setRunning(isRunning);
}

void AnalysisPlaceholder::setRunning(bool isRunning)
{
    if (isRunning == m_running)
        return;
    m_running = isRunning;
    m_ready->setVisible(!isRunning);
    m_reading->setVisible(isRunning);
}

QString AnalysisPlaceholder::title() const
{
    const QWidget* shown = m_running ? m_reading : m_ready;
    // Both titles carry the same object name, so the search starts at the shown half; started at
    // this, it could find the hidden one.
    const auto* label = shown->findChild<QLabel*>(QStringLiteral("placeholderTitle"));
    return label ? label->text() : QString();
}

} // namespace rodad
