#pragma once

#include "db/engine/SqlQuery.h"
#include "forms/FormsFixture.h"
#include "protocol/interface/ServerInterface.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <functional>

// One real server for the program with the manager logged in (the form
// tests' shared client), records put into its account set behind the
// server's back, and a way to act on a modal dialog once it is up.
namespace ledra::test {

// The handlers of `whenModal` still waiting for their dialog. A test ends
// them, so that one whose dialog never came cannot act on the next test's.
inline QObject& pendingModalHandlers()
{
    static QObject holder;
    return holder;
}

class BaseDataTest : public testing::Test {
protected:
    void SetUp() override { client = &loggedInClient(TestEngine::Sqlite); }
    void TearDown() override { qDeleteAll(pendingModalHandlers().findChildren<QTimer*>(Qt::FindDirectChildrenOnly)); }
    client::TdmClient& dm() { return *client->dm; }
    void sql(const QString& statement) { runOnAccountSet(*client, statement); }
    // The first value of the first row of a query on the account set; null
    // when there is no row.
    QVariant sqlValue(const QString& query)
    {
        auto engine = db::Engine::create(engineSettings(client->engine, client->server->folder() + QStringLiteral("/databases")));
        auto connection = engine->connect(client->server->accountSet());
        db::SqlQuery q(*connection, query);
        q.exec();
        return q.next() ? q.value(0) : QVariant();
    }

    ClientWithServer* client = nullptr;
    ScriptedMessages messages;
};

// Runs `act` on the first modal widget of type T once it is shown (checked
// every 10 ms, for at most 5 s), then the caller's modal call returns. A
// dialog that `act` left open is closed 5 s later as a failure, so that a
// broken close never hangs the program. A handler whose dialog has not come
// when the test ends is dropped.
template <typename T> void whenModal(std::function<void(T&)> act)
{
    auto* timer = new QTimer(&pendingModalHandlers());
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*w);
            QPointer<QDialog> left(w);
            QTimer::singleShot(5000, [left] {
                if (left && left->isVisible()) {
                    ADD_FAILURE() << "the dialog " << left->objectName().toStdString() << " did not close";
                    left->done(QDialog::Rejected);
                }
            });
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

} // namespace ledra::test
