#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

namespace rodad {

// The shop logo in a white rounded box of 160 × 64 points, fitted with 8 points of
// padding, or "Nessun logo" when there is none.
class LogoPreview final : public QWidget {
    Q_OBJECT

public:
    explicit LogoPreview(QWidget* parent = nullptr);

    void setLogo(const std::optional<QImage>& logo);
    bool hasLogo() const { return m_logo.has_value(); }

    static constexpr int kWidth = 160;
    static constexpr int kHeight = 64;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QImage> m_logo;
};

} // namespace rodad
