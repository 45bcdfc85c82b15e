/*
 * Builds the settings window and stores what is changed in it. The constructor stacks two message
 * labels and four sections, then fills in the logo, the warnings and the state of the settings
 * file, so the section builders must run first. A typed text goes through storeShopText, which
 * stores it, refreshes the length warning and posts a notification; the archive checkbox goes
 * straight to store. The logo takes its own path through ShopProfile: a watcher brings the result
 * of the background save back to the window, and m_savingLogo keeps a second save from starting
 * meanwhile.
 */
#include "report/settings/SettingsView.h"

#include "app/WindowKeys.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/components/CapsuleButton.h"
#include "app/components/FieldEdits.h"
#include "app/pages/FormSection.h"
#include "app/pages/LinkButton.h"
#include "app/pages/PageLabels.h"
#include "platform/Dialogs.h"
#include "platform/SettingsFiles.h"
#include "report/NotificationCenter.h"
#include "report/ReportExport.h"
#include "report/ReportPageFrame.h"
#include "report/ReportView.h"
#include "report/ShopProfile.h"
#include "report/archive/ArchiveShortcuts.h"
#include "report/archive/ReportArchive.h"
#include "report/settings/LogoPreview.h"

#include <QCheckBox>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rodad {

namespace {

constexpr int kLabelWidth = 140;
constexpr int kDisclaimerHeight = 96;

// Shared by the first fill of the editor, its edits and the restore button, which must agree on
// one key.
const QString kDisclaimerKey = QStringLiteral("shop.disclaimer");

// The stored text as it is, spaces included; the default only while nothing is stored.
QString storedText(const QSettings& settings, const QString& key, const QString& fallback = QString())
{
    // isValid tells a missing key from an empty text: a disclaimer the operator has cleared stays
    // empty instead of turning back into the default.
    const QVariant value = settings.value(key);
    return value.isValid() ? value.toString() : fallback;
}

QString unreadableText(const QString& file)
{
    return QStringLiteral("Il file delle impostazioni «%1» non si può leggere: i campi mostrano solo quello che "
                          "scrivi adesso, che vale finché Vexo Rodad resta aperta e potrebbe non essere salvato. "
                          "Controlla il file e i suoi permessi.")
        .arg(file);
}

QString unwritableText(const QString& file)
{
    return QStringLiteral("Le impostazioni non si possono salvare in «%1»: quello che scrivi vale finché Vexo Rodad "
                          "resta aperta, poi va perso. Controlla che il file e la sua cartella si possano scrivere.")
        .arg(file);
}

// The layout hands both widgets to the row as children, so callers may pass them without a parent.
// The fixed label width lines up the controls of successive rows, and the stretch of 1 gives the
// control the rest of the line.
QWidget* formRow(QWidget* label, QWidget* control)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    label->setFixedWidth(kLabelWidth);
    line->addWidget(label);
    line->addWidget(control, 1);
    return row;
}

} // namespace

// The archive is held by reference and must outlive the window, whose count and folder button use
// it. store reads the two names given to m_settings back from it, so both settings objects address
// the same file.
SettingsView::SettingsView(ReportArchive& archive, QWidget* parent)
    : QMainWindow(parent), m_archive(archive), m_settings(QStringLiteral("Vexo Tech Lab"), QStringLiteral("Vexo Rodad"))
{
    setWindowTitle(QStringLiteral("Impostazioni"));
    setFixedSize(kWidth, kHeight);
    closeWithKeyboard(this);

    auto* scroll = new QScrollArea(this);
    // The content takes the width of the viewport and scrolls only vertically; with the horizontal
    // bar off, a row too wide for the window would be cut.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("settingsContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 14, 20, 14);
    column->setSpacing(12);
    m_storageError = styledLabel(QString(), TextStyle::caption, content);
    m_storageError->setObjectName(QStringLiteral("settingsStorageError"));
    setTextColour(m_storageError, systemColor(SystemColor::red));
    column->addWidget(m_storageError);
    // Above the fields, so it is seen while typing the text it is about.
    m_lengthWarning = styledLabel(QString(), TextStyle::callout, content);
    m_lengthWarning->setObjectName(QStringLiteral("reportLengthWarning"));
    setTextColour(m_lengthWarning, systemColor(SystemColor::orange));
    column->addWidget(m_lengthWarning);
    // A braced list is evaluated from left to right, so the sections are built in the order they
    // appear. The builders also set m_preview, m_removeLogo and m_logoError, which the calls after
    // the loop dereference.
    for (QWidget* section : {makeShopSection(), makeLogoSection(), makeReportSection(), makeArchiveSection()}) {
        section->setParent(content);
        column->addWidget(section);
    }
    column->addStretch(1);
    scroll->setWidget(content);
    setCentralWidget(scroll);

    // The logo is read once; afterwards only the two buttons change it.
    showLogo(ShopProfile::loadLogo());
    // Passing nothing hides the still empty label, so it takes no room in its layout.
    showLogoError(std::nullopt);
    showLengthWarning();
    // Said before the operator types anything that would be lost.
    if (settingsFileUnreadable(m_settings))
        showStorageError(unreadableText(m_settings.fileName()));
    else if (!m_settings.isWritable())
        showStorageError(unwritableText(m_settings.fileName()));
    else
        showStorageError(std::nullopt);
}

QWidget* SettingsView::makeShopSection()
{
    auto* section = new FormSection(QStringLiteral("Dati del negozio"));
    section->setObjectName(QStringLiteral("shopSection"));
    section->addRow(textRow(QStringLiteral("Nome del negozio"), QStringLiteral("shop.name")));
    section->addRow(textRow(QStringLiteral("Indirizzo"), QStringLiteral("shop.address")));
    section->addRow(
        textRow(QStringLiteral("Contatti"), QStringLiteral("shop.contact"), QStringLiteral("Telefono, email o sito")));
    section->addRow(textRow(QStringLiteral("Partita IVA"), QStringLiteral("shop.vat")));
    section->setFooter(QStringLiteral("Compaiono in alto in ogni pagina del report."));
    return section;
}

QWidget* SettingsView::makeLogoSection()
{
    auto* section = new FormSection(QStringLiteral("Logo"));
    section->setObjectName(QStringLiteral("logoSection"));
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 4, 0, 4);
    stack->setSpacing(6);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    m_preview = new LogoPreview(body);
    m_preview->setObjectName(QStringLiteral("logoPreview"));
    row->addWidget(m_preview, 0, Qt::AlignVCenter);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    auto* choose = new CapsuleButton(QStringLiteral("Scegli logo\u2026"), CapsuleButton::Style::bordered, CapsuleButton::Size::regular, body);
    choose->setObjectName(QStringLiteral("chooseLogo"));
    connect(choose, &QPushButton::clicked, this, &SettingsView::chooseLogo);
    m_chooseLogo = choose;
    m_removeLogo = new CapsuleButton(QStringLiteral("Rimuovi logo"), CapsuleButton::Style::bordered, CapsuleButton::Size::regular, body);
    m_removeLogo->setObjectName(QStringLiteral("removeLogo"));
    // Starts from the button's current palette, so only the text colour changes and the other
    // roles stay as they were.
    QPalette destructive = m_removeLogo->palette();
    destructive.setColor(QPalette::ButtonText, systemColor(SystemColor::red));
    m_removeLogo->setPalette(destructive);
    connect(m_removeLogo, &QPushButton::clicked, this, &SettingsView::removeLogo);
    // The stretches above and below keep the buttons centred beside the preview, also when the
    // remove button is hidden and a single one is left.
    buttons->addStretch(1);
    buttons->addWidget(choose, 0, Qt::AlignLeft);
    buttons->addWidget(m_removeLogo, 0, Qt::AlignLeft);
    buttons->addStretch(1);
    row->addLayout(buttons);
    row->addStretch(1);
    stack->addLayout(row);

    m_logoWorking = styledLabel(QStringLiteral("Preparazione del logo\u2026"), TextStyle::caption, body);
    m_logoWorking->setObjectName(QStringLiteral("logoWorking"));
    m_logoWorking->setAccessibleName(m_logoWorking->text());
    makeSecondary(m_logoWorking);
    // Stays hidden until showSavingLogo(true).
    m_logoWorking->hide();
    stack->addWidget(m_logoWorking);

    m_logoError = styledLabel(QString(), TextStyle::caption, body);
    m_logoError->setObjectName(QStringLiteral("logoError"));
    setTextColour(m_logoError, systemColor(SystemColor::red));
    stack->addWidget(m_logoError);
    section->addRow(body);
    return section;
}

QWidget* SettingsView::makeReportSection()
{
    auto* section = new FormSection(QStringLiteral("Report"));
    section->setObjectName(QStringLiteral("reportSection"));
    section->addRow(textRow(QStringLiteral("Operatore"), QStringLiteral("shop.operator"),
                            QStringLiteral("Chi esegue la verifica (facoltativo)")));

    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 4, 0, 6);
    stack->setSpacing(6);
    stack->addWidget(styledLabel(QStringLiteral("Avvertenza in fondo al report"), TextStyle::body, body));
    m_disclaimer = new QPlainTextEdit(body);
    m_disclaimer->setObjectName(QStringLiteral("disclaimer"));
    m_disclaimer->setAccessibleName(QStringLiteral("Avvertenza in fondo al report"));
    m_disclaimer->setFont(styleFont(TextStyle::callout));
    m_disclaimer->setFixedHeight(kDisclaimerHeight);
    // Tab moves on to the next control instead of being typed into the text, so the window can be
    // walked through with the keyboard.
    m_disclaimer->setTabChangesFocus(true);
    // The text is set before the edits are hooked up, so this fill does not count as an edit:
    // opening the window leaves a missing key missing, and the default keeps applying.
    m_disclaimer->setPlainText(storedText(m_settings, kDisclaimerKey, ShopProfile::defaultDisclaimer()));
    storeEveryEdit(m_disclaimer, this, [this](const QString& text) { storeShopText(kDisclaimerKey, text); });
    stack->addWidget(m_disclaimer);
    auto* restore = new LinkButton(QStringLiteral("Ripristina il testo predefinito"), styleFont(TextStyle::body),
                                   QString(), body);
    restore->setObjectName(QStringLiteral("restoreDisclaimer"));
    connect(restore, &LinkButton::clicked, this, &SettingsView::restoreDefaultDisclaimer);
    stack->addWidget(restore, 0, Qt::AlignLeft);
    section->addRow(body);
    section->setFooter(QStringLiteral("L'avvertenza chiarisce al cliente cosa misura il report e cosa no. Se la cambi, "
                                      "fai attenzione a non promettere più di quello che l'app verifica."));
    return section;
}

QWidget* SettingsView::makeArchiveSection()
{
    auto* section = new FormSection(QStringLiteral("Archivio"));
    section->setObjectName(QStringLiteral("archiveSection"));
    m_autoArchive = new QCheckBox(QStringLiteral("Salva ogni report PDF anche nell'archivio"));
    m_autoArchive->setObjectName(QStringLiteral("autoArchive"));
    // Set before toggled is connected, so opening the window does not store again the value it has
    // just read.
    m_autoArchive->setChecked(archivesAutomatically());
    // Uses store rather than storeShopText: the switch changes no text of the report, so the
    // length warning and the notification have nothing to follow.
    connect(m_autoArchive, &QCheckBox::toggled, this,
            [this](bool on) { store(QStringLiteral("archive.auto"), on); });
    section->addRow(m_autoArchive);

    m_count = styledLabel(QString(), TextStyle::body, nullptr, false);
    m_count->setObjectName(QStringLiteral("archiveCount"));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    makeSecondary(m_count);
    const auto showCount = [this] { m_count->setText(QString::number(m_archive.entries().size())); };
    // With m_count as the context the connection ends when the label is destroyed, even though the
    // archive lives on. The direct call after it is needed because the signal reports only later
    // changes: if the first load is still running the label starts at 0 and is corrected when
    // entriesChanged arrives.
    connect(&m_archive, &ReportArchive::entriesChanged, m_count, showCount);
    showCount();
    section->addRow(formRow(styledLabel(QStringLiteral("Report archiviati"), TextStyle::body, nullptr, false), m_count));

    auto* open = new CapsuleButton(QStringLiteral("Mostra la cartella dell'archivio"), CapsuleButton::Style::bordered);
    open->setObjectName(QStringLiteral("openArchiveFolder"));
    connect(open, &QPushButton::clicked, this, &SettingsView::openArchiveFolder);
    auto* openRow = new QWidget;
    auto* openLine = new QHBoxLayout(openRow);
    openLine->setContentsMargins(0, 0, 0, 0);
    openLine->addWidget(open);
    openLine->addStretch(1);
    section->addRow(openRow);
    section->setFooter(QStringLiteral("L'archivio resta solo su questo Mac. Includilo nei tuoi backup (Time Machine lo "
                                      "salva automaticamente)."));
    return section;
}

// The key does three jobs: it names the field so that field() can find it, it selects the stored
// text shown first, and, captured by value, it says where edits go. As with the disclaimer, the
// text is set before the edits are hooked up.
QWidget* SettingsView::textRow(const QString& title, const QString& key, const QString& placeholder)
{
    auto* field = new QLineEdit;
    field->setObjectName(key);
    field->setAccessibleName(title);
    field->setPlaceholderText(placeholder);
    field->setText(storedText(m_settings, key));
    storeEveryEdit(field, this, [this, key](const QString& text) { storeShopText(key, text); });
    return formRow(styledLabel(title, TextStyle::body, nullptr, false), field);
}

// Returns null for a key that has no row. The search goes down through the nested sections, so it
// finds a field once its section has been placed in the window. The disclaimer is a QPlainTextEdit
// and is reached through disclaimerEditor() instead.
QLineEdit* SettingsView::field(const QString& key) const
{
    return findChild<QLineEdit*>(key);
}

void SettingsView::store(const QString& key, const QVariant& value)
{
    // A settings object remembers its first error for good: a fresh one tells whether
    // this write went through. Values that could not be written stay in this run's memory.
    QSettings settings(m_settings.organizationName(), m_settings.applicationName());
    // Asked before the write, so the answer describes the file as it was found and not as sync
    // leaves it.
    const bool unreadable = settingsFileUnreadable(settings);
    settings.setValue(key, value);
    // setValue alone leaves the writing for later; sync does it now, so that the status read below
    // covers this value.
    settings.sync();
    // An unreadable file takes precedence over a failed write, since its message also explains why
    // the fields lack the stored texts. The last branch clears the line, so one edit that goes
    // through removes an earlier message.
    if (unreadable)
        showStorageError(unreadableText(settings.fileName()));
    else if (settings.status() != QSettings::NoError)
        showStorageError(unwritableText(settings.fileName()));
    else
        showStorageError(std::nullopt);
}

// The store comes first because the length warning loads the whole profile again instead of using
// this text, and a receiver of the notification may do the same. In another order they would work
// with the previous text.
void SettingsView::storeShopText(const QString& key, const QString& text)
{
    store(key, text);
    showLengthWarning();
    NotificationCenter::defaultCenter().post(ReportView::shopSettingsChangedNotification());
}

// Judges the profile as a whole, not the field just edited. An empty answer means there is nothing
// to warn about and hides the label.
void SettingsView::showLengthWarning()
{
    m_lengthWarning->setText(reportFrameLengthWarning(ShopProfile::load()));
    m_lengthWarning->setAccessibleName(m_lengthWarning->text());
    m_lengthWarning->setVisible(!m_lengthWarning->text().isEmpty());
}

void SettingsView::chooseLogo()
{
    OpenFilesRequest request;
    request.message = QStringLiteral("Scegli il logo del negozio (meglio un PNG con sfondo trasparente)");
    request.nameFilters = {QStringLiteral("Immagini (*.png *.jpg *.jpeg *.heic *.heif *.tif *.tiff)")};
    request.multipleSelection = false;
    // The disabled button alone is not enough: chooseLogo is public and can be called while a save
    // is running.
    if (m_savingLogo)
        return;
    // A cancelled dialog ends here, before anything has changed: logo, error line and buttons stay
    // as they were.
    const std::optional<QStringList> picked = Dialogs::shared().openFiles(request);
    if (!picked || picked->isEmpty())
        return;
    // Switched on before the work starts and off in the finished handler ahead of both outcomes,
    // so a refused image also gives the buttons back.
    showSavingLogo(true);
    // A watcher the window owns rather than a continuation in the window's context: the
    // window may close while the logo is stored, and Qt 6.4 asserts on a context gone.
    auto* watcher = new QFutureWatcher<LogoSaved>(this);
    // Connected before setFuture, so that a save which ends at once is still noticed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const LogoSaved saved = watcher->result();
        // The watcher is the sender of the signal being handled, so it must not be deleted on the
        // spot; the result has already been copied out of it.
        watcher->deleteLater();
        showSavingLogo(false);
        // A refused image changes only the error line; the preview keeps the logo it was showing.
        if (saved.error) {
            showLogoError(QStringLiteral("Non è stato possibile usare questa immagine."));
            return;
        }
        showLogo(saved.logo);
        showLogoError(std::nullopt);
    });
    watcher->setFuture(ShopProfile::saveLogoInBackground(picked->constFirst()));
}

// The flag, the two buttons and the working line change together here, so they cannot contradict
// each other. Code that starts a save must call this again with false when it ends.
void SettingsView::showSavingLogo(bool saving)
{
    m_savingLogo = saving;
    m_chooseLogo->setEnabled(!saving);
    m_removeLogo->setEnabled(!saving);
    m_logoWorking->setVisible(saving);
}

void SettingsView::removeLogo()
{
    ShopProfile::removeLogo();
    showLogo(std::nullopt);
}

// From then on storedText finds a value under the key and no longer uses its fallback.
void SettingsView::restoreDefaultDisclaimer()
{
    showStoredText(m_disclaimer, ShopProfile::defaultDisclaimer());
    // Also when the editor already showed it: the text is stored, never the key removed.
    storeShopText(kDisclaimerKey, ShopProfile::defaultDisclaimer());
}

void SettingsView::openArchiveFolder()
{
    // The qualifier selects the free function. Without it the lookup would stop at this member of
    // the same name, which takes no argument, and the call would not compile.
    rodad::openArchiveFolder(m_archive);
}

// The remove button follows the logo: it is offered only while there is one to remove.
void SettingsView::showLogo(const std::optional<QImage>& logo)
{
    m_preview->setLogo(logo);
    m_removeLogo->setVisible(logo.has_value());
}

// Text, accessible name and visibility change together. Without an error the text is emptied as
// well as hidden, so an earlier message does not linger for assistive tools.
void SettingsView::showStorageError(const std::optional<QString>& error)
{
    m_storageError->setText(error.value_or(QString()));
    m_storageError->setAccessibleName(m_storageError->text());
    m_storageError->setVisible(error.has_value());
}

void SettingsView::showLogoError(const std::optional<QString>& error)
{
    m_logoError->setText(error.value_or(QString()));
    m_logoError->setAccessibleName(m_logoError->text());
    m_logoError->setVisible(error.has_value());
}

} // namespace rodad
