/*
 * Shows the report's photos as form rows and passes dropped files and clicks on to the model.
 * Nothing here edits the rows after a user action: the model is called, and its signals bring the
 * section up to date. photosChanged makes showPhotos clear the rows and build them again, while
 * photoIntakeChanged normally just refreshes the progress row through showIntake. The two call
 * each other, so m_intakeRow has to tell truthfully whether a progress row is on show.
 */
#include "app/pages/PhotoSection.h"

#include "app/brand/SystemColors.h"
#include "app/components/CapsuleButton.h"
#include "app/pages/AdaptiveGridLayout.h"
#include "app/pages/PageLabels.h"
#include "app/pages/PhotoTile.h"
#include "app/pages/SymbolView.h"
#include "engine/RodadModel.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMimeDatabase>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rodad {

namespace {

// Judges by the type's own name and those of its ancestors, so a type that merely descends from an
// image type counts too. The unknown type is turned away first, since it says nothing about the
// content.
bool isPicture(const QMimeType& type)
{
    if (!type.isValid() || type.isDefault())
        return false;
    // Not the aliases: application/pdf has the alias image/pdf.
    QStringList names = type.allAncestors();
    // allAncestors leaves out the type itself, so its own name has to be added.
    names << type.name();
    return std::any_of(names.cbegin(), names.cend(),
                       [](const QString& name) { return name.startsWith(QLatin1String("image/")); });
}

} // namespace

// The cast to QLabel relies on header() giving back the label handed to the base class here;
// another kind of header would break showPhotos.
PhotoSection::PhotoSection(RodadModel& model, QWidget* parent)
    : FormSection(headerLabel(QString()), parent), m_model(model), m_title(static_cast<QLabel*>(header()))
{
    setObjectName(QStringLiteral("photoSection"));
    setAcceptDrops(true);
    setFooter(QStringLiteral("Le foto vengono ridotte e inserite solo nel PDF. Le foto originali non vengono "
                             "modificate."));
    connect(&model, &RodadModel::photosChanged, this, &PhotoSection::showPhotos);
    connect(&model, &RodadModel::photoIntakeChanged, this, &PhotoSection::showIntake);
    showPhotos();
}

QStringList PhotoSection::imageFiles(const QList<QUrl>& addresses)
{
    const QMimeDatabase types;
    QStringList kept;
    for (const QUrl& address : addresses) {
        if (!address.isLocalFile())
            continue;
        const QString path = address.toLocalFile();
        // A file that cannot be read has no type to judge.
        const QFileInfo file(path);
        // Folders and files that have vanished fail isFile, so dropping a folder adds nothing from
        // inside it.
        if (!file.isFile() || !file.isReadable())
            continue;
        if (isPicture(types.mimeTypeForFile(file)))
            kept << path;
    }
    return kept;
}

// On false the model has not been touched, and dropEvent then ignores the drop.
bool PhotoSection::handleDrop(const QList<QUrl>& addresses)
{
    const QStringList pictures = imageFiles(addresses);
    if (pictures.isEmpty())
        return false;
    m_model.addPhotos(pictures);
    return true;
}

// Takes a drag with addresses of whatever kind; the files are examined at the drop. A drag of
// nothing but text files therefore lights the target and is refused on release.
void PhotoSection::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    setDropTarget(true);
}

void PhotoSection::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PhotoSection::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropTarget(false);
}

void PhotoSection::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the highlight would stay on without this.
    setDropTarget(false);
    if (event->mimeData()->hasUrls() && handleDrop(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Emits on a real change alone, so listeners see hovering alternate between true and false.
void PhotoSection::setDropTarget(bool hovering)
{
    if (hovering == m_dropTarget)
        return;
    m_dropTarget = hovering;
    emit dropTargetChanged(hovering);
}

void PhotoSection::showPhotos()
{
    m_title->setText(QStringLiteral("Foto (") + QString::number(m_model.photos().size()) + QLatin1Char(')'));
    clearRows();
    // Must follow clearRows: a pointer left over from the old rows would make showIntake believe
    // the progress row is still there.
    m_intakeRow = nullptr;
    if (m_model.photoIntake())
        addRow(intakeRow());
    // During the first intake there are no photos yet, and the progress row stands alone without
    // the drop zone.
    if (m_model.photos().empty()) {
        if (!m_model.photoIntake())
            addRow(dropZone());
        return;
    }
    addRow(grid());
    auto* more = new CapsuleButton(QStringLiteral("Aggiungi altre foto…"), CapsuleButton::Style::bordered);
    more->setObjectName(QStringLiteral("addMorePhotos"));
    connect(more, &QPushButton::clicked, &m_model, &RodadModel::choosePhotos);
    addRow(more, Qt::AlignLeft, 2);
}

void PhotoSection::showIntake()
{
    const std::optional<PhotoIntakeProgress> progress = m_model.photoIntake();
    // True when the intake has just begun or ended, which adds or removes a row. The rebuild fills
    // a new progress row through intakeRow, so nothing is left to do after it.
    if (progress.has_value() != (m_intakeRow != nullptr)) {
        showPhotos();
        return;
    }
    if (!progress)
        return;
    const QString text = QStringLiteral("Preparazione delle foto: ") + QString::number(progress->done)
                         + QStringLiteral(" di ") + QString::number(progress->total);
    m_intakeText->setText(text);
    m_intakeBar->setAccessibleName(text);
    // The range goes before the value because QProgressBar drops a value outside its range: on a
    // new bar, 0 to 100, a count of 120 out of 300 would be lost.
    m_intakeBar->setRange(0, progress->total);
    m_intakeBar->setValue(progress->done);
}

// Sets m_intakeRow, the text and the bar before calling showIntake. With the row pointer still
// null, showIntake would call showPhotos, which calls this again without end.
QWidget* PhotoSection::intakeRow()
{
    m_intakeRow = new QWidget;
    m_intakeRow->setObjectName(QStringLiteral("photoIntake"));
    auto* layout = new QHBoxLayout(m_intakeRow);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(10);
    m_intakeText = styledLabel(QString(), TextStyle::body, m_intakeRow, false);
    layout->addWidget(m_intakeText);
    m_intakeBar = new QProgressBar(m_intakeRow);
    m_intakeBar->setTextVisible(false);
    m_intakeBar->setFixedHeight(6);
    layout->addWidget(m_intakeBar, 1);
    showIntake();
    return m_intakeRow;
}

QWidget* PhotoSection::dropZone()
{
    auto* zone = new QWidget;
    zone->setObjectName(QStringLiteral("photoDropZone"));
    auto* column = new QVBoxLayout(zone);
    column->setContentsMargins(0, 18, 0, 18);
    column->setSpacing(6);
    const QColor secondary = secondaryTextColor(palette());
    column->addWidget(new SymbolView(QStringLiteral("photo.on.rectangle.angled"), secondary,
                                     symbolSide(styleFont(TextStyle::largeTitle)), 0, zone),
                      0, Qt::AlignHCenter);
    auto* text = styledLabel(QStringLiteral("Trascina qui le foto del Mac, oppure"), TextStyle::body, zone);
    text->setAlignment(Qt::AlignHCenter);
    setTextColour(text, secondary);
    column->addWidget(text);
    auto* choose = new CapsuleButton(QStringLiteral("Scegli foto…"), CapsuleButton::Style::bordered, CapsuleButton::Size::regular, zone);
    choose->setObjectName(QStringLiteral("choosePhotos"));
    connect(choose, &QPushButton::clicked, &m_model, &RodadModel::choosePhotos);
    column->addWidget(choose, 0, Qt::AlignHCenter);
    return zone;
}

QWidget* PhotoSection::grid()
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("photoGrid"));
    auto* layout = new AdaptiveGridLayout(130, 12, holder);
    // Top and bottom the same as the hairlines' distance, so the grid sits centred.
    layout->setContentsMargins(0, 6, 0, 6);
    for (const ReportPhoto& photo : m_model.photos()) {
        auto* tile = new PhotoTile(photo, holder);
        // The tile sends its photo's id rather than a position, so the right photo goes whatever
        // the order in the model. With the model as context, the connection ends when either side
        // is destroyed.
        connect(tile, &PhotoTile::removeRequested, &m_model, [this](const QUuid& id) { m_model.removePhoto(id); });
        layout->addWidget(tile);
    }
    return holder;
}

} // namespace rodad
