// The database file removed under the running program: the engine goes on
// writing into the file that is gone and reports every write as stored,
// all of it lost when the program ends.  Every writer commits through the
// data module's one check, so each is rolled back and says the file is
// gone.  (The session import's own case is in test_sessionimport.)
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include "intake/headerstore.h"
#include "profiles/catalogue.h"
#include "profiles/driverstore.h"
#include "profiles/trackfile.h"
#include "profiles/trackstore.h"
#include "profiles/vehiclestore.h"
#include "support/testdb.h"

namespace {

SessionHeaderRecord Header()
{
    SessionHeaderRecord h;
    h.SetByte(1, 10);  // ends 2024-06-20 10:00:00
    h.SetByte(4, 20);
    h.SetByte(5, 6);
    h.SetWord(6, 2024);
    return h;
}

TEST(LostDatabaseFile, EveryWriteIsRolledBackAndSaysTheFileIsGone)
{
    struct Case {
        const char* name;
        // Runs the write; false with the text the user is shown.
        std::function<bool(const QString& transferFolder, QString& error)> write;
    };
    const Case cases[] = {
        {"driver saved",
         [](const QString&, QString& error) {
             DriverData driver;
             driver.surname = QStringLiteral("Nowak");
             driver.serials[0] = QStringLiteral("77");
             return SaveDriver(-1, driver, std::nullopt, &error) > 0;
         }},
        {"track saved",
         [](const QString&, QString& error) {
             TrackData track;
             track.name = QStringLiteral("Radom");
             return SaveTrack(100001, track, std::nullopt, &error) > 0;
         }},
        {"vehicle profile saved",
         [](const QString&, QString& error) {
             VehicleProfile profile;
             profile.name = QStringLiteral("Rain");
             return SaveVehicle(-1, profile, &error) > 0;
         }},
        {"header row of the header form",
         [](const QString&, QString& error) { return InsertHeader(QStringLiteral("77"), Header(), 1, 100001, &error) > 0; }},
        {"soft delete",
         [](const QString&, QString& error) {
             catalogue::DeleteCallbacks callbacks;
             callbacks.confirm = [](const QString&) { return true; };
             callbacks.showMessage = [&error](const QString& text) { error = text; };
             return catalogue::DeleteRow(CatalogueKind::Drivers, 1, callbacks) == catalogue::DeleteResult::Deleted;
         }},
        {"track import",
         [](const QString& folder, QString& error) {
             return ImportTrackFile(folder, TrackFileName(100001), &error);
         }},
        {"statement in a transaction of its own",
         [](const QString&, QString& error) {
             TIBQuery q(DM->TransEdit);
             q.SetSQL(QStringLiteral("update KIEROWCY set PSEUDONIM = 'K' where ID_KIEROWCY = 1"));
             try {
                 q.ExecSQL();
                 return true;
             } catch (const DatabaseFileGone& e) {
                 error = QString::fromUtf8(e.what());
                 return false;
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase db;
        db.Exec(QStringLiteral("insert into KIEROWCY (ID_KIEROWCY, NAZWISKO, USUNIETY) values (1, 'Kowalski', 0)"));
        db.Exec(QStringLiteral("insert into KROM_KIEROWCY (ID_KIEROWCY, NR_SER_KROM) values (1, '77')"));
        db.Exec(QStringLiteral("insert into TORY (ID_TORU, NAZWA, USUNIETY) values (100001, 'Boruta', 0)"));
        QTemporaryDir transfer;
        ASSERT_EQ(ExportTracks(transfer.path()), 1);
        ASSERT_TRUE(QFile::remove(db.Path()));

        QString error;
        EXPECT_FALSE(c.write(transfer.path(), error));
        const QString gone = QStringLiteral("the database file %1 is gone").arg(QDir::toNativeSeparators(db.Path()));
        EXPECT_TRUE(error.contains(gone)) << error.toStdString();
        EXPECT_FALSE(DM->TransEdit.Active());
    }
}

}  // namespace
