#pragma once

// A private X server (Xvfb), stopped with its owner. It picks a free display and names it
// on its output once it accepts connections.
#include <QProcess>
#include <QString>

class PrivateXServer {
public:
    PrivateXServer()
    {
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                                QStringLiteral("tcp")});
        QByteArray output;
        while (!output.contains('\n') && m_server.state() != QProcess::NotRunning && m_server.waitForReadyRead(60000))
            output += m_server.readAllStandardOutput();
        const QByteArray number = output.trimmed();
        if (!number.isEmpty())
            m_display = QStringLiteral(":") + QString::fromLatin1(number);
    }
    ~PrivateXServer()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Empty when the server could not be started.
    QString display() const { return m_display; }
    QString log() { return QString::fromLocal8Bit(m_server.readAllStandardError().right(2000)); }

private:
    QProcess m_server;
    QString m_display;
};
