#include "server/settings/PasswordStore.h"

#include <QtCore/QEventLoop>

#include <qt6keychain/keychain.h>

#include <stdexcept>

namespace ledra::server {
namespace {

constexpr char kService[] = "Vorn_server";

// qtkeychain jobs are asynchronous; settings are read where no event loop
// runs yet, so each job runs in a local loop.
void runJob(QKeychain::Job& job)
{
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

} // namespace

bool PasswordStore::available()
{
    // Without a session bus the secret service cannot answer; asking would
    // only wait for a bus that never comes.
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

std::optional<QString> PasswordStore::read(const QString& key, QString* error)
{
    if (!available()) {
        if (error)
            *error = QStringLiteral("没有可用的密钥环（系统的受保护存储）。");
        return std::nullopt;
    }
    QKeychain::ReadPasswordJob job(QString::fromLatin1(kService));
    job.setKey(key);
    job.setInsecureFallback(false);
    runJob(job);
    if (job.error() != QKeychain::NoError) {
        if (error)
            *error = job.errorString();
        return std::nullopt;
    }
    return job.textData();
}

void PasswordStore::write(const QString& key, const QString& secret)
{
    if (!available())
        throw std::runtime_error("没有可用的密钥环（系统的受保护存储），不能保存密码。");
    QKeychain::WritePasswordJob job(QString::fromLatin1(kService));
    job.setKey(key);
    job.setInsecureFallback(false);
    job.setTextData(secret);
    runJob(job);
    if (job.error() != QKeychain::NoError)
        throw std::runtime_error(QStringLiteral("不能保存密码：%1").arg(job.errorString()).toStdString());
}

void PasswordStore::remove(const QString& key)
{
    if (!available())
        return;
    QKeychain::DeletePasswordJob job(QString::fromLatin1(kService));
    job.setKey(key);
    job.setInsecureFallback(false);
    runJob(job);
}

} // namespace ledra::server
