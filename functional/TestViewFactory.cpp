/*
 * Builds a new view for each test and hands it what it needs. The wireless, ports and charging
 * views receive read objects kept for the life of the program, so a reopened sheet gets the same
 * read in a new view. The returned widget has no parent yet; the caller takes it over.
 */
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

namespace {

// One read of each kind for the whole program, whichever sheet asks.
struct SharedReads {
    std::shared_ptr<SharedRead<WirelessInfo>> wireless;
    std::shared_ptr<SharedRead<QStringList>> ports;
    std::shared_ptr<SharedRead<ChargerState>> charging;
};

const SharedReads& sharedReads()
{
    // Built on the first call only, so opening the keyboard test, for example, sets up no probes.
    static const SharedReads reads = [] {
        const ProbeSources sources = ProbeSources::thisMachine();
        // The lambdas capture by value because the local sources are gone by the time a read runs.
        // The charger read keeps just the battery source, which it dereferences and which must
        // therefore not be null.
        return SharedReads{
            std::make_shared<SharedRead<WirelessInfo>>([sources] { return readWirelessInfo(sources); }),
            std::make_shared<SharedRead<QStringList>>([sources] { return readUSBDevices(sources); }),
            std::make_shared<SharedRead<ChargerState>>([battery = sources.battery] { return readChargerState(*battery); }),
        };
    }();
    return reads;
}

} // namespace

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

    // Each view takes ownership of its own fingerprint service, which is not shared between
    // sheets.
    case TestID::touchID:
        return new TouchIDTestView(
            model, std::make_unique<FprintdFingerprintService>(FprintdFingerprintService::systemBus()));

    // Both tests use one view class and one read; the flag tells the view which of the two it
    // serves.
    case TestID::wifi:
    case TestID::bluetooth:
        return new WirelessTestView(test == TestID::wifi, sharedReads().wireless);

    case TestID::ports:
        return new PortsTestView(sharedReads().ports);

    case TestID::charging:
        return new ChargingTestView(sharedReads().charging);
    }
    // Only a value outside the enumeration gets here: an empty area, never a stand-in.
    return new QWidget;
}

} // namespace rodad
