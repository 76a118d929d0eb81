// The session import into a database whose base tables declare the
// program's columns with other types (BIGINT ids and times, SMALLINT lap
// and sector numbers, FLOAT and NUMERIC temperatures, NUMERIC and DOUBLE
// PRECISION averages): it stores what it stores on the program's own
// schema, to the precision each column holds.  A column declared as text
// where the import writes a number fails the session, naming the column,
// and nothing of the session stays.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "kromsim.h"
#include "support/folderimport.h"
#include "support/othertypes.h"

namespace {

using namespace othertypes;

class OtherTypesImport : public ::testing::Test {
protected:
    QTemporaryDir folder;

    // A GPS-format session and a plain one in one dump file.
    void SetUp() override
    {
        kromsim::DumpOptions dump;
        dump.serial = QStringLiteral("4711");
        kromsim::SessionOptions gps;
        gps.format = SampleFormat::Gps;
        gps.laps = 3;
        gps.sectorsPerLap = 3;
        gps.seed = 17;
        kromsim::SessionOptions plain;
        plain.laps = 2;
        plain.sectorsPerLap = 2;
        plain.seed = 18;
        dump.sessions = {gps, plain};
        QString error;
        ASSERT_FALSE(kromsim::WriteDumpFile(folder.path(), dump, &error).fileName.isEmpty()) << error.toStdString();
    }

    FolderImport Import(TestDatabase& db)
    {
        UseDatabase use(db);
        db.Exec(QStringLiteral("insert into KIEROWCY (ID_KIEROWCY, IMIE, NAZWISKO) values (1, 'Ada', 'Nowak')"));
        db.Exec(QStringLiteral("insert into TORY (ID_TORU, NAZWA) values (1, 'Boruta')"));
        return ImportFolder(folder.path());
    }
};

// Every row of the four tables the import writes, in key order.
const std::pair<const char*, const char*> kStored[] = {
    {"NAGLOWKI", "ID_NAG"},
    {"POZYCJE", "ID_POZYCJI"},
    {"OKRAZENIA_REJ", "ID_NAGLOWKA, NR"},
    {"SEKTORY", "ID_NAGLOWKA, NR_OKRAZENIA, NR_SEKTORA"},
};

TEST_F(OtherTypesImport, StoresWhatTheProgramsOwnSchemaStores)
{
    TestDatabase own;
    OtherTypesDatabase other;
    for (TestDatabase* db : {&own, static_cast<TestDatabase*>(&other)}) {
        const FolderImport imported = Import(*db);
        ASSERT_EQ(imported.summary.imported, 2) << imported.messages.join(u'\n').toStdString();
    }
    for (const auto& [table, key] : kStored) {
        SCOPED_TRACE(table);
        const QString select = QStringLiteral("select * from %1 order by %2").arg(QString::fromLatin1(table), QString::fromLatin1(key));
        Rows expected, actual;
        {
            UseDatabase use(own);
            expected = ReadRows(select);
        }
        {
            UseDatabase use(other);
            actual = ReadRows(select);
        }
        ASSERT_FALSE(expected.cells.empty());
        EXPECT_TRUE(SameRows(expected, actual, TableTolerances(own, other, QString::fromLatin1(table))));
    }
}

TEST_F(OtherTypesImport, ATextColumnWhereANumberGoesFailsTheSessionNamingTheColumn)
{
    const std::pair<const char*, const char*> kTextColumns[] = {
        {"POZYCJE", "TEMP1"},
        {"POZYCJE", "OBROTY"},
        {"OKRAZENIA_REJ", "CZAS_SS"},
        {"SEKTORY", "NR_SEKTORA"},
    };
    for (const auto& [table, column] : kTextColumns) {
        const QString name = QString::fromLatin1(table) + u'.' + QString::fromLatin1(column);
        SCOPED_TRACE(name.toStdString());
        // Wide enough for any number the import writes as text.
        OtherTypesDatabase db({{QString::fromLatin1(table), QString::fromLatin1(column), QStringLiteral("VARCHAR(40)")}});
        const FolderImport imported = Import(db);
        EXPECT_EQ(imported.summary.imported, 0);
        EXPECT_EQ(imported.summary.failed, 2);
        EXPECT_EQ(imported.messages.filter(name).size(), 2) << imported.messages.join(u'\n').toStdString();
        UseDatabase use(db);
        QStringList left;
        for (const auto& [stored, key] : kStored) {
            const size_t rows = ReadRows(QStringLiteral("select * from ") + QString::fromLatin1(stored)).cells.size();
            if (rows > 0)
                left.append(QStringLiteral("%1 rows of %2").arg(rows).arg(QString::fromLatin1(stored)));
        }
        EXPECT_TRUE(left.isEmpty()) << left.join(QStringLiteral(", ")).toStdString();
    }
}

}  // namespace
