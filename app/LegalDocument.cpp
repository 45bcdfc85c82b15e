/*
 * Maps each legal document to its raw name, its label and its text. The raw name doubles as the
 * file name, so changing it also changes which file loadLegalText opens. Loading always yields
 * text that can be shown, since every failure ends in the fallback with the support address.
 */
#include "app/LegalDocument.h"

#include "app/AppInfo.h"
#include "engine/RawValue.h"
#include "platform/FileText.h"

#include <QStringDecoder>

namespace rodad {

QString rawValue(LegalDocument document)
{
    return document == LegalDocument::eula ? QStringLiteral("EULA") : QStringLiteral("PRIVACY");
}

std::optional<LegalDocument> legalDocumentFromRaw(const QString& raw)
{
    return caseFromRaw(kAllLegalDocuments, raw);
}

QString legalDocumentLabel(LegalDocument document)
{
    return document == LegalDocument::eula ? QStringLiteral("Licenza d'uso") : QStringLiteral("Privacy");
}

QString legalResourceFolder()
{
    return QStringLiteral(":/legal");
}

QString legalFallbackText()
{
    return QStringLiteral("Documento non disponibile. Scrivi a ") + supportEmailAddress() + QLatin1Char('.');
}

QString loadLegalText(LegalDocument document, const QString& folder)
{
    // The documents are a few kilobytes; a folder chosen elsewhere may hold anything.
    constexpr qint64 kMaxDocumentBytes = 4 * 1024 * 1024;
    const std::optional<QByteArray> bytes =
        readSmallFile(folder + QLatin1Char('/') + rawValue(document) + QStringLiteral(".md"), kMaxDocumentBytes);
    if (!bytes)
        return legalFallbackText();
    // Stateless makes a sequence cut off at the end of the data an error instead of a remainder
    // kept for a next call. The error is known only after decoding, so hasError must be asked
    // afterwards.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        return legalFallbackText();
    return text;
}

} // namespace rodad
