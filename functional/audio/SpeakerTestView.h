#pragma once

#include <QWidget>

#include <array>
#include <optional>

namespace rodad {

class CapsuleButton;
class SegmentedPicker;
class ToneGenerator;

// The speaker test: a pitch picker, three channel buttons and "Stop". The view owns its
// tone generator; hiding or deleting the view silences it.
class SpeakerTestView : public QWidget {
    Q_OBJECT
public:
    explicit SpeakerTestView(QWidget* parent = nullptr);
    ~SpeakerTestView() override;

    ToneGenerator& generator() const { return *m_generator; }
    // The label of the channel button last pressed, none while nothing plays.
    std::optional<QString> playing() const { return m_playing; }
    double frequency() const { return m_frequency; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void choosePitch(int row);
    void playChannel(int button);
    void stop();
    void refreshButtons();

    ToneGenerator* m_generator;
    std::optional<QString> m_playing;
    double m_frequency = 440;
    SegmentedPicker* m_picker;
    std::array<CapsuleButton*, 3> m_channels{};
    CapsuleButton* m_stop;
};

} // namespace rodad
