#pragma once

#include <QImage>
#include <QSettings>
#include <QString>
#include <QMainWindow>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace rodad {

class LogoPreview;
class ReportArchive;

// The settings window: the shop's data, the logo, the operator and the disclaimer, and the
// archive. Every edit is stored at once, untrimmed, and announced, so an open report page
// and its preview follow while the operator types; there is nothing to save or cancel.
// A main window, so assistive tools see a window (a plain widget shows as a filler).
class SettingsView final : public QMainWindow {
    Q_OBJECT

public:
    explicit SettingsView(ReportArchive& archive, QWidget* parent = nullptr);

    // "Scegli logo…": asks for an image and stores it as the logo, reading and writing it on
    // a worker thread; the logo buttons wait meanwhile and the logo area says it is working.
    void chooseLogo();
    // True from a confirmed choice until its logo is stored or refused.
    bool isSavingLogo() const { return m_savingLogo; }
    // "Rimuovi logo": the error line, if any, stays.
    void removeLogo();
    // Stores the built-in disclaimer as the text (the setting is kept, not removed).
    void restoreDefaultDisclaimer();
    // Creates the archive folder if needed and shows it.
    void openArchiveFolder();

    static constexpr int kWidth = 540;
    static constexpr int kHeight = 760;

    QLineEdit* field(const QString& key) const;
    QPlainTextEdit* disclaimerEditor() const { return m_disclaimer; }
    QCheckBox* archiveToggle() const { return m_autoArchive; }
    LogoPreview* logoPreview() const { return m_preview; }
    QPushButton* chooseLogoButton() const { return m_chooseLogo; }
    QPushButton* removeLogoButton() const { return m_removeLogo; }
    QLabel* logoWorkingLabel() const { return m_logoWorking; }
    QLabel* logoErrorLabel() const { return m_logoError; }
    QLabel* archiveCount() const { return m_count; }
    QLabel* lengthWarning() const { return m_lengthWarning; }
    // Says when the settings cannot be read or saved; hidden while they can.
    QLabel* storageErrorLabel() const { return m_storageError; }

private:
    QWidget* makeShopSection();
    QWidget* makeLogoSection();
    QWidget* makeReportSection();
    QWidget* makeArchiveSection();
    QWidget* textRow(const QString& title, const QString& key, const QString& placeholder = QString());
    void storeShopText(const QString& key, const QString& text);
    // Stores and writes the file at once, and says so when it could not be written.
    void store(const QString& key, const QVariant& value);
    void showStorageError(const std::optional<QString>& error);
    void showLogo(const std::optional<QImage>& logo);
    void showLogoError(const std::optional<QString>& error);
    void showSavingLogo(bool saving);
    void showLengthWarning();

    ReportArchive& m_archive;
    QSettings m_settings;
    LogoPreview* m_preview = nullptr;
    QPushButton* m_chooseLogo = nullptr;
    QPushButton* m_removeLogo = nullptr;
    QLabel* m_logoWorking = nullptr;
    QLabel* m_logoError = nullptr;
    bool m_savingLogo = false;
    QPlainTextEdit* m_disclaimer = nullptr;
    QCheckBox* m_autoArchive = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_lengthWarning = nullptr;
    QLabel* m_storageError = nullptr;
};

} // namespace rodad
