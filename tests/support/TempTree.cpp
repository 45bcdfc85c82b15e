/*
 * Creates small files, scripts and folders below a temporary folder that QTemporaryDir removes
 * with its owner, and reads stored fixtures.
 */
#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

TempTree::TempTree()
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TempTree::write(const QString& relative, const QByteArray& content) const
{
    const QString full = m_dir.filePath(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    // A short write counts as a failure too; an existing file is replaced.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + full.toStdString());
    return full;
}

QString TempTree::script(const QString& relative, const QByteArray& body) const
{
    const QString full = write(relative, "#!/bin/sh\n" + body);
    // Without the execute bit the script could not be started by its path.
    QFile::setPermissions(full, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return full;
}

QString TempTree::folder(const QString& relative) const
{
    const QString full = m_dir.filePath(relative);
    QDir().mkpath(full);
    return full;
}

QByteArray fixture(const QString& relative)
{
    // RODAD_FIXTURES must be a string literal, since it is joined to "/" at compile time.
    QFile file(QStringLiteral(RODAD_FIXTURES "/") + relative);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + relative.toStdString());
    return file.readAll();
}
