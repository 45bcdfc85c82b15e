#include "functional/TestViewFactory.h"

#include "engine/RodadModel.h"
#include "functional/keyboard/KeyboardTestView.h"
#include "functional/trackpad/TrackpadTestView.h"

#include <QWidget>

namespace rodad {

namespace {

// A test whose instrument is not here yet hosts an empty area, never a stand-in.
QWidget* emptyArea()
{
    return new QWidget;
}

} // namespace

QWidget* makeTestView(TestID test, RodadModel& model)
{
    Q_UNUSED(model);
    switch (test) {
    case TestID::keyboard:
        return new KeyboardTestView;

    case TestID::trackpad:
        return new TrackpadTestView;

    case TestID::display:
        return emptyArea();

    case TestID::speakers:
        return emptyArea();

    case TestID::microphone:
        return emptyArea();

    case TestID::camera:
        return emptyArea();

    case TestID::touchID:
        return emptyArea();

    case TestID::wifi:
        return emptyArea();

    case TestID::bluetooth:
        return emptyArea();

    case TestID::ports:
        return emptyArea();

    case TestID::charging:
        return emptyArea();
    }
    return emptyArea();
}

} // namespace rodad
