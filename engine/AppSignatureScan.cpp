/*
 * Walks the two Applications folders and records, for the bundles it finds, who vouches for their
 * signature. The walk knows nothing about the signing service: it calls a verdict function, and
 * signatureVerdict builds that function around signatureKind. The first bundle without a verdict
 * ends the walk and discards what was collected so far.
 */
#include "engine/AppSignatureScan.h"

#include "engine/FolderListing.h"
#include "platform/CodeSignature.h"
#include "platform/FileText.h"

#include <QFileInfo>

namespace rodad {

namespace {

bool isBundleName(const QString& name)
{
    return name.endsWith(QLatin1String(".app"));
}

// False when the bundle could not be judged.
bool addCandidate(std::vector<AppSignature>& apps, const QString& path, const QString& name,
                  const SignatureVerdict& verdict)
{
    const std::optional<SignatureKind> kind = verdict(path);
    if (!kind)
        return false;
    AppSignature app;
    app.name = nameWithoutExtension(name);
    app.path = path;
    app.kind = *kind;
    apps.push_back(std::move(app));
    return true;
}

// False as soon as one bundle cannot be judged: the list would then leave it out unseen.
bool scanRoot(std::vector<AppSignature>& apps, const QString& root, const SignatureVerdict& verdict)
{
    for (const QString& name : sortedEntryNames(root)) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const QString path = root + QLatin1Char('/') + name;
        if (isBundleName(name)) {
            if (!addCandidate(apps, path, name, verdict))
                return false;
            // A bundle is itself a folder; without this step the walk would go on to search its
            // contents for further bundles.
            continue;
        }
        if (!QFileInfo(path).isDir())
            continue;
        // One level only; hidden bundles inside a sub-folder count.
        for (const QString& inner : sortedEntryNames(path)) {
            if (isBundleName(inner) && !addCandidate(apps, path + QLatin1Char('/') + inner, inner, verdict))
                return false;
        }
    }
    return true;
}

} // namespace

std::optional<SignatureKind> signatureKind(const QString& bundlePath, const CodeSignature& service)
{
    if (!service.isAvailable())
        return std::nullopt;
    // The check without a requirement comes first, so only code that passes it reaches the
    // questions about its origin. Results other than passed and unsignedCode count as invalid.
    switch (service.check(bundlePath, std::nullopt)) {
    case SignatureCheck::passed:
        break;
    case SignatureCheck::unsignedCode:
        return SignatureKind::unsigned_;
    default:
        return SignatureKind::invalid;
    }
    // Narrow before wide: "anchor apple generic" also accepts Apple's own code, so in the reverse
    // order Apple's programs would be reported as identified.
    if (service.check(bundlePath, QStringLiteral("anchor apple")) == SignatureCheck::passed)
        return SignatureKind::apple;
    if (service.check(bundlePath, QStringLiteral("anchor apple generic")) == SignatureCheck::passed)
        return SignatureKind::identified;
    return SignatureKind::adhoc;
}

SignatureVerdict signatureVerdict(std::shared_ptr<const CodeSignature> service)
{
    if (!service || !service->isAvailable())
        return {};
    // The closure owns a share of the service, which therefore lives as long as any copy of the
    // verdict.
    return [service = std::move(service)](const QString& bundlePath) -> std::optional<SignatureKind> {
        if (!service)
            return std::nullopt;
        return signatureKind(bundlePath, *service);
    };
}

std::optional<std::vector<AppSignature>> scanApplications(const QString& rootFolder, const QString& homeFolder,
                                                          const SignatureVerdict& verdict)
{
    if (!verdict)
        return std::nullopt;
    std::vector<AppSignature> apps;
    if (!scanRoot(apps, underRoot(rootFolder, QStringLiteral("/Applications")), verdict))
        return std::nullopt;
    // With an empty home the path would become a bare "/Applications", outside rootFolder and
    // possibly a second pass over the same folder.
    if (!homeFolder.isEmpty() && !scanRoot(apps, homeFolder + QStringLiteral("/Applications"), verdict))
        return std::nullopt;
    return apps;
}

} // namespace rodad
