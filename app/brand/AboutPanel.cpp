/*
 * Builds the About dialog and the credits text inside it, and keeps at most one such dialog
 * through showAboutPanel. The dialog deletes itself when closed, which clears the static guarded
 * pointer there, so the next call makes a new one. Text that comes from the build or from the
 * support address is escaped before it enters the rich text.
 */
#include "app/brand/AboutPanel.h"

#include "app/AppInfo.h"
#include "app/brand/AppIcon.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace rodad {

namespace {

// RODAD_DEVELOPER_NAME must be a string literal at build time, since QStringLiteral cannot take a
// variable.
const QString kDeveloperName = QStringLiteral(RODAD_DEVELOPER_NAME);

QLabel* centredLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

QString aboutCredits(const QString& supportEmail)
{
    const QString address = supportEmail.toHtmlEscaped();
    const std::optional<QUrl> mail = mailAddress(supportEmail);
    // Both values go into one arg() call, which fills the markers in a single pass. With chained
    // calls a percent escape in the encoded address, such as %20, could be taken for a marker.
    const QString contact = mail ? QStringLiteral("<a href=\"%1\">%2</a>")
                                       .arg(QString::fromUtf8(mail->toEncoded()).toHtmlEscaped(), address)
                                 : address;
    return QStringLiteral("Sviluppato da %1<br>Vexo Tech Lab<br><br>%2<br><br>"
                          "Versione di anteprima. Tutto avviene sul tuo Mac: nessun dato viene inviato online.")
        .arg(kDeveloperName.toHtmlEscaped(), contact);
}

AboutPanel::AboutPanel(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Informazioni su Vexo Rodad"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The width is fixed and the labels wrap, so a longer text makes the panel taller.
    setFixedWidth(300);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 22);
    layout->setSpacing(0);

    layout->addWidget(new AppIconView(80, this), 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(centredLabel(QStringLiteral("Vexo Rodad"), systemFont(15, QFont::Bold), this));
    layout->addSpacing(4);
    QLabel* version = centredLabel(QStringLiteral("Versione ") + appVersionString(), systemFont(11), this);
    // One muted palette made from the version label serves the credits too.
    QPalette faded = version->palette();
    faded.setColor(QPalette::WindowText, secondaryTextColor(palette()));
    version->setPalette(faded);
    layout->addWidget(version);
    layout->addSpacing(14);

    QLabel* credits = centredLabel(aboutCredits(supportEmailAddress()), systemFont(11), this);
    credits->setObjectName(QStringLiteral("credits"));
    credits->setTextFormat(Qt::RichText);
    credits->setPalette(faded);
    credits->setOpenExternalLinks(true);
    credits->setTextInteractionFlags(Qt::TextBrowserInteraction);
    layout->addWidget(credits);
}

AboutPanel* showAboutPanel()
{
    static QPointer<AboutPanel> panel;
    // Null on the first call and again after the panel has been closed and deleted.
    if (!panel)
        panel = new AboutPanel();
    panel->show();
    panel->raise();
    panel->activateWindow();
    return panel;
}

} // namespace rodad
