#pragma once

#include <QString>

#include <array>
#include <optional>

namespace rodad {

enum class LegalDocument { eula, privacy };

inline constexpr LegalDocument defaultLegalDocument = LegalDocument::eula;
// The version of the documents that the acceptance stores; another stored value asks again.
inline constexpr const char* kAcceptedLegalVersion = "1.1";
inline constexpr const char* kAcceptedLegalVersionKey = "legal.eulaAcceptedVersion";

inline constexpr std::array kAllLegalDocuments{LegalDocument::eula, LegalDocument::privacy};

// "EULA" or "PRIVACY": the name of the document's file, without its ".md".
QString rawValue(LegalDocument document);
std::optional<LegalDocument> legalDocumentFromRaw(const QString& raw);
QString legalDocumentLabel(LegalDocument document);

// The folder holding "EULA.md" and "PRIVACY.md" in the application's resources.
QString legalResourceFolder();

// The markdown text of the document from the folder; the fallback naming the support
// address when the file is missing, unreadable or not valid UTF-8.
QString loadLegalText(LegalDocument document, const QString& folder = legalResourceFolder());
QString legalFallbackText();

} // namespace rodad
