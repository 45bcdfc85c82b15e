#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace rodad {

enum class LegalDocument { eula, privacy };

inline constexpr LegalDocument defaultLegalDocument = LegalDocument::eula;
// The version of the documents that the acceptance stores; another stored value asks again.
inline constexpr const char* kAcceptedLegalVersion = "1.1";
inline constexpr const char* kAcceptedLegalVersionKey = "legal.eulaAcceptedVersion";

const std::vector<LegalDocument>& allLegalDocuments();
QString legalDocumentRawValue(LegalDocument document);
std::optional<LegalDocument> legalDocumentFromRawValue(const QString& raw);
QString legalDocumentLabel(LegalDocument document);

// The folder holding "EULA.md" and "PRIVACY.md" in the application's resources.
QString legalResourceFolder();

// The markdown text of the document from the folder; the fallback naming the support
// address when the file is missing, unreadable or not valid UTF-8.
QString loadLegalText(LegalDocument document, const QString& folder = legalResourceFolder());
QString legalFallbackText();

} // namespace rodad
