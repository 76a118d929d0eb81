// The data layer on a database whose base tables declare the program's
// columns with other types than its own schema: the schema upgrade keeps
// those types and adds only what is missing, new ids follow BIGINT keys,
// and the readers give a whole number read from a FLOAT, DOUBLE PRECISION
// or scaled column as the nearest one, halves to the even one.
#include <gtest/gtest.h>

#include "shell/data/fbbulk.h"
#include "shell/data/ibquery.h"
#include "shell/data/schemaupgrade.h"
#include "shell/data/ubazy.h"
#include "support/othertypes.h"

namespace {

using namespace othertypes;

QString DeclaredType(const char* table, const char* column)
{
    const std::map<QString, Declared> columns = DeclaredColumns(QString::fromLatin1(table));
    const auto found = columns.find(QString::fromLatin1(column));
    return found == columns.end() ? QStringLiteral("(none)") : found->second.Sql();
}

TEST(OtherTypesSchema, UpgradeKeepsTheDeclaredTypesAndAddsWhatIsMissing)
{
    OtherTypesDatabase db;
    struct Case {
        const char* table;
        const char* column;
        const char* type;
    };
    const Case cases[] = {
        // As the base tables declare them, the averages included.
        {"NAGLOWKI", "ID_NAG", "BIGINT"},
        {"POZYCJE", "TEMP1", "FLOAT"},
        {"POZYCJE", "TEMP2", "NUMERIC(15,4)"},
        {"POZYCJE", "GYRO2", "DECIMAL(12,3)"},
        {"POZYCJE", "OKRAZENIE", "SMALLINT"},
        {"OKRAZENIA_REJ", "AVG_OBROTY", "NUMERIC(9,2)"},
        {"OKRAZENIA_REJ", "AVG_ACC_OBROTY", "DOUBLE PRECISION"},
        {"SEKTORY", "AVG_ACC_OBROTY", "NUMERIC(9,2)"},
        // Added by the upgrade.
        {"POZYCJE", "PREDKOSC_GPS", "INTEGER"},
        {"NAGLOWKI", "BYL_GPS", "INTEGER"},
        {"NAGLOWKI", "TOR_BRUDNY", "INTEGER"},
        {"TORY", "USUNIETY", "INTEGER"},
        {"POJAZDY", "NAZWA", "VARCHAR(100)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeclaredType(c.table, c.column), QString::fromLatin1(c.type)) << c.table << '.' << c.column;
    EXPECT_EQ(db.Scalar(QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'POZYCJE_IDX1'")).toInt(), 1);

    // A second start changes nothing.
    const char* const tables[] = {"NAGLOWKI", "POZYCJE", "OKRAZENIA_REJ", "SEKTORY", "KIEROWCY", "KROM_KIEROWCY", "TORY", "POJAZDY"};
    auto types = [&] {
        std::map<QString, std::map<QString, QString>> all;
        for (const char* t : tables)
            for (const auto& [name, declared] : DeclaredColumns(QString::fromLatin1(t)))
                all[QString::fromLatin1(t)][name] = declared.Sql();
        return all;
    };
    const auto before = types();
    UpgradeSchema(db.dm());
    EXPECT_EQ(types(), before);

    // A column redeclared for a case.
    OtherTypesDatabase text({{QStringLiteral("POZYCJE"), QStringLiteral("TEMP1"), QStringLiteral("VARCHAR(40)")}});
    EXPECT_EQ(DeclaredType("POZYCJE", "TEMP1"), QStringLiteral("VARCHAR(40)"));
    EXPECT_EQ(DeclaredType("POZYCJE", "TEMP2"), QStringLiteral("NUMERIC(15,4)"));
}

TEST(OtherTypesSchema, NewIdsFollowBigintKeys)
{
    OtherTypesDatabase db;
    EXPECT_EQ(db.dm().NextPositionId(), 1);
    db.Exec(QStringLiteral("insert into POZYCJE (ID_POZYCJI, ID_NAGLOWKA, DATA_SS) values (2000000000, 41, 0)"));
    db.Exec(QStringLiteral("insert into NAGLOWKI (ID_NAG) values (41)"));
    EXPECT_EQ(db.dm().NextPositionId(), 2000000001);
    EXPECT_EQ(db.dm().NextId(QStringLiteral("select max(id_nag) as maks from naglowki ")), 42);
}

// Values of the fixture's fractional columns (a vehicle profile) read as
// whole numbers by the query object and by the client-API statement.
TEST(OtherTypesSchema, WholeNumbersFromFractionalColumnsAreTheNearestHalvesToEven)
{
    OtherTypesDatabase db;
    struct Case {
        const char* column;
        const char* stored;
        int whole;
    };
    const Case cases[] = {
        {"RAMA_CIS_PL", "12.7", 13},            // NUMERIC(9,2)
        {"RAMA_CIS_PP", "12.5", 12},
        {"RAMA_WYS_ZAW_PRZOD", "-12.5", -12},   // DECIMAL(9,2)
        {"RAMA_WYS_ZAW_TYL", "13.5", 14},
        {"RAMA_POCHYLENIE_PRAWO_LEWO", "-0.5", 0},  // DECIMAL(4,1)
        {"RAMA_SZTYW_MOC_OSI", "2.499", 2},      // NUMERIC(18,3)
        {"RAMA_CIS_TL", "12.7", 13},             // FLOAT
        {"RAMA_CIS_TP", "-2.5", -2},
        {"RAMA_SREDNICA_KOLA_TYL", "3.5", 4},    // DOUBLE PRECISION
        {"RAMA_ROZSTAW_KOL_TYL", "123", 123},    // BIGINT
        {"RAMA_STAB_PRZOD", "-7", -7},           // SMALLINT
        {"RAMA_SZTYWNOSC_RAMY", "NULL", 0},
        {"RAMA_ZBIEZNOSC", "NULL", 0},
    };
    QStringList columns, values;
    for (const Case& c : cases) {
        columns.append(QString::fromLatin1(c.column));
        values.append(QString::fromLatin1(c.stored));
    }
    db.Exec(QStringLiteral("insert into POJAZDY (ID_POJAZDU, %1) values (1, %2)").arg(columns.join(u','), values.join(u',')));

    const QString select = QStringLiteral("select * from POJAZDY where ID_POJAZDU = 1");
    TIBQuery q(db.dm().TransBrowse);
    q.SetSQL(select);
    q.Open();
    FbTransaction tr(db.dm().TransBrowse.Database());
    tr.StartRead();
    FbStatement st(tr, select);
    st.Open();
    ASSERT_TRUE(st.Fetch());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(q.FieldByName(QString::fromLatin1(c.column)).AsInteger(), c.whole);
        EXPECT_EQ(st.Int(st.ColumnIndex(QString::fromLatin1(c.column))), c.whole);
    }
    tr.Commit();
}

}  // namespace
