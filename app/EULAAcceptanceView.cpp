#include "app/EULAAcceptanceView.h"

#include "app/LegalTextView.h"
#include "app/brand/BrandLockup.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/components/CapsuleButton.h"
#include "app/components/Divider.h"
#include "app/components/SegmentedPicker.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace rodad {

namespace {

// The document sits on the text background at half opacity.
class DocumentWell final : public QWidget {
public:
    explicit DocumentWell(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor background = palette().color(QPalette::Base);
        background.setAlphaF(0.5f);
        painter.fillRect(rect(), background);
    }
};

} // namespace

EULAAcceptanceView::EULAAcceptanceView(std::function<void()> onAccept, QWidget* parent, const QString& folder)
    : QDialog(parent, Qt::Sheet | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_onAccept(std::move(onAccept)), m_folder(folder), m_picker(makeLegalDocumentPicker(this)),
      m_text(new LegalTextView(this)),
      m_accept(new CapsuleButton(QStringLiteral("Accetto"), CapsuleButton::Style::prominent,
                                 CapsuleButton::Size::large, this)),
      m_decline(new CapsuleButton(QStringLiteral("Rifiuta ed esci"), CapsuleButton::Style::bordered,
                                  CapsuleButton::Size::large, this)),
      m_settingsNote(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Vexo Rodad"));
    // Not modal for Qt: on this platform the menu bar lives in the window underneath, and
    // its commands must stay usable. The presenter keeps the window's content from input.
    setWindowModality(Qt::NonModal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(24, 24, 24, 24);
    header->setSpacing(10);
    header->addWidget(new BrandLockup(56, this), 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Prima di iniziare"), this);
    QFont titleFont = systemFont(22, QFont::Bold);
    setTracking(titleFont, -0.6);
    title->setFont(titleFont);
    header->addWidget(title, 0, Qt::AlignHCenter);
    auto* intro = new QLabel(QStringLiteral("Vexo Rodad")
                                 + QStringLiteral(" legge le informazioni del tuo Mac e lavora solo in locale: non invia "
                                                  "nulla online e non modifica il sistema. È una versione di anteprima. "
                                                  "Leggi il contratto di licenza e l'informativa sulla privacy."),
                             this);
    intro->setObjectName(QStringLiteral("introduction"));
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignHCenter);
    QPalette secondary = intro->palette();
    secondary.setColor(QPalette::WindowText, secondaryTextColor(palette()));
    intro->setPalette(secondary);
    header->addWidget(intro);
    m_settingsNote->setObjectName(QStringLiteral("settingsNote"));
    m_settingsNote->setWordWrap(true);
    m_settingsNote->setAlignment(Qt::AlignHCenter);
    QPalette warning = m_settingsNote->palette();
    warning.setColor(QPalette::WindowText, systemColor(SystemColor::red));
    m_settingsNote->setPalette(warning);
    m_settingsNote->hide();
    header->addWidget(m_settingsNote);
    header->addSpacing(4);
    header->addWidget(m_picker, 0, Qt::AlignHCenter);
    layout->addLayout(header);

    layout->addWidget(new Divider(this));
    auto* well = new DocumentWell(this);
    well->setFixedHeight(300);
    auto* wellLayout = new QVBoxLayout(well);
    wellLayout->setContentsMargins(0, 0, 0, 0);
    wellLayout->addWidget(m_text);
    layout->addWidget(well);
    layout->addWidget(new Divider(this));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 20, 20, 20);
    buttons->addWidget(m_decline);
    buttons->addStretch(1);
    buttons->addWidget(m_accept);
    layout->addLayout(buttons);

    // Tab follows the screen, not the order the controls were made in: "Accetto" comes
    // first in that order but sits to the right of "Rifiuta ed esci".
    setTabOrder(m_picker, m_text);
    setTabOrder(m_text, m_decline);
    setTabOrder(m_decline, m_accept);
    m_decline->setAutoDefault(false);
    m_accept->setAutoDefault(true);
    m_accept->setDefault(true);
    connect(m_accept, &QPushButton::clicked, this, [this] {
        if (m_onAccept)
            m_onAccept();
    });
    connect(m_decline, &QPushButton::clicked, this, &EULAAcceptanceView::decline);
    connect(m_picker, &SegmentedPicker::currentIndexChanged, this, [this](int index) {
        m_document = kAllLegalDocuments.at(static_cast<size_t>(index));
        m_text->showDocument(m_document, m_folder);
    });
    m_text->showDocument(m_document, m_folder);
    // Exactly 600 points wide; the height follows the wrapped introduction.
    setFixedSize(600, layout->totalHeightForWidth(600));
    m_accept->setFocus();
}

void EULAAcceptanceView::explainUnreadableSettings(const QString& file)
{
    m_settingsNote->setText(QStringLiteral("Il file delle impostazioni «%1» non si può leggere, quindi non risulta se "
                                           "hai già accettato questi documenti. Se accetti, la scelta vale almeno "
                                           "per questa sessione.")
                                .arg(file));
    m_settingsNote->show();
}

void EULAAcceptanceView::dismiss()
{
    m_closable = true;
    done(QDialog::Accepted);
}

void EULAAcceptanceView::reject()
{
    // Escape and every other dismissal leave the sheet up.
}

void EULAAcceptanceView::closeEvent(QCloseEvent* event)
{
    // QDialog would turn a close into reject(), which does nothing here. Only the window
    // underneath going away (the application ending) takes the sheet with it.
    if (!m_closable && parentWidget() && parentWidget()->isVisible()) {
        event->ignore();
        return;
    }
    done(QDialog::Rejected);
    event->accept();
}

void EULAAcceptanceView::decline()
{
    emit declined();
    // Quitting closes every window; this one must let it.
    m_closable = true;
    QCoreApplication::quit();
}

} // namespace rodad
