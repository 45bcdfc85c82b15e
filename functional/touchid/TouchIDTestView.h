#pragma once

#include "functional/touchid/TouchIDRodad.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace rodad {

class CapsuleButton;
class FingerprintService;
class ProgressSpinner;
class RodadModel;
class TouchIDPrompt;

// The Touch ID test: asks the fingerprint service whether a reader with enrolled
// fingers is there, and on "Prova Touch ID" verifies one finger while our own prompt is
// shown. A match records the test as passed at once. Deleting the view frees the
// reader and drops any answer still due.
class TouchIDTestView : public QWidget {
    Q_OBJECT
public:
    TouchIDTestView(RodadModel& model, std::unique_ptr<FingerprintService> service, QWidget* parent = nullptr);
    ~TouchIDTestView() override;

    // None while the service is being asked.
    const std::optional<TouchIDRodad::Availability>& availability() const { return m_availability; }
    const QString& message() const { return m_message; }
    bool success() const { return m_success; }

    CapsuleButton* tryButton() const { return m_try; }
    // The prompt while a verification runs; null otherwise.
    TouchIDPrompt* prompt() const { return m_prompt; }

    void recheck();
    void authenticate();

private:
    void setAvailability(std::optional<TouchIDRodad::Availability> availability);
    void authenticationFinished(const TouchIDRodad::Reply& reply);
    void closePrompt();

    RodadModel& m_model;
    std::unique_ptr<FingerprintService> m_service;
    std::optional<TouchIDRodad::Availability> m_availability;
    QString m_message;
    bool m_success = false;

    ProgressSpinner* m_spinner = nullptr;
    CapsuleButton* m_try = nullptr;
    QWidget* m_notEnrolled = nullptr;
    QLabel* m_unavailable = nullptr;
    QWidget* m_lockedOut = nullptr;
    QLabel* m_messageLabel = nullptr;
    TouchIDPrompt* m_prompt = nullptr;
};

} // namespace rodad
