#pragma once
// A fresh server folder for each test, with no keyring reachable (the
// tests check what happens without one and must never touch a real one).

#include "server/settings/ServerSettings.h"
#include "support/TempDir.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

namespace ledra::test {

class ServerFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        server::ServerFolder::set(dir.path());
    }
    // CONFIG.INI: section [SERVER] with these lines.
    void writeConfig(const QByteArray& lines)
    {
        QFile f(server::ServerFolder::configFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[SERVER]\n" + lines);
    }
    QByteArray config() const
    {
        QFile f(server::ServerFolder::configFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempDir dir;
};

} // namespace ledra::test
