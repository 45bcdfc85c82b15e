#include "functional/keyboard/KeyboardTestView.h"

#include "app/brand/Typography.h"
#include "app/pages/LinkButton.h"
#include "app/pages/PageLabels.h"
#include "functional/keyboard/KeyCapsView.h"
#include "functional/keyboard/KeyboardLayout.h"
#include "functional/keyboard/KeyboardMonitor.h"
#include "platform/KeyCodes.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace rodad {

namespace {

constexpr std::uint16_t kFnKeyCode = 63;

} // namespace

QString keyboardCounterText(int tested, int total)
{
    return QStringLiteral("%1 tasti su %2 provati").arg(tested).arg(total);
}

KeyboardTestView::KeyboardTestView(QWidget* parent) : QWidget(parent)
{
    m_monitor = new KeyboardMonitor([this](const QKeyEvent& event) { handleKeyPress(event); }, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_caps = new KeyCapsView(m_state, this);
    column->addWidget(m_caps);

    auto* footer = new QHBoxLayout;
    const int total = static_cast<int>(keyboardKeyCodes().size());
    m_counter = styledLabel(keyboardCounterText(0, total), TextStyle::body, this, false);
    makeSecondary(m_counter);
    // As wide as the widest count: a new count then repaints the label alone, without
    // laying out the sheet again on every key. The height is taken with the text in
    // place: an empty label has none.
    const QFontMetrics metrics(m_counter->font());
    int widest = 0;
    for (int twice = 0; twice <= 99; twice += 11)
        widest = std::max(widest, metrics.horizontalAdvance(keyboardCounterText(twice, total)));
    m_counter->setFixedSize(widest + 2, m_counter->sizeHint().height());
    footer->addWidget(m_counter);
    footer->addStretch(1);
    m_reset = new LinkButton(QStringLiteral("Ricomincia"), styleFont(TextStyle::body), QString(), this);
    connect(m_reset, &LinkButton::clicked, this, &KeyboardTestView::reset);
    footer->addWidget(m_reset);
    column->addLayout(footer);
    // Most keyboards keep fn to themselves, and X11 cannot pass the code of one that does.
    m_undetectable = styledLabel(QStringLiteral("Su questo computer il tasto fn non è rilevabile: verificalo a mano."),
                                 TextStyle::callout, this);
    m_undetectable->setObjectName(QStringLiteral("undetectableNote"));
    m_undetectable->setAccessibleName(m_undetectable->text());
    makeSecondary(m_undetectable);
    column->addWidget(m_undetectable);
    updateCounter();
}

KeyboardTestView::~KeyboardTestView()
{
    // Give the keys back before anything of the view is gone.
    m_monitor->stop();
}

bool KeyboardTestView::isMonitoring() const
{
    return m_monitor->isStarted();
}

void KeyboardTestView::reset()
{
    m_state.reset();
    m_caps->update();
    updateCounter();
}

void KeyboardTestView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_monitor->start();
}

void KeyboardTestView::hideEvent(QHideEvent* event)
{
    m_monitor->stop();
    QWidget::hideEvent(event);
}

void KeyboardTestView::handleKeyPress(const QKeyEvent& event)
{
    const std::optional<std::uint16_t> code = macKeyCode(event.nativeScanCode(), event.key());
    if (!code)
        return;
    // Linux gives the character with Control, Alt, AltGr or Super applied, not the one
    // printed on the cap: only plain and shifted keys teach their caps.
    const Qt::KeyboardModifiers chording =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::GroupSwitchModifier;
    const QString text = (event.modifiers() & chording) ? QString() : event.text();
    if (!m_state.press(*code, text))
        return;
    m_caps->updateCap(*code);
    updateCounter();
}

void KeyboardTestView::updateCounter()
{
    const QString text = keyboardCounterText(m_state.testedCount(), static_cast<int>(keyboardKeyCodes().size()));
    if (m_counter->text() != text)
        m_counter->setText(text);
    // A keyboard that does report fn has just shown it: the line would then be untrue.
    m_undetectable->setVisible(!m_state.isPressed(kFnKeyCode));
}

} // namespace rodad
