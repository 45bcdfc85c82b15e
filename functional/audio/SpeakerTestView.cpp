/*
 * Plays a test tone on the left, the right or both speakers at one of three pitches. The picker's
 * row and the channel button's index are looked up in two constant tables, which give the
 * frequency and the pan that go to the player. m_playing holds the label of the channel last
 * started, and refreshButtons() derives the highlight and the stop button from it, so it has to
 * follow each change. Without a player the controls are still built, but disabled under a message.
 */
#include "functional/audio/SpeakerTestView.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/SystemColors.h"
#include "app/components/CapsuleButton.h"
#include "app/components/SegmentedPicker.h"
#include "functional/audio/TonePlayer.h"
#include "functional/media/MediaModule.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace rodad {

namespace {

struct ToneChoice {
    const char* label;
    double hertz;
};
// The order is that of the picker's segments: choosePitch() uses the row as an index here, so row
// 2 is 2000 Hz.
constexpr std::array<ToneChoice, 3> kTones{{
    {"Grave (150 Hz)", 150},
    {"Medio (440 Hz)", 440},
    {"Acuto (2000 Hz)", 2000},
}};

// A pan of −1 is the left side only, 0 both and 1 the right side only.
struct ChannelChoice {
    const char* label;
    const char* symbol;
    float pan;
};
// The order is that of the buttons, and the labels must differ, since refreshButtons() finds the
// playing channel by its label.
constexpr std::array<ChannelChoice, 3> kChannels{{
    {"Sinistra", "speaker.wave.2", -1.0f},
    {"Entrambi", "hifispeaker.2", 0.0f},
    {"Destra", "speaker.wave.2", 1.0f},
}};

constexpr int kPickerMaxWidth = 420;

} // namespace

SpeakerTestView::SpeakerTestView(QWidget* parent) : SpeakerTestView(makeTonePlayer(), parent)
{
}

SpeakerTestView::SpeakerTestView(std::unique_ptr<TonePlayer> player, QWidget* parent)
    : QWidget(parent), m_player(std::move(player))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(14);

    QStringList labels;
    for (const ToneChoice& tone : kTones)
        labels << QString::fromUtf8(tone.label);
    m_picker = new SegmentedPicker(QStringLiteral("Tono"), labels);
    m_picker->setMaximumWidth(kPickerMaxWidth);
    // Selected before the signal is connected, so this does not call choosePitch() and leaves
    // m_frequency as it is.
    m_picker->setCurrentIndex(1);
    connect(m_picker, &SegmentedPicker::currentIndexChanged, this, &SpeakerTestView::choosePitch);
    column->addWidget(m_picker, 0, Qt::AlignHCenter);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addStretch();
    for (size_t i = 0; i < kChannels.size(); ++i) {
        auto* button = new CapsuleButton(QString::fromUtf8(kChannels[i].label), CapsuleButton::Style::prominent,
                                         CapsuleButton::Size::large);
        button->setSymbol(QString::fromUtf8(kChannels[i].symbol));
        button->setAccessibleName(button->text());
        // The index is captured by value, so each button keeps its own after the loop has moved
        // on.
        connect(button, &QPushButton::clicked, this, [this, i] { playChannel(static_cast<int>(i)); });
        row->addWidget(button, 0, Qt::AlignVCenter);
        m_channels[i] = button;
    }
    m_stop = new CapsuleButton(QStringLiteral("Stop"), CapsuleButton::Style::bordered, CapsuleButton::Size::large);
    m_stop->setSymbol(QStringLiteral("stop.fill"));
    m_stop->setAccessibleName(m_stop->text());
    connect(m_stop, &QPushButton::clicked, this, &SpeakerTestView::stop);
    row->addWidget(m_stop, 0, Qt::AlignVCenter);
    row->addStretch();
    column->addLayout(row);

    // Only the picker and channel buttons need disabling here; the stop button is disabled by
    // refreshButtons(), as nothing is playing.
    if (!m_player) {
        auto* unavailable = new QLabel(mediaUnavailableText());
        unavailable->setWordWrap(true);
        unavailable->setAlignment(Qt::AlignHCenter);
        unavailable->setAccessibleName(unavailable->text());
        QPalette colours = unavailable->palette();
        colours.setColor(QPalette::WindowText, systemColor(SystemColor::red));
        unavailable->setPalette(colours);
        column->addWidget(unavailable);
        m_picker->setEnabled(false);
        for (CapsuleButton* button : m_channels)
            button->setEnabled(false);
    }
    refreshButtons();
}

SpeakerTestView::~SpeakerTestView()
{
    if (m_player)
        m_player->stop();
}

void SpeakerTestView::showEvent(QShowEvent* event)
{
    // Hands the player the current pitch before a channel button can be pressed.
    if (m_player)
        m_player->setFrequency(m_frequency);
    QWidget::showEvent(event);
}

void SpeakerTestView::hideEvent(QHideEvent* event)
{
    // A minimised window hides spontaneously; only the sheet going away silences the tone.
    if (!event->spontaneous() && m_player)
        m_player->stop();
    QWidget::hideEvent(event);
}

void SpeakerTestView::choosePitch(int row)
{
    // A picker may report −1 for no selection; the pitch then stays as it was.
    if (row < 0 || row >= static_cast<int>(kTones.size()))
        return;
    m_frequency = kTones[static_cast<size_t>(row)].hertz;
    // Also reaches a player that is already sounding, so the pitch can be changed without pressing
    // a channel again.
    if (m_player)
        m_player->setFrequency(m_frequency);
}

void SpeakerTestView::playChannel(int button)
{
    if (!m_player)
        return;
    // The index needs no check, because it comes only from the constructor's loop over this same
    // table.
    const ChannelChoice& channel = kChannels[static_cast<size_t>(button)];
    m_player->play(channel.pan);
    // Pressing another channel replaces the label, which moves the highlight without a stop in
    // between.
    m_playing = QString::fromUtf8(channel.label);
    refreshButtons();
}

void SpeakerTestView::stop()
{
    if (m_player)
        m_player->stop();
    m_playing.reset();
    refreshButtons();
}

void SpeakerTestView::refreshButtons()
{
    // An empty m_playing equals no text, so with nothing playing all three buttons get the accent
    // colour.
    for (CapsuleButton* button : m_channels)
        button->setTint(m_playing == button->text() ? brandIndigo() : brandAccent());
    m_stop->setEnabled(m_playing.has_value());
}

} // namespace rodad
