/*
 * A test fixture whose SetUp makes an empty temporary folder and starts a loopback HTTP server
 * serving it. Tests then place files with PutFile, or information files with PutInfo, before the
 * code under test requests them. Servers points both the update and the driver server at that one
 * address.
 */
#pragma once

#include "EdHttpGet.h"
#include "EdUpdateServers.h"
#include "LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A real HTTP server on 127.0.0.1 serving a temporary folder laid out like the update servers.
class UpdateServerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_server = std::make_unique<CLoopbackHttpServer>(m_root.path().toStdString());
        ASSERT_TRUE(m_server->Start());
    }

    QString Address() const { return QString::fromStdString(m_server->Address()); }
    EdUpdateServers Servers() const { return {Address(), Address()}; }

    void PutFile(const QString& path, const QByteArray& bytes)
    {
        const QString full = m_root.path() + path;
        // Makes the parent folders first. The path must start with '/' because it is joined
        // straight onto the root.
        QDir().mkpath(full.left(full.lastIndexOf(QLatin1Char('/'))));
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // An information file: UTF-16LE with the mark FF FE.
    void PutInfo(const QString& name, const QString& text, bool mark = true)
    {
        QByteArray bytes = mark ? QByteArray("\xFF\xFE", 2) : QByteArray();
        for (const QChar c : text) {
            bytes.append(static_cast<char>(c.unicode() & 0xFF));
            bytes.append(static_cast<char>(c.unicode() >> 8));
        }
        PutFile(QStringLiteral("/worldwide/downloads/updateinfo/") + name, bytes);
    }

    static EdHttpLimits ShortLimits() { return {1000, 1000, 2000, 1 << 20}; }

    // Declared before m_server, so it is destroyed after it. The server is stopped before its
    // folder is deleted.
    QTemporaryDir m_root;
    std::unique_ptr<CLoopbackHttpServer> m_server;
};
