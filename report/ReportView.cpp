/*
 * Shows the report page of the application: the final grade with its override, the report's data,
 * the button that creates the PDF and a preview of the pages. The model holds the state and the
 * widgets only mirror it. Edits go straight to the model, and its changed signal brings them back
 * through refresh(), which updates the widgets at once, while the slower preview waits for a
 * timer. The constructor makes the cards before the first refresh(), because that call uses their
 * widgets without checking them; only the picker may still be absent.
 */
#include "report/ReportView.h"

#include "app/AppInfo.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/components/CapsuleButton.h"
#include "app/components/Card.h"
#include "app/components/FieldEdits.h"
#include "app/components/CardTitle.h"
#include "app/components/GradeBadge.h"
#include "app/components/SegmentedPicker.h"
#include "app/components/TextLabel.h"
#include "app/pages/ElidedLabel.h"
#include "app/pages/LinkButton.h"
#include "app/pages/PageLabels.h"
#include "engine/RodadModel.h"
#include "report/NotificationCenter.h"
#include "report/ReportDocument.h"
#include "report/ReportExport.h"
#include "report/ReportPreview.h"
#include "app/components/SymbolText.h"
#include "report/ShopProfile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QVBoxLayout>


namespace rodad {

namespace {

constexpr int kPickerMaximumWidth = 420;

// A label of one line in the window's font.
QLabel* lineLabel(const QString& text, QWidget* parent)
{
    return new TextLabel(text, parent, false);
}

QLabel* gridLabel(const QString& text, QWidget* parent)
{
    QLabel* label = lineLabel(text, parent);
    makeSecondary(label);
    return label;
}

// The title is not displayed by the field. It becomes the accessible name, since a placeholder
// disappears as soon as something is typed and the visible label, where there is one, is a
// separate widget.
QLineEdit* textField(const QString& title, const QString& placeholder, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setAccessibleName(title);
    field->setPlaceholderText(placeholder);
    field->setClearButtonEnabled(false);
    return field;
}

// The stored shop name as it is, spaces included; empty when there is none.
QString storedShopName()
{
    // Read again on every call, so a refresh after the settings change needs no cached copy to be
    // brought up to date.
    const QSettings settings(QStringLiteral("Vexo Tech Lab"), QStringLiteral("Vexo Rodad"));
    const QVariant value = settings.value(QStringLiteral("shop.name"));
    // Accepts only a value stored as a string. A number or a list under this key counts as no name
    // instead of being converted.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// Gives the segment for an override; 0 is the automatic one. A blocked grade has no segment of its
// own and also falls on 0. The order must match the labels in refreshGradeCard and the cases of
// overrideAt.
int pickerIndex(std::optional<Grade> override)
{
    if (!override)
        return 0;
    switch (*override) {
    case Grade::a: return 1;
    case Grade::b: return 2;
    case Grade::c: return 3;
    case Grade::blocked: return 0;
    }
    return 0;
}

// The way back from pickerIndex: segment 2 gives grade B, and grade B gives 2 again. Index 0, or
// one outside the list, means no override.
std::optional<Grade> overrideAt(int index)
{
    switch (index) {
    case 1: return Grade::a;
    case 2: return Grade::b;
    case 3: return Grade::c;
    default: return std::nullopt;
    }
}

} // namespace

ReportView::ReportView(RodadModel& model, QWidget* parent)
    : Page(QStringLiteral("Report"), QStringLiteral("Controlla il giudizio e crea il PDF da consegnare al cliente."),
           parent),
      m_model(model)
{
    addWidget(makeGradeCard());
    addWidget(makeDataCard());
    addLayout(makeActionRow());

    QLabel* heading = styledLabel(QStringLiteral("Anteprima"), TextStyle::headline, column(), false);
    heading->setContentsMargins(0, 6, 0, 0);
    addWidget(heading);
    // Starts hidden and empty; rebuildPreview shows it once the model yields a document.
    m_preview = new ReportPreview(column());
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->hide();
    addWidget(m_preview);

    // Changes that come together (a stretch of model writes, a notification) rebuild once.
    m_previewTimer.setSingleShot(true);
    // With an interval of zero the timer fires when control returns to the event loop, and
    // starting it again while it is pending does not add a second run. Five changes in one handler
    // therefore refresh the widgets five times but rebuild the preview once.
    m_previewTimer.setInterval(0);
    connect(&m_previewTimer, &QTimer::timeout, this, &ReportView::rebuildPreview);

    connect(&m_model, &RodadModel::changed, this, [this] {
        refresh();
        m_previewTimer.start();
    });
    // A new logo appears only in the preview, so the widgets are left alone. New shop settings
    // also change the shop name in the data card, which is why that case refreshes first.
    connect(&NotificationCenter::defaultCenter(), &NotificationCenter::posted, this, [this](const QString& name) {
        if (name == ShopProfile::logoChangedNotification()) {
            ++m_logoVersion;
            m_previewTimer.start();
        } else if (name == shopSettingsChangedNotification()) {
            refresh();
            m_previewTimer.start();
        }
    });
    refresh();
    // Drawing the pages (and reducing every photo) takes far longer than a frame: the page
    // shows first and its preview follows.
    m_previewTimer.start();
}

// Whoever posts the change and the comparison in the constructor must use this same string. The
// application's identifier in front keeps it apart from other names sent through the notification
// centre.
QString ReportView::shopSettingsChangedNotification()
{
    static const QString name = QLatin1String(kAppIdentifier) + QStringLiteral(".shopSettingsChanged");
    return name;
}

// Builds the card once, with texts still empty. The row and the column of controls are kept as
// members because refreshGradeCard later swaps the badge and the picker inside them.
QWidget* ReportView::makeGradeCard()
{
    auto* card = new Card(column());
    card->addWidget(new CardTitle(QStringLiteral("Giudizio finale"), std::nullopt, card));
    m_gradeRow = new QHBoxLayout;
    m_gradeRow->setSpacing(16);
    // The size is repeated in refreshGradeCard, where a replacement badge is made; with different
    // values the badge would jump in size at the first change of grade.
    m_badge = new GradeBadge(m_model.finalGrade(), 52, card);
    m_gradeRow->addWidget(m_badge, 0, Qt::AlignTop);
    m_controls = new QVBoxLayout;
    m_controls->setSpacing(8);
    m_gradeRow->addLayout(m_controls, 1);
    card->addLayout(m_gradeRow);

    m_blockedText = styledLabel(
        QStringLiteral("Finché c'è un blocco attivo il report indica che il Mac non è vendibile. "
                       "Fai rimuovere il blocco al proprietario e premi Analizza di nuovo."),
        TextStyle::body, card);
    m_blockedText->setObjectName(QStringLiteral("blockedText"));
    makeSecondary(m_blockedText);
    m_controls->addWidget(m_blockedText);

    // The picker goes first; it is made in refreshGradeCard, since its first segment names
    // the proposal.
    m_reasonField = textField(QStringLiteral("Motivo della modifica"),
                              QStringLiteral("Motivo della modifica (obbligatorio, compare nel report)"), card);
    m_reasonField->setObjectName(QStringLiteral("reasonField"));
    // Carries typing to the model; the other direction is showStoredText in refreshGradeCard. The
    // reason field has no state of its own that would need saving.
    storeEveryEdit(m_reasonField, this, [this](const QString& text) { m_model.setOverrideReason(text); });
    m_controls->addWidget(m_reasonField);

    const QColor orange = systemColor(SystemColor::orange);
    const QFont callout = styleFont(TextStyle::callout);
    // Made without text, since the counts are known only from the proposal that refreshGradeCard
    // receives.
    m_pendingTestsNote = new SymbolText(QStringLiteral("exclamationmark.triangle"), QString(), callout, orange, orange,
                                        SymbolText::Wrap::wrap, card);
    m_pendingChecksNote = new SymbolText(QStringLiteral("exclamationmark.triangle"), QString(), callout, orange, orange,
                                         SymbolText::Wrap::wrap, card);
    m_pendingTestsNote->setObjectName(QStringLiteral("pendingTestsNote"));
    m_pendingChecksNote->setObjectName(QStringLiteral("pendingChecksNote"));
    m_controls->addWidget(m_pendingTestsNote);
    m_controls->addWidget(m_pendingChecksNote);
    return card;
}

// Labels go in column 0 and values in column 1. The number, the reference and the shop name stay
// empty here until refresh() fills them.
QWidget* ReportView::makeDataCard()
{
    auto* card = new Card(column());
    card->addWidget(new CardTitle(QStringLiteral("Dati del report"), std::nullopt, card));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(8);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_reportNumber = lineLabel(QString(), card);
    m_reportNumber->setObjectName(QStringLiteral("reportNumber"));
    m_reportNumber->setFont(monospacedFont(stylePoints(TextStyle::body)));
    // Lets the operator select and copy the number with mouse or keyboard, while it remains a
    // label that cannot be edited.
    m_reportNumber->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    grid->addWidget(gridLabel(QStringLiteral("Numero"), card), 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_reportNumber, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);

    m_referenceField = textField(QStringLiteral("Riferimento"),
                                 QStringLiteral("Facoltativo: numero di permuta, ordine o scheda"), card);
    m_referenceField->setObjectName(QStringLiteral("referenceField"));
    m_referenceField->setMinimumWidth(320);
    storeEveryEdit(m_referenceField, this, [this](const QString& text) { m_model.setReference(text); });
    grid->addWidget(gridLabel(QStringLiteral("Riferimento"), card), 1, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_referenceField, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);

    auto* shopRow = new QHBoxLayout;
    shopRow->setSpacing(8);
    // One line, cut in the middle when long: a shop name must never widen the page past
    // its pane, and the link beside it stays whole.
    m_shopName = new ElidedLabel(QString(), 1, Qt::ElideMiddle, card);
    m_shopName->setFont(styleFont(TextStyle::body));
    m_shopName->setObjectName(QStringLiteral("shopName"));
    auto* link = new LinkButton(QStringLiteral("Dati del negozio e logo\u2026"), styleFont(TextStyle::body), QString(), card);
    link->setObjectName(QStringLiteral("settingsLink"));
    // The signal is passed on as it is: this page does not open the settings, it only asks whoever
    // is connected to do so.
    connect(link, &LinkButton::clicked, this, &ReportView::settingsRequested);
    shopRow->addWidget(m_shopName, 1);
    shopRow->addWidget(link, 0);
    grid->addWidget(gridLabel(QStringLiteral("Negozio"), card), 2, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addLayout(shopRow, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    card->addLayout(grid);

    QLabel* note = styledLabel(QStringLiteral("Il report non contiene dati del cliente. Se aggiungi un riferimento, "
                                              "sei tu il titolare dei dati collegati."),
                               TextStyle::caption, card);
    makeSecondary(note);
    card->addWidget(note);
    return card;
}

QLayout* ReportView::makeActionRow()
{
    auto* row = new QHBoxLayout;
    auto* button = new CapsuleButton(QStringLiteral("Crea report PDF\u2026"), CapsuleButton::Style::prominent,
                                     CapsuleButton::Size::large, column());
    button->setObjectName(QStringLiteral("exportButton"));
    button->setSymbol(QStringLiteral("doc.badge.arrow.up"));
    // The export works from the model as it is at the click, not from the document last given to
    // the preview, so a pending rebuild does not hold it back.
    connect(button, &QPushButton::clicked, this, [this] { createReportPDF(m_model); });
    row->addWidget(button, 0, Qt::AlignVCenter);

    const QColor green = systemColor(SystemColor::green);
    // Has no text yet; refresh() writes the model's text for the last archived report and shows
    // the note only while there is one.
    m_archivedNote = new SymbolText(QStringLiteral("archivebox.fill"), QString(), styleFont(TextStyle::callout), green,
                                    green, SymbolText::Wrap::noWrap, column());
    m_archivedNote->setObjectName(QStringLiteral("archivedNote"));
    row->addWidget(m_archivedNote, 0, Qt::AlignVCenter);

    m_scanningNote = styledLabel(QStringLiteral("Il controllo delle app è ancora in corso."), TextStyle::callout,
                                 column(), false);
    m_scanningNote->setObjectName(QStringLiteral("scanningNote"));
    makeSecondary(m_scanningNote);
    row->addWidget(m_scanningNote, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return row;
}

// Brings every widget except the preview in line with the model. It can run at any time and any
// number of times, also while the operator is typing, since it follows each change of the model.
void ReportView::refresh()
{
    refreshGradeCard(m_model.gradeResult());

    m_reportNumber->setText(m_model.reportID());
    showStoredText(m_referenceField, m_model.reference());
    const QString shopName = storedShopName();
    // A missing name is replaced by a notice in the secondary colour. Only an empty string counts
    // as missing, so a name made of spaces is displayed as stored.
    m_shopName->setText(shopName.isEmpty() ? QStringLiteral("Non impostato") : shopName);
    setTextColour(m_shopName, shopName.isEmpty() ? secondaryTextColor(palette()) : palette().color(QPalette::Text));

    const std::optional<QString>& archived = m_model.lastArchived();
    m_archivedNote->setText(archived.value_or(QString()));
    m_archivedNote->setVisible(archived.has_value());
    m_scanningNote->setVisible(m_model.isScanningApps());
}

// Takes the grade the model proposes, while the badge shows the final grade, which may come from
// an override. With a proposal of A and B chosen by the operator, the badge shows B and the first
// segment still names A.
void ReportView::refreshGradeCard(const GradeResult& proposal)
{
    const Grade finalGrade = m_model.finalGrade();
    // A change of grade is shown by a new badge. replaceWidget puts it in the same place and
    // returns the old layout item, which now belongs to the caller and must be deleted; the old
    // widget is not removed with it and needs its own delete.
    if (m_badge->grade() != finalGrade) {
        auto* badge = new GradeBadge(finalGrade, 52, m_badge->parentWidget());
        delete m_gradeRow->replaceWidget(m_badge, badge);
        delete m_badge;
        m_badge = badge;
    }

    // Decided by the proposal, not by the final grade, so an override cannot bring the controls
    // back while a lock is active.
    const bool blocked = proposal.grade == Grade::blocked;
    m_blockedText->setVisible(blocked);
    if (blocked) {
        // Only the blocked text, also when an override was chosen before the lock appeared.
        if (m_picker)
            m_picker->setVisible(false);
        // These widgets are only hidden, and the override in the model is left as it was. When the
        // lock is gone, the next refresh passes this branch and shows again whatever applies.
        m_reasonField->setVisible(false);
        m_pendingTestsNote->setVisible(false);
        m_pendingChecksNote->setVisible(false);
        return;
    }

    // The first segment contains the proposed grade, so the picker is made again only when that
    // changes: from A to B, "Automatico (A)" becomes "Automatico (B)". Other refreshes keep the
    // same widget, and with it the keyboard focus.
    if (!m_picker || m_pickerProposal != proposal.grade) {
        auto* picker = new SegmentedPicker(QStringLiteral("Giudizio"),
                                           {QStringLiteral("Automatico (") + rawValue(proposal.grade) + QLatin1Char(')'),
                                            QStringLiteral("Grado A"), QStringLiteral("Grado B"),
                                            QStringLiteral("Grado C")},
                                           m_blockedText->parentWidget());
        picker->setObjectName(QStringLiteral("overridePicker"));
        picker->setMaximumWidth(kPickerMaximumWidth);
        connect(picker, &SegmentedPicker::currentIndexChanged, this,
                [this](int index) { m_model.setGradeOverride(overrideAt(index)); });
        // A later picker takes the place of the old one; the first is inserted just before the
        // reason field, wherever that stands in the column.
        if (m_picker) {
            delete m_controls->replaceWidget(m_picker, picker);
            delete m_picker;
        } else {
            m_controls->insertWidget(m_controls->indexOf(m_reasonField), picker, 0, Qt::AlignLeft);
        }
        m_picker = picker;
        m_pickerProposal = proposal.grade;
        // Made after the fields below it: Tab reaches it first, where it is seen.
        QWidget::setTabOrder(this, m_picker);
        QWidget::setTabOrder(m_picker, m_reasonField);
    }
    {
        // Setting the index could otherwise emit currentIndexChanged and write to the model what
        // was just read from it. An override without a segment would even be lost: it is displayed
        // as index 0, which overrideAt turns into no override.
        const QSignalBlocker quiet(m_picker);
        m_picker->setCurrentIndex(pickerIndex(m_model.gradeOverride()));
    }
    m_picker->setVisible(true);

    // A reason is asked for only when there is an override to explain. The text is updated even
    // while the field is hidden, so it is already right when the field appears.
    m_reasonField->setVisible(m_model.gradeOverride().has_value());
    showStoredText(m_reasonField, m_model.overrideReason());

    m_pendingTestsNote->setText(QStringLiteral("Mancano %1 test funzionali: nel report risulteranno \"da provare\".")
                                    .arg(proposal.pendingTests));
    // The text is written for every count, but the note is seen only from 1 upwards: with 0
    // pending tests it would say that 0 are missing.
    m_pendingTestsNote->setVisible(proposal.pendingTests >= 1);
    m_pendingChecksNote->setText(
        QStringLiteral("Mancano %1 voci dello stato estetico: nel report risulteranno \"da verificare\".")
            .arg(proposal.pendingChecks));
    m_pendingChecksNote->setVisible(proposal.pendingChecks >= 1);
}

// Stopping the timer first makes a direct call take the place of a pending run, so the same state
// is not built twice. When the model gives no document the preview is hidden and keeps the pages
// it had; the next document replaces them.
void ReportView::rebuildPreview()
{
    m_previewTimer.stop();
    const std::optional<ReportDocument> document = makeReportDocument(m_model);
    m_preview->setVisible(document.has_value());
    if (document)
        m_preview->setDocument(*document);
}

} // namespace rodad
