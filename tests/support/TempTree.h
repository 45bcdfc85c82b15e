#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary folder that tests fill with small files (fixture trees, scripts).
class TempTree {
public:
    TempTree();
    QString path() const { return m_dir.path(); }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    // Writes a file, creating its folders; returns its full path.
    QString write(const QString& relative, const QByteArray& content) const;
    // Writes a shell script marked executable; returns its full path.
    QString script(const QString& relative, const QByteArray& body) const;
    QString folder(const QString& relative) const;

private:
    QTemporaryDir m_dir;
};

// Contents of a file under tests/fixtures.
QByteArray fixture(const QString& relative);
