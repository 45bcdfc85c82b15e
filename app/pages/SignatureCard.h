#pragma once

#include "app/components/Card.h"

namespace rodad {

class RodadModel;

// The code-signature scan of the installed applications: its progress, or the
// applications whose signature deserves a look, worst first.
class SignatureCard : public Card {
    Q_OBJECT
public:
    explicit SignatureCard(const RodadModel& model, QWidget* parent = nullptr);
};

} // namespace rodad
