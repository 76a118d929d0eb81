// The schema upgrade on a new base-schema file and on an up-to-date one.
#include <gtest/gtest.h>

#include <QStringList>

#include "shell/data/fbbulk.h"
#include "shell/data/schemaupgrade.h"
#include "shell/data/ubazy.h"
#include "support/testdb.h"

namespace {

// "TABLE.COLUMN" for every column of the program's tables, and the indexes.
QStringList Columns(TestDatabase& db)
{
    TIBQuery q(db.dm().TransBrowse);
    q.SetSQL(QStringLiteral("select trim(RDB$RELATION_NAME) || '.' || trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS "
                            "where RDB$SYSTEM_FLAG = 0 order by 1"));
    q.Open();
    QStringList r;
    for (; !q.Eof(); q.Next())
        r << q.FieldValue(0).toString();
    return r;
}

bool HasIndexOnPositions(TestDatabase& db)
{
    return db.Scalar(QStringLiteral("select count(*) from RDB$INDEX_SEGMENTS s join RDB$INDICES i on i.RDB$INDEX_NAME = s.RDB$INDEX_NAME "
                                    "where i.RDB$INDEX_NAME = 'POZYCJE_IDX1' and i.RDB$RELATION_NAME = 'POZYCJE'"))
               .toInt() == 2;
}

const QStringList kAdded = {
    "NAGLOWKI.TEMPERATURA", "NAGLOWKI.WILGOTNOSC", "NAGLOWKI.TOR_MOKRY", "NAGLOWKI.CISNIENIE",
    "NAGLOWKI.TOR_SUCHY", "NAGLOWKI.TOR_CZYSTY", "NAGLOWKI.TOR_BRUDNY", "NAGLOWKI.BYL_GPS",
    "POZYCJE.PREDKOSC_GPS", "POJAZDY.NAZWA", "KIEROWCY.USUNIETY", "POJAZDY.USUNIETY", "TORY.USUNIETY",
    "OKRAZENIA_REJ.AVG_OBROTY", "SEKTORY.AVG_OBROTY", "OKRAZENIA_REJ.AVG_ACC_OBROTY",
    "SEKTORY.AVG_ACC_OBROTY", "OKRAZENIA_REJ.AVG_DEC_OBROTY", "SEKTORY.AVG_DEC_OBROTY"};

}  // namespace

TEST(SchemaUpgrade, AddsEveryColumnAndTheIndexAndRevivesExistingRows)
{
    TestDatabase db(/*upgraded=*/false);
    const QStringList before = Columns(db);
    for (const QString& c : kAdded)
        EXPECT_FALSE(before.contains(c)) << c.toStdString() << " is in the base schema";
    EXPECT_FALSE(HasIndexOnPositions(db));

    // Rows that exist before the soft-delete column arrives stay visible.
    db.Exec(QStringLiteral("insert into KIEROWCY (ID_KIEROWCY, NAZWISKO) values (1, 'Kowalski')"));
    db.Exec(QStringLiteral("insert into TORY (ID_TORU, NAZWA) values (100000, 'Bydgoszcz')"));
    db.Exec(QStringLiteral("insert into POJAZDY (ID_POJAZDU) values (1)"));

    UpgradeSchema(db.dm());

    const QStringList after = Columns(db);
    for (const QString& c : kAdded)
        EXPECT_TRUE(after.contains(c)) << c.toStdString() << " missing after the upgrade";
    EXPECT_EQ(after.size(), before.size() + kAdded.size());
    EXPECT_TRUE(HasIndexOnPositions(db));
    for (const char* table : {"KIEROWCY", "TORY", "POJAZDY"})
        EXPECT_EQ(db.Scalar(QStringLiteral("select count(*) from %1 where USUNIETY = 0").arg(table)).toInt(), 1)
            << table;
    EXPECT_FALSE(db.dm().TransEdit.Active());
}

TEST(SchemaUpgrade, ASecondRunChangesNothing)
{
    TestDatabase db;  // upgraded once already
    db.Exec(QStringLiteral("insert into TORY (ID_TORU, NAZWA, USUNIETY) values (100001, 'Deleted', 1)"));
    const QStringList before = Columns(db);
    UpgradeSchema(db.dm());
    EXPECT_EQ(Columns(db), before);
    EXPECT_TRUE(HasIndexOnPositions(db));
    // A softly deleted track stays deleted: the revival runs only with the new column.
    EXPECT_EQ(db.Scalar(QStringLiteral("select USUNIETY from TORY where ID_TORU = 100001")).toInt(), 1);
}

// The largest session id plus one is answered from a descending index,
// not by reading the whole table.
TEST(SchemaUpgrade, LargestSessionIdIsReadFromADescendingIndex)
{
    TestDatabase db(/*upgraded=*/false);
    auto plan = [&] {
        FbTransaction tr(db.dm().TransBrowse.Database());
        tr.StartRead();
        return FbStatement(tr, QStringLiteral("select max(id_nag) as maks from naglowki ")).Plan();
    };
    EXPECT_TRUE(plan().contains(QStringLiteral("NATURAL"))) << plan().toStdString();
    for (int run = 1; run <= 2; ++run) {  // the second run finds the index and changes nothing
        UpgradeSchema(db.dm());
        EXPECT_EQ(plan(), QStringLiteral("PLAN (NAGLOWKI ORDER NAGLOWKI_ID_DESC)")) << run;
    }
}

// The sample ids keep exactly one index that leads with ID_POZYCJI, an
// ascending one (the primary key's where there is one), which finds the
// largest id: a descending one, as earlier versions added, goes, because
// every new sample lands at its front.
TEST(SchemaUpgrade, SampleIdsKeepOneAscendingIndex)
{
    const struct {
        const char* name;
        const char* table;  // nullptr: the program's own
        QStringList after;  // "NAME type" of the indexes that lead with ID_POZYCJI
    } cases[] = {
        {"the program's table", nullptr, {QStringLiteral("RDB$PRIMARY ascending")}},
        {"a table without a primary key", "create table POZYCJE (ID_POZYCJI integer, ID_NAGLOWKA integer, DATA_SS integer)",
         {QStringLiteral("POZYCJE_ID_ASC ascending")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase db(/*upgraded=*/false);
        if (c.table) {
            db.Exec(QStringLiteral("drop table POZYCJE"));
            db.Exec(QString::fromLatin1(c.table));
        }
        db.Exec(QStringLiteral("create descending index POZYCJE_ID_DESC on POZYCJE (ID_POZYCJI)"));
        db.Exec(QStringLiteral("insert into POZYCJE (ID_POZYCJI, ID_NAGLOWKA, DATA_SS) values (7, 1, 0)"));
        for (int run = 1; run <= 2; ++run) {  // the second run changes nothing
            UpgradeSchema(db.dm());
            TIBQuery q(db.dm().TransBrowse);
            q.SetSQL(QStringLiteral(
                "select trim(i.RDB$INDEX_NAME), coalesce(i.RDB$INDEX_TYPE, 0) from RDB$INDICES i join RDB$INDEX_SEGMENTS s "
                "on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME where i.RDB$RELATION_NAME = 'POZYCJE' and "
                "s.RDB$FIELD_NAME = 'ID_POZYCJI' and s.RDB$FIELD_POSITION = 0"));
            QStringList indexes;
            for (q.Open(); !q.Eof(); q.Next()) {
                QString name = q.FieldValue(0).toString();
                if (name.startsWith(QStringLiteral("RDB$PRIMARY")))
                    name = QStringLiteral("RDB$PRIMARY");  // numbered by the engine
                indexes << name + (q.FieldValue(1).toInt() == 1 ? QStringLiteral(" descending") : QStringLiteral(" ascending"));
            }
            EXPECT_EQ(indexes, c.after) << run;
            EXPECT_EQ(db.dm().NextPositionId(), 8) << run;
        }
    }
}

// The reads of a session's laps and sectors find their rows through an
// index instead of reading the whole table.
TEST(SchemaUpgrade, LapsAndSectorsOfASessionAreReadThroughIndexes)
{
    const struct {
        const char* statement;
        const char* index;
    } cases[] = {
        {"select * from OKRAZENIA_REJ where ID_NAGLOWKA = :NAG order by nr", "OKRAZENIA_REJ_IDX1"},
        {"select * from SEKTORY where ID_NAGLOWKA = :NAG and NR_OKRAZENIA = :NR_OKRAZENIA", "SEKTORY_IDX1"},
        {"select max(NR_SEKTORA) as sektor from SEKTORY where ID_NAGLOWKA = :NAG", "SEKTORY_IDX1"},
        {"select * from POZYCJE where ID_NAGLOWKA = :NAG order by data_ss", "POZYCJE_IDX1"},
    };
    TestDatabase db(/*upgraded=*/false);
    for (int run = 0; run <= 2; ++run) {  // before the upgrade, after it, and after a second one
        if (run > 0)
            UpgradeSchema(db.dm());
        FbTransaction tr(db.dm().TransBrowse.Database());
        tr.StartRead();
        for (const auto& c : cases) {
            const QString plan = FbStatement(tr, QString::fromLatin1(c.statement)).Plan();
            EXPECT_EQ(plan.contains(QLatin1String(c.index)), run > 0) << run << " " << plan.toStdString();
            EXPECT_EQ(plan.contains(QLatin1String("NATURAL")), run == 0) << run << " " << plan.toStdString();
        }
    }
}
