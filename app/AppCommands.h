#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class QAction;
class QMenuBar;

namespace rodad {

// The Help menu's addresses; a link whose address does not parse is left out.
struct HelpLinks {
    QString website;
    QString supportEmail;

    static HelpLinks fromBuild();
};

// The menu commands of the application with their texts and shortcuts. What they do
// and when they are enabled is wired by the application.
class AppCommands : public QObject {
    Q_OBJECT
public:
    explicit AppCommands(const HelpLinks& links, QObject* parent = nullptr);

    // Fills a menu bar: the application menu, File, Verifica and Aiuto.
    void populate(QMenuBar& bar) const;

    QAction* about;
    QAction* settings;
    QAction* quit;
    QAction* newRodad;
    QAction* analyze;
    QAction* exportReport;
    QAction* archive;
    QAction* legal;
    QAction* website;   // null when the address does not parse
    QAction* support;   // null when the "mailto:" address does not parse

    std::optional<QUrl> websiteUrl() const { return m_websiteUrl; }
    std::optional<QUrl> supportUrl() const { return m_supportUrl; }

protected:
    // Text fields claim keys such as Ctrl+E (end of line) before any shortcut sees them;
    // the enabled commands' shortcuts are taken back from every focused widget.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<QUrl> m_websiteUrl;
    std::optional<QUrl> m_supportUrl;
};

} // namespace rodad
