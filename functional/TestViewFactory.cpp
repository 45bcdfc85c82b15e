#include "functional/TestViewFactory.h"

#include "engine/RodadModel.h"
#include "functional/audio/MicTestView.h"
#include "functional/audio/SpeakerTestView.h"
#include "functional/camera/CameraTestView.h"
#include "functional/display/DisplayTestView.h"
#include "functional/keyboard/KeyboardTestView.h"
#include "functional/probes/ChargerProbe.h"
#include "functional/probes/ProbeSources.h"
#include "functional/probes/USBProbe.h"
#include "functional/probes/WirelessProbe.h"
#include "functional/touchid/TouchIDTestView.h"
#include "functional/trackpad/TrackpadTestView.h"
#include "functional/wireless/ChargingTestView.h"
#include "functional/wireless/PortsTestView.h"
#include "functional/wireless/WirelessTestView.h"
#include "platform/BatteryService.h"
#include "platform/FingerprintFprintd.h"

#include <QWidget>

namespace rodad {

QWidget* makeTestView(TestID test, RodadModel& model)
{
    switch (test) {
    case TestID::keyboard:
        return new KeyboardTestView;

    case TestID::trackpad:
        return new TrackpadTestView;

    case TestID::display:
        return new DisplayTestView;

    case TestID::speakers:
        return new SpeakerTestView;

    case TestID::microphone:
        return new MicTestView;

    case TestID::camera:
        return new CameraTestView;

    case TestID::touchID:
        return new TouchIDTestView(
            model, std::make_unique<FprintdFingerprintService>(FprintdFingerprintService::systemBus()));

    case TestID::wifi:
    case TestID::bluetooth:
        return new WirelessTestView(test == TestID::wifi,
                                    [sources = ProbeSources::thisMachine()] { return readWirelessInfo(sources); });

    case TestID::ports:
        return new PortsTestView([sources = ProbeSources::thisMachine()] { return readUSBDevices(sources); });

    case TestID::charging:
        return new ChargingTestView(
            [battery = ProbeSources::thisMachine().battery] { return readChargerState(*battery); });
    }
    // Only a value outside the enumeration gets here: an empty area, never a stand-in.
    return new QWidget;
}

} // namespace rodad
