// A connection the engine loses (an attachment ended from elsewhere, a
// server that stops): the next action says so, nothing of an interrupted
// write stays, and the action after it attaches again instead of failing
// for the rest of the run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include "shell/data/schemaupgrade.h"
#include "shell/data/ubazy.h"
#include "support/testdb.h"

namespace {

const char* const kLost = "The connection to the database server was lost";

// Inserts the rows as one write; what failed, or nothing.  A transaction
// that cannot start is not the write's own failure (it reaches the caller
// of ExecEditAll): its error counts the same here.
QString InsertHeaders(TDM& dm, std::initializer_list<int> ids)
{
    TIBQuery q(dm.TransEdit);
    q.SetSQL(QStringLiteral("insert into NAGLOWKI (ID_NAG, NR_SERYJNY_KROM) values (:ID, '77')"));
    try {
        if (dm.ExecEditAll([&] {
                for (int id : ids) {
                    q.ParamByName(QStringLiteral("ID"), id);
                    q.ExecSQL();
                }
            }))
            return {};
        return dm.LastEditError();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

// The attachment ids of the data module's two connections.
QString AttachmentIds(TDM& dm)
{
    QStringList ids;
    for (TTransaction* t : {&dm.TransBrowse, &dm.TransEdit}) {
        TIBQuery q(*t);
        q.SetSQL(QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE"));
        q.Open();
        ids.append(q.FieldValue(0).toString());
    }
    return ids.join(u',');
}

int Headers(TDM& dm)
{
    TIBQuery q(dm.TransBrowse);
    q.SetSQL(QStringLiteral("select count(*) from NAGLOWKI"));
    q.Open();
    return q.FieldValue(0).toInt();
}

// The first action after the loss fails with the message; the one after
// attaches again and works.
template <class F>
void LostThenBack(F&& action, const char* what)
{
    SCOPED_TRACE(what);
    try {
        action();
        ADD_FAILURE() << "worked on a lost connection";
    } catch (const DatabaseConnectionLost& e) {
        EXPECT_NE(std::string(e.what()).find(kLost), std::string::npos) << e.what();
    }
    EXPECT_NO_THROW(action());
}

}  // namespace

TEST(LostConnection, AnAttachmentEndedElsewhereIsSaidOnceAndTheNextActionAttachesAgain)
{
    TestDatabase db;
    ASSERT_EQ(InsertHeaders(db.dm(), {1}), QString());
    TDM other;
    ASSERT_TRUE(other.OpenDatabase(db.Path())) << other.LastOpenError().toStdString();
    // Both of the data module's attachments are ended by another connection.
    auto endTheirAttachments = [&] {
        TIBQuery kill(other.TransEdit);
        kill.SetSQL(QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID in (%1)")
                        .arg(AttachmentIds(db.dm())));
        ASSERT_TRUE(other.ExecEdit(kill)) << other.LastEditError().toStdString();
    };
    endTheirAttachments();

    // A write of two rows: refused with the message, nothing of it stored.
    const QString failed = InsertHeaders(db.dm(), {2, 3});
    EXPECT_NE(failed.indexOf(QLatin1String(kLost)), -1) << failed.toStdString();
    EXPECT_FALSE(db.dm().TransEdit.Active());
    // The next write attaches again and is stored; a read attaches its own
    // connection again and sees it.
    EXPECT_EQ(InsertHeaders(db.dm(), {2, 3}), QString());
    int headers = 0;
    LostThenBack([&] { headers = Headers(db.dm()); }, "read after the loss");
    EXPECT_EQ(headers, 3);

    // Lost again, later in the run: the same once more.
    endTheirAttachments();
    LostThenBack([&] { headers = Headers(db.dm()); }, "read after a second loss");
    EXPECT_EQ(headers, 3);
}

// Needs a Firebird server on localhost:3050 started by
// scripts/firebird-server.sh as root (the CI script does); skipped
// elsewhere unless required.  The test stops and starts that server.
TEST(LostConnection, AServerStoppedBetweenTwoActionsIsSaidAndTheActionAfterItsRestartWorks)
{
    if (qEnvironmentVariableIntValue("PITROVA_REQUIRE_FB_SERVER") != 1)
        GTEST_SKIP() << "set PITROVA_REQUIRE_FB_SERVER=1 with a running server to test the server road";
    ASSERT_EQ(::geteuid(), 0u) << "the server is stopped and started through its script, as root";
    const QString script = QStringLiteral(PITROVA_SOURCE_DIR "/scripts/firebird-server.sh");
    auto server = [&](const char* verb) {
        QProcess p;
        p.start(script, {QString::fromLatin1(verb)});
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/pitrova-server-XXXXXX"));
    QString error;
    const QString path = MakeServerDatabaseFile(dir, &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();

    TDM dm;
    TDM* previous = DM;
    DM = &dm;
    ASSERT_TRUE(dm.OpenDatabase(QStringLiteral("localhost:") + path)) << dm.LastOpenError().toStdString();
    UpgradeSchema(dm);
    ASSERT_EQ(InsertHeaders(dm, {1}), QString());
    EXPECT_EQ(Headers(dm), 1);

    ASSERT_TRUE(server("stop"));
    // While the server is down: each action says the connection was lost,
    // the ones after the first that connecting again failed; nothing is
    // written.
    const QString failed = InsertHeaders(dm, {2});
    EXPECT_NE(failed.indexOf(QLatin1String(kLost)), -1) << failed.toStdString();
    try {
        Headers(dm);
        ADD_FAILURE() << "read without a server";
    } catch (const DatabaseConnectionLost& e) {
        EXPECT_NE(std::string(e.what()).find(kLost), std::string::npos) << e.what();
    }
    const QString again = InsertHeaders(dm, {2});
    EXPECT_NE(again.indexOf(QLatin1String("connecting again failed")), -1) << again.toStdString();

    ASSERT_TRUE(server("start"));
    // Back: the next actions attach again and work, without a restart.
    EXPECT_EQ(InsertHeaders(dm, {2}), QString());
    EXPECT_EQ(Headers(dm), 2);
    DM = previous;
}
