/*
 * Applies the operator's bulk cosmetic entry and moves photos from the file dialog into the
 * report. Chosen paths go from choosePhotos() through addPhotos() to the intake, and
 * takeIntakePhotos() later collects what is ready together with the progress and the refused
 * names.
 */
#include "engine/RodadModel.h"

#include "platform/Dialogs.h"


#include <algorithm>
#include <iterator>

// The operator's shortcuts for the cosmetic state and the photos.

namespace rodad {

void RodadModel::markRemainingExcellent()
{
    // Edits a copy so that write() can compare it with the stored state: if no entry was left
    // unchecked, the two are equal and no signal follows.
    CosmeticAssessment cosmetic = m_cosmetic;
    for (CosmeticEntry& entry : cosmetic.entries) {
        if (entry.condition == Condition::notChecked)
            entry.condition = Condition::excellent;
    }
    write(m_cosmetic, std::move(cosmetic), Property::cosmetic);
}

void RodadModel::choosePhotos()
{
    OpenFilesRequest request;
    request.message = QStringLiteral("Scegli le foto del Mac da allegare al report");
    request.buttonText = QStringLiteral("Aggiungi");
    // Both cases: camera files are often named IMG_0001.HEIC.
    request.nameFilters = {QStringLiteral("Immagini (*.jpg *.jpeg *.png *.heic *.heif *.tif *.tiff *.gif *.bmp "
                                          "*.webp *.JPG *.JPEG *.PNG *.HEIC *.HEIF *.TIF *.TIFF *.GIF *.BMP *.WEBP)")};
    request.multipleSelection = true;
    // No value from the dialog means nothing is added.
    if (const std::optional<QStringList> chosen = Dialogs::shared().openFiles(request))
        addPhotos(*chosen);
}

void RodadModel::addPhotos(const QStringList& paths)
{
    m_intake.add(paths);
}

void RodadModel::takeIntakePhotos()
{
    // Opened before the first write, so photos, progress and error message are all in place before
    // any signal goes out.
    Stretch stretch(*this);
    std::vector<ReportPhoto> ready = m_intake.takeReady();
    if (!ready.empty()) {
        std::move(ready.begin(), ready.end(), std::back_inserter(m_photos));
        // The list grew in place, so there is no old value for write() to compare and the property
        // is marked directly.
        markWritten(Property::photos);
    }
    write(m_photoIntake, m_intake.progress(), Property::photoIntake);
    const QStringList unreadable = m_intake.takeUnreadable();
    const QStringList tooLarge = m_intake.takeTooLarge();
    QStringList lines;
    if (!unreadable.isEmpty())
        lines << QStringLiteral("Queste immagini non si possono leggere: ") + unreadable.join(QStringLiteral(", "))
                     + QLatin1Char('.');
    // A photo refused for its size is not broken: saying so tells the operator what to do.
    if (!tooLarge.isEmpty())
        lines << QStringLiteral("Queste immagini sono troppo grandi per essere aggiunte: ")
                     + tooLarge.join(QStringLiteral(", ")) + QLatin1Char('.');
    // With nothing refused, an earlier error message stays. Otherwise the new text replaces it,
    // with one line for each kind of refusal.
    if (!lines.isEmpty())
        write(m_errorMessage, std::optional<QString>(lines.join(QLatin1Char('\n'))), Property::errorMessage);
}

void RodadModel::removePhoto(const QUuid& id)
{
    const auto removed = std::erase_if(m_photos, [&id](const ReportPhoto& photo) { return photo.id == id; });
    // An unknown id removes nothing and must not announce a change.
    if (removed > 0)
        markWritten(Property::photos);
}

} // namespace rodad
