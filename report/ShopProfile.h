#pragma once

#include <QFuture>
#include <QThreadPool>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace rodad {

// Why a picked logo was not stored; any earlier logo stays as it was.
struct LogoError {
    enum class Kind {
        unreadableImage,     // not an image that can be read
        cannotEncode,        // no PNG could be made of it
        cannotCreateFolder,  // the application's data folder
        cannotWrite,         // writing or replacing logo.png
    };
    Kind kind;
    QString description;  // Italian, for the settings window's message
};

// What saving a logo in the background gives back.
struct LogoSaved {
    std::optional<LogoError> error;
    std::optional<QImage> logo;  // the stored logo read back, after a save
};

// What the report says about the shop that hands it over. Read afresh from the
// settings and the logo file every time a report document is built.
struct ShopProfile {
    QString name;
    QString address;
    QString contact;
    QString vat;
    QString operatorName;
    QString disclaimer;
    std::optional<QImage> logo;

    // The six "shop.*" settings, trimmed; the built-in disclaimer when the stored one is
    // empty; the stored logo.
    static ShopProfile load();

    // Header lines: address, contact, "P.IVA " + VAT, leaving out the empty ones.
    QStringList contactLines() const;

    static QString defaultDisclaimer();

    // <first generic data folder>/Vexo Rodad/logo.png
    static QString logoURL();
    // The stored logo; none when there is no file or it is not a readable image.
    static std::optional<QImage> loadLogo();
    // Stores the picked image (HEIC included) as a PNG of at most 900 pixels on its longer
    // side, replacing the earlier logo atomically, then posts the logo-changed notification.
    [[nodiscard]] static std::optional<LogoError> saveLogo(const QString& pickedFile);
    // The same with the decoding and the writing on a worker thread, so that the window goes
    // on meanwhile. The notification is posted on the main thread once the file is in place,
    // before the result is ready there.
    static QFuture<LogoSaved> saveLogoInBackground(const QString& pickedFile);
    // The one thread that reads and stores picked logos, in turn: a slow picture neither
    // waits behind nor holds up the shared pool's work, such as loading the archive.
    static QThreadPool& logoWorker();
    // Deletes the logo file if there is one and posts the notification in every case.
    static void removeLogo();

    // Name of the notification posted on NotificationCenter::defaultCenter() whenever the
    // logo is saved or removed.
    static QString logoChangedNotification();

    bool operator==(const ShopProfile&) const = default;
};

} // namespace rodad
