/*
 * Builds the microphone test's column once, with a widget for each state, and afterwards only
 * shows, hides and recolours them. A click on the record button goes to the tester as a granted
 * permission; the tester runs the test and emits changed(), and refresh() reads its phase, level
 * and peak back into the widgets. The view keeps no test state of its own. When it is hidden by
 * the program or destroyed, it has the tester stop and delete its file.
 */
#include "functional/audio/MicTestView.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/components/CapsuleButton.h"
#include "app/components/ProgressSpinner.h"
#include "functional/audio/LevelMeter.h"
#include "functional/audio/MicTester.h"
#include "functional/media/MediaModule.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>

namespace rodad {

namespace {

void setTextColour(QWidget* widget, const QColor& colour)
{
    // Changing a copy of the palette and setting it back leaves the other colour roles as they
    // were.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QLabel* messageLabel(const QString& text, const QColor& colour)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    label->setAccessibleName(text);
    setTextColour(label, colour);
    return label;
}

// An icon and a text side by side, the text in the given colour.
QWidget* iconLabel(const QString& text, const QColor& colour, const std::function<QWidget*(int side)>& makeIcon)
{
    // The label is made before the icon because its font's line height decides the icon's side, so
    // both stay the same height whatever the font.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* label = new QLabel(text);
    setTextColour(label, colour);
    row->addWidget(makeIcon(label->fontMetrics().height()));
    row->addWidget(label);
    box->setAccessibleName(text);
    return box;
}

// A symbol and a text, both in one colour.
QWidget* symbolLabel(const QString& symbol, const QString& text, const QColor& colour)
{
    return iconLabel(text, colour, [&](int side) {
        auto* icon = new QLabel;
        // The pixmap is made for the label's pixel ratio, so that it stays sharp on scaled
        // screens.
        icon->setPixmap(symbolPixmap(symbol, QSize(side, side), colour, icon->devicePixelRatioF()));
        return icon;
    });
}

// A spinner and a text: the recorder is still being set up.
QWidget* preparingLabel(const QColor& colour)
{
    return iconLabel(QStringLiteral("Preparazione del microfono…"), colour,
                     [](int side) { return new ProgressSpinner(side); });
}

} // namespace

// A null tester is replaced by one of the view's own, which is its child from the start.
MicTestView::MicTestView(MicTester* tester, QWidget* parent)
    : QWidget(parent), m_tester(tester ? tester : new MicTester(this))
{
    // A tester that comes without a parent is adopted and dies with the view. One that has a
    // parent stays with it, and must then outlive the view, whose destructor still calls it.
    if (!m_tester->parent())
        m_tester->setParent(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(12);

    m_device = new QLabel(m_tester->deviceName());
    m_device->setAlignment(Qt::AlignHCenter);
    m_device->setAccessibleName(m_device->text());
    setTextColour(m_device, secondaryTextColor(palette()));
    column->addWidget(m_device);

    m_meter = new LevelMeter;
    column->addWidget(m_meter, 0, Qt::AlignHCenter);
    m_meter->setMinimumWidth(0);

    m_recording = symbolLabel(QStringLiteral("record.circle"), QStringLiteral("Registrazione in corso… parla ora"),
                              systemColor(SystemColor::red));
    m_playing = symbolLabel(QStringLiteral("play.circle"), QStringLiteral("Riproduzione della registrazione…"),
                            brandAccent());
    m_preparing = preparingLabel(secondaryTextColor(palette()));
    m_denied = messageLabel(QStringLiteral("Accesso al microfono negato. Consentilo in Impostazioni di Sistema → "
                                           "Privacy e sicurezza → Microfono."),
                            systemColor(SystemColor::orange));
    m_failed = messageLabel(QStringLiteral("Non è stato possibile registrare. Il microfono potrebbe non funzionare."),
                            systemColor(SystemColor::red));
    m_unavailable = messageLabel(mediaUnavailableText(), systemColor(SystemColor::red));
    m_record = new CapsuleButton(QStringLiteral("Registra 4 secondi"), CapsuleButton::Style::prominent,
                                 CapsuleButton::Size::large);
    m_record->setAccessibleName(m_record->text());
    // Linux asks no per-application permission for the microphone: the answer is yes.
    connect(m_record, &QPushButton::clicked, this, [this] { m_tester->permissionResult(true); });
    // It starts without text or a valid colour; refresh() sets both once there is a peak to judge.
    m_verdict = messageLabel(QString(), QColor());

    for (QWidget* item : {m_recording, m_playing, m_preparing, static_cast<QWidget*>(m_record)})
        column->addWidget(item, 0, Qt::AlignHCenter);
    // Texts that may wrap take the full width and centre their lines.
    for (QLabel* text : {m_denied, m_failed, m_unavailable, m_verdict})
        column->addWidget(text);

    // The tester may have become ready or unavailable in its constructor, before this connection
    // existed, so the direct call to refresh() is what picks up the starting state.
    connect(m_tester, &MicTester::changed, this, &MicTestView::refresh);
    refresh();
}

MicTestView::~MicTestView()
{
    // Child objects are deleted only after this body, by the base class, so a tester owned by the
    // view is still alive here. A tester owned elsewhere would otherwise go on recording without a
    // view.
    m_tester->cleanup();
}

void MicTestView::hideEvent(QHideEvent* event)
{
    // A spontaneous hide comes from the window system, for example when the window is minimised,
    // and lets the test run on.
    if (!event->spontaneous())
        m_tester->cleanup();
    QWidget::hideEvent(event);
}

// Derives every visible state from the tester alone, so it can be called at any time and as often
// as needed; during a recording it runs on each meter reading.
void MicTestView::refresh()
{
    using Phase = MicTester::Phase;
    const Phase phase = m_tester->phase();
    m_meter->setLevel(m_tester->level());
    m_recording->setVisible(phase == Phase::recording);
    m_playing->setVisible(phase == Phase::playing);
    m_denied->setVisible(phase == Phase::denied);
    m_failed->setVisible(phase == Phase::failed);
    m_unavailable->setVisible(phase == Phase::unavailable);
    m_record->setVisible(phase == Phase::idle);
    // The first time, the recorder is set up in the background: the button waits for it.
    m_record->setEnabled(m_tester->isReady());
    // Until the recorder is ready, the idle phase shows this next to the disabled button.
    m_preparing->setVisible(phase == Phase::idle && !m_tester->isReady());

    const double peak = m_tester->peak();
    // The peak is 0 before the first recording and is reset when one starts, so idle with a peak
    // above 0 means that a recording has been made and there is something to judge.
    const bool verdictShown = phase == Phase::idle && peak > 0;
    m_verdict->setVisible(verdictShown);
    if (!verdictShown) {
        // A hidden verdict holds no text: assistive tools would still read it.
        m_verdict->clear();
        m_verdict->setAccessibleName(QString());
        return;
    }
    // The threshold of 0.35 on the meter's scale is −32.5 dBFS, since (−32.5 + 50) / 50 = 0.35. A
    // peak exactly on it still counts as weak.
    if (peak > MicTester::kVerdictThreshold) {
        m_verdict->setText(QStringLiteral("Segnale ricevuto correttamente."));
        setTextColour(m_verdict, systemColor(SystemColor::green));
    } else {
        m_verdict->setText(QStringLiteral("Segnale molto debole: parla più vicino o controlla il microfono."));
        setTextColour(m_verdict, systemColor(SystemColor::orange));
    }
    m_verdict->setAccessibleName(m_verdict->text());
}

} // namespace rodad
