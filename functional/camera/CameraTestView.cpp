/*
 * Shows the camera test as a stack of pages in a black area, with the device name underneath.
 * Showing the view passes a granted permission to the CameraTester, which starts the session and
 * emits changed(); refresh() then picks the page from the tester's phase and failure flag. The
 * view keeps no phase of its own, so the tester has to update its state before it signals. Hiding
 * or destroying the view stops the tester, while the picture widget made on the first start is
 * kept for later ones.
 */
#include "functional/camera/CameraTestView.h"

#include "app/brand/SystemColors.h"
#include "app/components/ProgressSpinner.h"
#include "functional/camera/CameraSession.h"
#include "functional/camera/CameraTester.h"
#include "functional/media/MediaModule.h"

#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace rodad {

namespace {

constexpr int kAreaHeight = 340;
constexpr double kCornerRadius = 10;
constexpr int kStandardMargin = 16;

QPainterPath roundedArea(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, kCornerRadius, kCornerRadius);
    return path;
}

// The black rounded rectangle behind whatever the area shows; its children are clipped
// to the same corners.
class PictureArea final : public QWidget {
public:
    PictureArea()
    {
        setFixedHeight(kAreaHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Child widgets inherit this palette, so the message labels are readable on black without
        // colouring each one.
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, Qt::white);
        colours.setColor(QPalette::Text, Qt::white);
        setPalette(colours);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedArea(QRectF(rect())), Qt::black);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        // Painting round corners does not clip child widgets; the mask cuts the area and the
        // picture on top of it to the same shape. It depends on the size, so it is rebuilt on each
        // resize.
        setMask(QRegion(roundedArea(QRectF(rect())).toFillPolygon().toPolygon()));
        QWidget::resizeEvent(event);
    }
};

QLabel* whiteText(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setAccessibleName(text);
    return label;
}

} // namespace

CameraTestView::CameraTestView(CameraTester* tester, QWidget* parent)
    : QWidget(parent), m_tester(tester ? tester : new CameraTester(this))
{
    // A tester passed in without a parent is adopted and deleted with the view. One that has a
    // parent stays with its owner, which must keep it alive as long as the view, because the
    // destructor still calls it.
    if (!m_tester->parent())
        m_tester->setParent(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_area = new PictureArea;
    m_front = new QStackedLayout(m_area);
    m_spinner = new ProgressSpinner;
    auto* spinnerBox = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinnerBox);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    // Added first, so it holds index 0, the page refresh() selects while idle.
    m_front->addWidget(spinnerBox);
    m_denied = whiteText(QStringLiteral("Accesso alla fotocamera negato. Consentilo in Impostazioni di Sistema → "
                                        "Privacy e sicurezza → Fotocamera."));
    m_denied->setContentsMargins(kStandardMargin, kStandardMargin, kStandardMargin, kStandardMargin);
    m_front->addWidget(m_denied);
    m_missing = whiteText(QStringLiteral("Nessuna fotocamera trovata."));
    m_front->addWidget(m_missing);
    m_failed = whiteText(QStringLiteral("La fotocamera non risponde più: potrebbe essere scollegata o in uso da un "
                                        "altro programma."));
    m_failed->setContentsMargins(kStandardMargin, kStandardMargin, kStandardMargin, kStandardMargin);
    m_front->addWidget(m_failed);
    m_unavailable = whiteText(mediaUnavailableText());
    m_unavailable->setContentsMargins(kStandardMargin, kStandardMargin, kStandardMargin, kStandardMargin);
    m_front->addWidget(m_unavailable);
    column->addWidget(m_area);

    m_device = new QLabel;
    QPalette colours = m_device->palette();
    colours.setColor(QPalette::WindowText, secondaryTextColor(palette()));
    m_device->setPalette(colours);
    column->addWidget(m_device, 0, Qt::AlignHCenter);

    connect(m_tester, &CameraTester::changed, this, &CameraTestView::refresh);
    // The tester may have become unavailable in its own constructor, before anything could
    // connect, so the first page cannot wait for a signal.
    refresh();
}

CameraTestView::~CameraTestView()
{
    // Children are deleted later, in the base destructor, so a tester owned by the view is still
    // alive here.
    m_tester->stop();
}

void CameraTestView::showEvent(QShowEvent* event)
{
    // Linux asks no per-application permission for the camera: the answer is yes.
    if (!event->spontaneous())
        m_tester->permissionResult(true);
    QWidget::showEvent(event);
}

void CameraTestView::hideEvent(QHideEvent* event)
{
    // Spontaneous events come from the window system, for instance when the window is minimised;
    // they leave the camera running.
    if (!event->spontaneous())
        m_tester->stop();
    QWidget::hideEvent(event);
}

void CameraTestView::refresh()
{
    using Phase = CameraTester::Phase;
    switch (m_tester->phase()) {
    case Phase::idle:
        m_front->setCurrentIndex(0);
        break;
    case Phase::running:
        // A failure leaves the phase at running, so the flag is tested before the live picture is
        // chosen.
        if (m_tester->hasFailed()) {
            m_front->setCurrentWidget(m_failed);
            break;
        }
        if (!m_video) {
            // Made once, on the first start: the session keeps showing into it.
            m_video = m_tester->session().makePreview();
            // A session without pictures returns null; a plain widget stands in and ends up as a
            // black page.
            if (!m_video)
                m_video = new QWidget;
            QPalette colours = m_video->palette();
            colours.setColor(QPalette::Window, Qt::black);
            m_video->setPalette(colours);
            m_video->setAutoFillBackground(true);
            m_video->setAccessibleName(m_tester->deviceName());
            m_front->addWidget(m_video);
        }
        m_front->setCurrentWidget(m_video);
        break;
    case Phase::denied:
        m_front->setCurrentWidget(m_denied);
        break;
    case Phase::missing:
        m_front->setCurrentWidget(m_missing);
        break;
    case Phase::unavailable:
        m_front->setCurrentWidget(m_unavailable);
        break;
    }
    const QString name = m_tester->deviceName();
    m_device->setText(name);
    m_device->setAccessibleName(name);
    // The name is empty until a camera has been attached, and the label then takes no room.
    m_device->setVisible(!name.isEmpty());
}

} // namespace rodad
