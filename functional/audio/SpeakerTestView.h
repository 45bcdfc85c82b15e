#pragma once

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

namespace rodad {

class CapsuleButton;
class SegmentedPicker;
class TonePlayer;

// The speaker test: a pitch picker, three channel buttons and "Stop". The view owns its
// tone player; hiding or deleting the view silences it. Without a player (the media
// module did not load) it says so and its buttons stay disabled.
class SpeakerTestView : public QWidget {
    Q_OBJECT
public:
    // By default the view asks the media module for its player.
    explicit SpeakerTestView(QWidget* parent = nullptr);
    SpeakerTestView(std::unique_ptr<TonePlayer> player, QWidget* parent = nullptr);
    ~SpeakerTestView() override;

    // Null when the test cannot play.
    TonePlayer* player() const { return m_player.get(); }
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

    std::unique_ptr<TonePlayer> m_player;
    std::optional<QString> m_playing;
    double m_frequency = 440;
    SegmentedPicker* m_picker;
    std::array<CapsuleButton*, 3> m_channels{};
    CapsuleButton* m_stop;
};

} // namespace rodad
