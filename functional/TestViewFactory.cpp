#include "functional/TestViewFactory.h"

#include "engine/RodadModel.h"
#include "functional/audio/MicTestView.h"
#include "functional/audio/SpeakerTestView.h"
#include "functional/camera/CameraTestView.h"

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
        return emptyArea();

    case TestID::trackpad:
        return emptyArea();

    case TestID::display:
        return emptyArea();

    case TestID::speakers:
        return new SpeakerTestView;

    case TestID::microphone:
        return new MicTestView;

    case TestID::camera:
        return new CameraTestView;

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
