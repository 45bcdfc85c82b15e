#include "functional/TestsView.h"

#include "engine/RodadModel.h"

namespace rodad {

TestsView::TestsView(RodadModel& model, QWidget* parent)
    : Page(QStringLiteral("Test funzionali"),
           QStringLiteral("Prova i componenti uno alla volta. L'esito lo confermi tu e finisce nel report."), parent),
      m_model(model)
{
}

} // namespace rodad
