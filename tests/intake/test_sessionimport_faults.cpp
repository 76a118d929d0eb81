// The session import's error paths against a real database: what the
// closing message counts, sessions killed, refused or held part-way, and
// a database file gone under the run.
#include "import_fixture.h"

namespace {

using namespace importtest;
// The rows as the tests state them, before the import's own row types.
using stored::LapRow;
using stored::SectorRow;

// The closing message says how many sessions were stored, skipped as
// already stored (listed as stored, or an equal header found by the form)
// and failed.
TEST_F(ImportTest, ClosingMessageCountsWhatHappened)
{
    const std::vector<HandSession> sessions = OneRecordSessions(4);
    WriteDump(QStringLiteral("dane1_77.bin"), kRingFirstRecord + 40, sessions);
    HandSession broken;
    broken.hour = 20;
    for (int i = 0; i < 10; ++i)
        broken.samples.push_back(Rec(1, 0, 1, 1, Flat(4000)));
    WriteDump(QStringLiteral("dane2_77.bin"), 165, {broken});
    // Hour 10 is stored already; the user ticks it anyway.
    db.Exec(QStringLiteral("insert into NAGLOWKI (ID_NAG, NR_SERYJNY_KROM, DATA_KONIEC) "
                           "values (50, '77', '2024-06-20 10:00:00')"));
    List();
    MemTable& mem = DM->memPrzejazdy;
    mem.SetBoolAt(0, mem.FieldIndex(QStringLiteral("wybrany")), true);

    ImportCallbacks cb;
    cb.confirmHeader = [](const QString& serial, const SessionHeaderRecord& h, int& d, int& t,
                          FbTransaction& session) {
        switch (h.RaceIndex()) {
        case 1: return 0;    // the form found an equal session
        case 2: return -1;   // skipped by the user: not counted
        default:
            d = 1;
            t = 1;
            return InsertHeader(serial, h, d, t, nullptr, &session);
        }
    };
    cb.message = [this](const QString& m) { messages.append(m); };
    const ImportSummary sum = ImportSessions(folder.path(), cb);
    EXPECT_EQ(sum.imported, 1);
    EXPECT_EQ(sum.skipped, 2);
    EXPECT_EQ(sum.failed, 1);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(), Finished(1, 2, 1));
}

// The check list's rows are found again by file name and entry number: a
// dump file that appears while the list is open takes nobody's place, and
// an entry that no longer holds the session listed is not imported.
TEST_F(ImportTest, TickedRowsAreFoundByFileNameAndEntry)
{
    auto session = [](int entry, int hour) {
        HandSession s;
        s.entry = entry;
        s.hour = hour;
        s.race = static_cast<uint8_t>(entry);
        s.startRecord = kRingFirstRecord + entry;
        s.samples = {Rec(1, 0, 0, 1, Flat(static_cast<uint16_t>(1000 * hour)), SampleFormat::Plain, s.race),
                     EndRec(s.race)};
        return s;
    };
    WriteDump(QStringLiteral("dane2_77.bin"), kRingFirstRecord + 40, {session(1, 10), session(2, 11)});
    List();
    MemTable& mem = DM->memPrzejazdy;
    mem.SetBoolAt(0, mem.FieldIndex(QStringLiteral("wybrany")), false);  // only entry 2 (hour 11) stays ticked
    // Sorted before the listed file.
    WriteDump(QStringLiteral("dane1_5.bin"), kRingFirstRecord + 40, {session(1, 12), session(2, 13)});

    ImportCallbacks cb;
    std::vector<int> offered;
    cb.confirmHeader = [&](const QString& serial, const SessionHeaderRecord& h, int& d, int& t,
                           FbTransaction& session) {
        offered.push_back(h.Byte(1));
        d = 1;
        t = 1;
        return InsertHeader(serial, h, d, t, nullptr, &session);
    };
    cb.message = [this](const QString& m) { messages.append(m); };
    ImportSummary sum = ImportSessions(folder.path(), cb);
    EXPECT_EQ(offered, std::vector<int>{11});
    EXPECT_EQ(sum.imported, 1);
    EXPECT_GT(HeaderId(11), 0);
    EXPECT_EQ(Positions(HeaderId(11)).front().obroty, 11000);
    EXPECT_EQ(HeaderId(13), 0);

    // Listed again: dane1_5 entries 1 and 2 and dane2_77 entry 1 are ticked.
    // Then entry 1 of dane1_5 is written over by another session.
    List();
    WriteDump(QStringLiteral("dane1_5.bin"), kRingFirstRecord + 40, {session(1, 15), session(2, 13)});
    messages.clear();
    offered.clear();
    sum = ImportSessions(folder.path(), cb);
    EXPECT_EQ(offered, (std::vector<int>{13, 10}));
    EXPECT_EQ(HeaderId(15), 0);
    EXPECT_EQ(HeaderId(12), 0);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("dane1_5.bin"))) << messages[0].toStdString();
    EXPECT_EQ(messages[1], Finished(2, 0, 1));
}

// The program killed in the middle of a session's import: nothing of the
// session is left behind (no header without its samples), so the next
// intake offers it again and every row arrives.
TEST_F(ImportTest, ImportKilledPartWayLeavesTheSessionToImportAgain)
{
    kromsim::DumpOptions dump;
    dump.serial = QStringLiteral("77");
    kromsim::SessionOptions options;
    options.laps = 3;
    options.seed = 7;
    dump.sessions = {options};
    const kromsim::DumpTruth truth = kromsim::WriteDumpFile(folder.path(), dump);
    const kromsim::SessionTruth& t = truth.sessions.at(0);
    ASSERT_GT(t.records, 60);

    // The child's embedded engine needs the database file to itself.
    ASSERT_FALSE(db.dm().OpenDatabase(QString()));
    QProcess child;
    child.start(QStringLiteral(IMPORT_CHILD), {db.Path(), folder.path(), QStringLiteral("50")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray out;
    while (!out.contains("writing") && child.waitForReadyRead(60000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("writing")) << child.readAllStandardError().toStdString();
    child.kill();
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    ASSERT_TRUE(db.dm().OpenDatabase(db.Path())) << db.dm().LastOpenError().toStdString();

    EXPECT_EQ(Count(QStringLiteral("NAGLOWKI")), 0);
    EXPECT_EQ(Count(QStringLiteral("POZYCJE")), 0);
    const ImportSummary sum = Import();
    EXPECT_EQ(sum.imported, 1);
    const int id = db.Scalar(QStringLiteral("select max(ID_NAG) from NAGLOWKI")).toInt();
    EXPECT_EQ(Count(QStringLiteral("POZYCJE")), t.positionRows);
    EXPECT_EQ(Positions(id).size(), static_cast<size_t>(t.positionRows));
    EXPECT_TRUE(SameRows(stored::Laps(id, stored::kTruthLapColumns), stored::TruthLapRows(t.laps)));
    EXPECT_TRUE(SameRows(stored::Sectors(id, stored::kTruthSectorColumns), stored::TruthSectorRows(t.sectors)));
    ASSERT_TRUE(t.startFirstLap.has_value());
    EXPECT_EQ(HeaderColumn(id, "START_PIERWSZ_OKR").toInt(), *t.startFirstLap);
}

// A commit the database refuses ends the session's transaction: the
// session is rolled back whole (header included) with the database's
// message, and the next session writes the very ids the refused one held
// without waiting on it.
TEST_F(ImportTest, RefusedCommitRollsTheSessionBackWhole)
{
    db.Exec(QStringLiteral("create exception E_REFUSED 'commit refused here'"));
    db.Exec(QStringLiteral("create trigger T_REFUSE on transaction commit as begin "
                           "if (exists(select 1 from NAGLOWKI where NR_SERYJNY_KROM = '666')) then "
                           "exception E_REFUSED; end"));
    auto session = [](int hour) {
        HandSession s;
        s.hour = hour;
        s.samples = {Rec(3, 0, 1, 1, Flat(5000)), Rec(1, 0, 1, 1, Flat(6000)), Rec(3, 0, 2, 1, Flat(7000)), EndRec()};
        return s;
    };
    WriteDump(QStringLiteral("dane1_666.bin"), kRingFirstRecord + 40, {session(10)});
    WriteDump(QStringLiteral("dane2_77.bin"), kRingFirstRecord + 40, {session(11)});

    ImportSummary sum = Import();
    EXPECT_EQ(sum.imported, 1);
    EXPECT_EQ(sum.failed, 1);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("commit refused here"))) << messages[0].toStdString();
    EXPECT_EQ(messages[1], Finished(1, 0, 1));
    EXPECT_EQ(HeaderId(10), 0);
    EXPECT_EQ(HeaderId(11), 1);
    EXPECT_EQ(Count(QStringLiteral("POZYCJE")), 30);
    EXPECT_EQ(db.Scalar(QStringLiteral("select min(ID_POZYCJI) from POZYCJE")).toInt(), 1);

    db.Exec(QStringLiteral("drop trigger T_REFUSE"));
    messages.clear();
    sum = Import();
    EXPECT_EQ(sum.imported, 1);
    EXPECT_EQ(Positions(HeaderId(10)).size(), 30u);
    // 10 x 5000 + 10 x 6000 + the closing 7000 = 117000 / 21 = 5571.4;
    // rises of 1000 and 1000 -> 2000 / 0.2.
    EXPECT_TRUE(SameRows(Laps(HeaderId(10)), {LapRow(1, 200, "00:02:00", 5571, 10000, 0)}));
}

// A row another connection holds makes the session that needs it fail
// after the lock time-out, as any database error does (message, rollback,
// next session); once the row is free the session is imported.
TEST_F(ImportTest, RowHeldElsewhereFailsOnlyItsSessionAfterTheLockTimeOut)
{
    HandSession longer;
    longer.entry = 1;
    longer.hour = 10;
    longer.samples = {Rec(1, 0, 0, 1, Flat(5000)), Rec(1, 0, 0, 1, Flat(5000)), Rec(1, 0, 0, 1, Flat(5000)), EndRec()};
    HandSession shorter;
    shorter.entry = 2;
    shorter.hour = 11;
    shorter.race = 1;
    shorter.startRecord = kRingFirstRecord + 3;
    shorter.samples = {Rec(1, 0, 0, 1, Flat(6000), SampleFormat::Plain, 1), EndRec(1)};
    WriteDump(QStringLiteral("dane1_77.bin"), kRingFirstRecord + 40, {longer, shorter});

    // Position 25 is taken, uncommitted, on the other attachment: the
    // first session (positions 1 to 30) needs it, the second (1 to 10) not.
    FbTransaction holder(db.dm().TransBrowse.Database());
    holder.StartWrite(0);
    FbStatement hold(holder, QStringLiteral("insert into POZYCJE (ID_POZYCJI) values (25)"));
    hold.Execute();

    ImportSummary sum = Import();
    EXPECT_EQ(sum.failed, 1);
    EXPECT_EQ(sum.imported, 1);
    ASSERT_EQ(messages.size(), 2);
    // After the wait the engine names the conflict it ended in.
    EXPECT_TRUE(messages[0].contains(QStringLiteral("lock time-out")) ||
                messages[0].contains(QStringLiteral("\"ID_POZYCJI\" = 25")))
        << messages[0].toStdString();
    EXPECT_EQ(HeaderId(10), 0);
    EXPECT_EQ(Positions(HeaderId(11)).size(), 10u);

    holder.Rollback();
    sum = Import();
    EXPECT_EQ(sum.imported, 1);
    EXPECT_EQ(Positions(HeaderId(10)).size(), 30u);
}

// How a session is named in the import's messages: its entry, file and
// start (the end minus the header's duration, in the fixture's locale).
QString SessionName(int entry, const char* file, const char* start)
{
    return QStringLiteral("Entry %1 of %2 (started %3)").arg(entry).arg(QLatin1String(file), QLatin1String(start));
}

// A ring without end record names the session whose samples ran out: its
// entry and its start, not only the file.
TEST_F(ImportTest, ReadPastTheEndNamesTheEntryAndItsStart)
{
    HandSession broken;
    broken.entry = 3;
    broken.hour = 10;
    for (int i = 0; i < 10; ++i)
        broken.samples.push_back(Rec(1, 0, 0, 1, Flat(4000)));
    WriteDump(QStringLiteral("dane2_78.bin"), 165, {broken});

    EXPECT_EQ(Import().failed, 1);
    EXPECT_EQ(messages, (QStringList{SessionName(3, "dane2_78.bin", "6/20/24 9:59:50 AM") +
                                         QStringLiteral(" was not stored: Read beyond end of file (dane2_78.bin)"),
                                     Finished(0, 0, 1)}));
}

// Whether a transaction of another attachment has waited for a row
// another holds (the engine's count of record waits), read on an
// attachment of its own through a fresh monitoring snapshot.
bool SomeTransactionWaitedForARow(FbConnection& own)
{
    FbTransaction look(own);
    look.StartRead();
    FbStatement q(look, QStringLiteral("select coalesce(sum(r.MON$RECORD_WAITS), 0) from MON$TRANSACTIONS t "
                                       "join MON$RECORD_STATS r on r.MON$STAT_ID = t.MON$STAT_ID "
                                       "where t.MON$ATTACHMENT_ID <> current_connection"));
    q.Open();
    const bool waited = q.Fetch() && q.Int64(0) > 0;
    q.Close();
    look.Rollback();
    return waited;
}

// A row another connection holds, whether it then commits while the import
// waits or rolls back after the wait: the session is not stored, the
// message says the database is busy (not a duplicate key), and a retry
// after the other side has ended stores the session.
TEST_F(ImportTest, RowHeldByAnotherConnectionIsReportedAsBusy)
{
    struct Case {
        const char* name;
        bool commits;  // true: commits once the import waits for the row; false: rolls back after the wait
    };
    const Case cases[] = {{"other side commits", true}, {"other side rolls back", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.Exec(QStringLiteral("delete from POZYCJE"));
        db.Exec(QStringLiteral("delete from NAGLOWKI"));
        messages.clear();
        HandSession s;
        s.samples = {Rec(1, 0, 0, 1, Flat(5000)), Rec(1, 0, 0, 1, Flat(5000)), Rec(1, 0, 0, 1, Flat(5000)), EndRec()};
        WriteDump(QStringLiteral("dane1_77.bin"), kRingFirstRecord + 40, {s});

        FbTransaction holder(db.dm().TransBrowse.Database());
        holder.StartWrite(0);
        FbStatement hold(holder, QStringLiteral("insert into POZYCJE (ID_POZYCJI) values (25)"));
        hold.Execute();
        std::thread committer;
        std::atomic<bool> importDone{false};
        bool waitSeen = false;
        QString watchError;
        if (c.commits)
            committer = std::thread([&] {
                try {
                    FbConnection watcher;
                    watcher.Attach(db.Path(), QString::fromLatin1(kDbUser), QString::fromLatin1(kDbPassword));
                    while (!importDone && !(waitSeen = SomeTransactionWaitedForARow(watcher)))
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                } catch (const DatabaseError& e) {
                    watchError = QString::fromStdString(e.what());
                }
                holder.Commit();
            });
        const ImportSummary sum = Import();
        importDone = true;
        if (committer.joinable())
            committer.join();
        holder.Rollback();
        if (c.commits) {
            EXPECT_TRUE(watchError.isEmpty()) << watchError.toStdString();
            EXPECT_TRUE(waitSeen) << "the import ended without waiting for the held row";
        }

        EXPECT_EQ(sum.imported, 0);
        EXPECT_EQ(sum.failed, 1);
        ASSERT_EQ(messages.size(), 2);
        const QString busy = SessionName(1, "dane1_77.bin", "6/20/24 9:59:56 AM") +
                             QStringLiteral(" was not stored: the database is busy: another connection holds rows this "
                                            "session needs. Read the session again once that connection has "
                                            "finished.\n\nDatabase message: ");
        EXPECT_TRUE(messages[0].startsWith(busy)) << messages[0].toStdString();
        EXPECT_EQ(messages[1], Finished(0, 0, 1));
        EXPECT_EQ(HeaderId(10), 0);

        messages.clear();
        EXPECT_EQ(Import().imported, 1);
        EXPECT_EQ(Positions(HeaderId(10)).size(), 30u);
    }
}

// The database file deleted or replaced while the program runs: the
// engine would go on writing into the file that is gone.  The session is
// rolled back, the message says the file is gone, nothing is counted as
// stored, and no further session is offered: the closing counts name it as
// not tried.
TEST_F(ImportTest, DatabaseFileGoneMidRunStoresNothingMore)
{
    struct Case {
        const char* name;
        bool replaced;  // false: deleted
    };
    const Case cases[] = {{"deleted", false}, {"replaced by a copy", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase own;  // the file this case takes away
        messages.clear();
        confirmations = 0;
        WriteDump(QStringLiteral("dane1_77.bin"), kMinDumpRecords + 40, OneRecordSessions(2));
        bool taken = false;
        ImportCallbacks cb;
        cb.confirmHeader = [&](const QString& serial, const SessionHeaderRecord& h, int& d, int& t,
                               FbTransaction& session) {
            ++confirmations;
            d = 1;
            t = 1;
            return InsertHeader(serial, h, d, t, nullptr, &session);
        };
        cb.message = [this](const QString& m) { messages.append(m); };
        cb.progress = [&](int, int) {
            if (taken)
                return;
            taken = true;
            const QString path = own.Path();
            if (c.replaced) {
                ASSERT_TRUE(QFile::copy(path, path + QStringLiteral(".copy")));
                ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".copy")).constData(),
                                   QFile::encodeName(path).constData()),
                          0);
            } else {
                ASSERT_TRUE(QFile::remove(path));
            }
        };
        List();
        EXPECT_TRUE(DM->AttachedFileInPlace());
        const ImportSummary sum = ImportSessions(folder.path(), cb);
        EXPECT_FALSE(DM->AttachedFileInPlace());
        EXPECT_EQ(sum.imported, 0);
        EXPECT_EQ(sum.failed, 1);
        EXPECT_EQ(confirmations, 1);
        EXPECT_EQ(messages,
                  (QStringList{SessionName(1, "dane1_77.bin", "6/20/24 9:59:58 AM") +
                                   QStringLiteral(" was not stored: the database file %1 is gone: it was deleted or "
                                                  "replaced while the program was running, and nothing more can be "
                                                  "stored in it.")
                                       .arg(own.Path()),
                               Finished(0, 0, 1) + QStringLiteral("\nNot tried: 1\n") +
                                   SessionName(2, "dane1_77.bin", "6/20/24 10:59:58 AM")}));
    }
}

}  // namespace
