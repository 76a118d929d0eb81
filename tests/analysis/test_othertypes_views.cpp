// The analysis windows over a database whose base tables declare the
// program's columns with other types (BIGINT ids and times, SMALLINT lap
// and sector numbers, FLOAT and NUMERIC temperatures, NUMERIC and DOUBLE
// PRECISION averages): the same simulated sessions imported there and into
// the program's own schema show the same values in every window, to the
// precision the column holds.  A column declared as text where a number is
// read fails each load that reads it, with a message naming the column.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <tuple>

#include "analysis/analysissession.h"
#include "analysis/gpsmap.h"
#include "analysis/sessioncharts.h"
#include "analysis/sessionchoice.h"
#include "analysis/ulistaokrazen.h"
#include "analysis/upanelsesji.h"
#include "analysis/utemplate.h"
#include "analysis/uwykres.h"
#include "analysis/uwykresGPS.h"
#include "analysis/uwykreslaptolap.h"
#include "kromsim.h"
#include "platform/chart/chart.h"
#include "platform/dialogs.h"
#include "shell/common/stale.h"
#include "shell/projectrecord.h"
#include "sim_sessions.h"
#include "support/folderimport.h"
#include "support/othertypes.h"

namespace {

using namespace othertypes;

const TDateTime kFrom = TDateTime(DayNumber(QDate(2000, 1, 1)));
const TDateTime kTo = TDateTime(DayNumber(QDate(2100, 1, 1)));

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void Choose(const std::vector<int>& ids)
{
    MemTable& chosen = DM->memWybraneSesje;
    chosen.Close();
    chosen.Open();
    for (int id : ids)
        chosen.SetIntAt(chosen.AppendRow(), chosen.FieldIndex(QStringLiteral("id_nag")), id);
}

void AddDriverAndTrack(TestDatabase& db)
{
    db.Exec(QStringLiteral("insert into KIEROWCY (ID_KIEROWCY, IMIE, NAZWISKO) values (1, 'Ada', 'Nowak')"));
    db.Exec(QStringLiteral("insert into TORY (ID_TORU, NAZWA) values (1, 'Boruta')"));
}

// The Sessions chart or the lap comparison shown over the sessions.
template <class Window>
void LoadChartWindow(Window& window, const std::vector<int>& ids)
{
    Choose(ids);
    window.resize(1200, 700);
    window.show();
    window.LoadChart();
    Settle();
}

// A chart's lines, a row per point.
Rows SeriesRows(const Chart& chart)
{
    Rows rows;
    rows.columns = {QStringLiteral("tag"), QStringLiteral("visible"), QStringLiteral("x"), QStringLiteral("y")};
    for (int s = 0; s < chart.SeriesCount(); ++s) {
        const ChartSeries* series = chart.Series(s);
        for (int i = 0; i < series->Count(); ++i)
            rows.cells.push_back({series->Tag(), series->Visible(), series->XValue(i), series->YValue(i)});
    }
    return rows;
}

// Rows without some columns.
Rows Without(Rows rows, const QStringList& names)
{
    for (const QString& name : names) {
        const int c = int(rows.columns.indexOf(name));
        if (c < 0)
            continue;
        rows.columns.removeAt(c);
        for (std::vector<QVariant>& row : rows.cells)
            row.erase(row.begin() + c);
    }
    return rows;
}

// What a window shows over one database: tables compared with the same
// window over the other database, and pairs of tables (the rule, what is
// shown) held against each other within it.
struct Shown {
    std::map<QString, Rows> tables;
    std::vector<std::tuple<QString, Rows, Rows>> rules;
};

// The lap rows of the panel's tree give the lap averages each as the
// nearest whole number (halves to the even one) of the stored value, and
// nothing for NULL.
void AddLapAverageRule(Shown& shown, const MemTable& memdane)
{
    static const char* const kShown[] = {"srednie_obroty", "avg_acc", "avg_dec"};
    static const char* const kStored[] = {"AVG_OBROTY", "AVG_ACC_OBROTY", "AVG_DEC_OBROTY"};
    Rows rule, seen;
    for (const char* f : kShown) {
        rule.columns.append(QString::fromLatin1(f));
        seen.columns.append(QString::fromLatin1(f));
    }
    const int type = memdane.FieldIndex(QStringLiteral("typ_rekordu"));
    for (int r = 0; r < memdane.RecordCount(); ++r) {
        if (memdane.StringAt(r, type) != QLatin1String("2"))
            continue;
        const Rows stored = ReadRows(QStringLiteral("select AVG_OBROTY, AVG_ACC_OBROTY, AVG_DEC_OBROTY from OKRAZENIA_REJ "
                                                    "where ID_NAGLOWKA = %1 and NR = %2")
                                         .arg(memdane.IntAt(r, memdane.FieldIndex(QStringLiteral("id_naglowka"))))
                                         .arg(memdane.IntAt(r, memdane.FieldIndex(QStringLiteral("id_okrazenia")))));
        ASSERT_EQ(stored.cells.size(), 1u);
        std::vector<QVariant>& want = rule.cells.emplace_back();
        std::vector<QVariant>& got = seen.cells.emplace_back();
        for (size_t i = 0; i < std::size(kShown); ++i) {
            const QVariant& value = stored.cells[0][size_t(stored.columns.indexOf(QString::fromLatin1(kStored[i])))];
            want.push_back(value.isValid() ? QVariant(RoundHalfEven(value.toDouble())) : QVariant());
            got.push_back(memdane.ValueAt(r, memdane.FieldIndex(QString::fromLatin1(kShown[i]))));
        }
    }
    shown.rules.emplace_back(QStringLiteral("lap averages of the tree"), rule, seen);
}

void TakeTree(Shown& shown, const SessionTree& tree)
{
    // The averages are held to the stored values instead: the two schemas
    // keep them to different precisions.
    shown.tables[QStringLiteral("memdane")] =
        Without(RowsOf(tree.memdane), {QStringLiteral("srednie_obroty"), QStringLiteral("avg_acc"), QStringLiteral("avg_dec")});
    shown.tables[QStringLiteral("memokrazenia")] = RowsOf(tree.memokrazenia);
    shown.tables[QStringLiteral("memSektory")] = RowsOf(tree.memSektory);
    AddLapAverageRule(shown, tree.memdane);
}

// The views, each as it loads the two imported sessions.
struct View {
    const char* name;
    std::function<void(Shown&, const std::vector<int>& ids)> take;
};

const View kViews[] = {
    {"Panel",
     [](Shown& shown, const std::vector<int>& ids) {
         AnalysisSession session;
         TFPanelSesji panel(session);
         Choose(ids);
         ASSERT_TRUE(panel.LoadSessions());
         shown.tables[QStringLiteral("memGPS")] = RowsOf(DM->memGPS);
         shown.tables[QStringLiteral("memMinMax")] = RowsOf(DM->memMinMax);
         TakeTree(shown, session.tree);
     }},
    {"Template",
     [](Shown& shown, const std::vector<int>&) {
         TfTemplate window;
         BuildTemplateRangeQuery(window.qnag, kFrom, kTo);
         window.FillSessions();
         shown.tables[QStringLiteral("Template")] = RowsOf(window.memdane);
     }},
    {"LapChooser",
     [](Shown& shown, const std::vector<int>&) {
         TfListaOkrazen window;
         BuildLapChooserQuery(window.qnag, 0, 0, kFrom, kTo);
         window.FillSessions();
         shown.tables[QStringLiteral("lap chooser")] = RowsOf(window.memdane);
     }},
    {"SessionsChart",
     [](Shown& shown, const std::vector<int>& ids) {
         AnalysisSession session;
         TFWykres window(session);
         LoadChartWindow(window, ids);
         shown.tables[QStringLiteral("memGPS")] = RowsOf(DM->memGPS);
         shown.tables[QStringLiteral("memdane")] = RowsOf(window.Tree.memdane);
         shown.tables[QStringLiteral("memokrazenia")] = RowsOf(window.Tree.memokrazenia);
         shown.tables[QStringLiteral("memSektory")] = RowsOf(window.Tree.memSektory);
         shown.tables[QStringLiteral("series")] = SeriesRows(*window.Chart1);
     }},
    {"LapComparison",
     [](Shown& shown, const std::vector<int>& ids) {
         AnalysisSession session;
         Tfwykreslaptolap window(session);
         LoadChartWindow(window, ids);
         shown.tables[QStringLiteral("memGPS")] = RowsOf(DM->memGPS);
         shown.tables[QStringLiteral("memdane")] = RowsOf(window.Tree.memdane);
         shown.tables[QStringLiteral("series")] = SeriesRows(*window.Chart1);
     }},
    {"GpsTrace",
     [](Shown& shown, const std::vector<int>& ids) {
         for (int id : ids)
             for (int lap : {0, 1, 2}) {
                 TfwykresGPS window;
                 window.idNag = id;
                 window.lap = lap;
                 ASSERT_TRUE(window.LoadTrace()) << id << " lap " << lap;
                 const QString name = QStringLiteral("session %1 lap %2").arg(id).arg(lap);
                 shown.tables[name] = RowsOf(window.memdane);
                 const std::pair<const char*, const QLabel*> labels[] = {
                     {"upper extent", window.UpperExtent}, {"lower extent", window.LowerExtent},
                     {"rpm", window.RpmValue},             {"lap time", window.LapTimeValue},
                     {"temp 1", window.Temp1Value},        {"temp 2", window.Temp2Value},
                     {"g x", window.GForceXValue},         {"g y", window.GForceYValue}};
                 Rows texts;
                 texts.cells.resize(1);
                 for (const auto& [caption, label] : labels) {
                     texts.columns.append(QString::fromLatin1(caption));
                     texts.cells[0].push_back(label->text());
                 }
                 shown.tables[name + QStringLiteral(" texts")] = texts;
             }
     }},
};

// Changes to the stored rows made in both databases after the import: in
// the other database a value its column holds and the program's integer
// columns cannot (each shown as the nearest whole number, halves to the
// even one), in the program's own the value it is to show; and NULLs in
// both, which show as 0 or nothing.  Rows by a sample of the first
// session's first lap with a fix (0, 1, ...), a lap or a session.
struct Edit {
    const char* table;
    const char* column;
    const char* row;
    const char* other;
    const char* own;
};
const Edit kEdits[] = {
    {"POZYCJE", "GYRO1", "sample 1", "12.7", "13"},      // FLOAT
    {"POZYCJE", "GYRO2", "sample 2", "12.5", "12"},      // DECIMAL(12,3)
    {"POZYCJE", "GYRO2", "sample 3", "-13.5", "-14"},
    {"POZYCJE", "ACCX", "sample 4", "-4096.7", "-4097"},  // NUMERIC(9,2)
    {"POZYCJE", "ACCY", "sample 5", "2047.5", "2048"},    // DOUBLE PRECISION
    {"POZYCJE", "TEMP1", "sample 6", "NULL", "NULL"},
    {"POZYCJE", "TEMP2", "sample 6", "21.1234", "21.1234"},
    {"POZYCJE", "OBROTY", "sample 7", "NULL", "NULL"},
    {"OKRAZENIA_REJ", "AVG_OBROTY", "lap 1", "12.7", "13"},
    {"OKRAZENIA_REJ", "AVG_ACC_OBROTY", "lap 2", "NULL", "NULL"},
    {"OKRAZENIA_REJ", "AVG_DEC_OBROTY", "lap 2", "12.5", "12.5"},
    {"NAGLOWKI", "START_PIERWSZ_OKR", "session 2", "NULL", "NULL"},
    {"NAGLOWKI", "ILOSC_OKRAZEN", "session 2", "NULL", "NULL"},
};

void PrintTo(const View& view, std::ostream* os) { *os << view.name; }

class OtherTypesViews : public ::testing::TestWithParam<View> {
protected:
    TestDatabase own;
    OtherTypesDatabase other;
    std::vector<int> ids;

    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Project() = ProjectRecord();
        QTemporaryDir folder;
        kromsim::DumpOptions dump;
        dump.serial = QStringLiteral("4711");
        dump.sessions = {simsessions::Session(3, 3, 29), simsessions::Session(2, 2, 30, SampleFormat::Plain)};
        QString error;
        ASSERT_FALSE(kromsim::WriteDumpFile(folder.path(), dump, &error).fileName.isEmpty()) << error.toStdString();
        for (TestDatabase* db : {&own, static_cast<TestDatabase*>(&other)}) {
            UseDatabase use(*db);
            AddDriverAndTrack(*db);
            const FolderImport imported = ImportFolder(folder.path());
            ASSERT_EQ(imported.summary.imported, 2) << imported.messages.join(u'\n').toStdString();
            if (db != &own) {
                ASSERT_EQ(imported.ids, ids);  // the sessions are found by the same ids in both
            }
            ids = imported.ids;
            for (const Edit& e : kEdits)
                db->Exec(QStringLiteral("update %1 set %2 = %3 where %4")
                             .arg(QString::fromLatin1(e.table), QString::fromLatin1(e.column),
                                  QString::fromLatin1(db == &own ? e.own : e.other), Where(e)));
        }
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    QString Where(const Edit& e) const
    {
        const QString row = QString::fromLatin1(e.row);
        const int n = row.section(u' ', 1).toInt();
        if (row.startsWith(QLatin1String("sample"))) {
            const Rows fixes = ReadRows(QStringLiteral("select ID_POZYCJI from POZYCJE where ID_NAGLOWKA = %1 and "
                                                       "OKRAZENIE = 1 and GPSX <> 0 and GPSY <> 0 order by DATA_SS")
                                            .arg(ids[0]));
            return QStringLiteral("ID_POZYCJI = %1").arg(fixes.cells.at(size_t(n)).at(0).toLongLong());
        }
        if (row.startsWith(QLatin1String("lap")))
            return QStringLiteral("ID_NAGLOWKA = %1 and NR = %2").arg(ids[0]).arg(n);
        return QStringLiteral("ID_NAG = %1").arg(ids[size_t(n - 1)]);
    }

    // The view over one database; what it told the user is a failure.
    Shown Take(TestDatabase& db, const char* which)
    {
        SCOPED_TRACE(which);
        UseDatabase use(db);
        platform::testing::ClearMessages();
        Shown shown;
        try {
            GetParam().take(shown, ids);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the load failed: " << e.what();
        }
        EXPECT_TRUE(platform::testing::Messages().isEmpty()) << platform::testing::Messages().join(u'\n').toStdString();
        for (const auto& [name, rule, seen] : shown.rules)
            EXPECT_TRUE(SameRows(rule, seen)) << name.toStdString();
        return shown;
    }
};

TEST_P(OtherTypesViews, ShowTheValuesOfTheProgramsOwnSchema)
{
    const Shown expected = Take(own, "program's own schema");
    const Shown actual = Take(other, "other types");
    ASSERT_FALSE(expected.tables.empty());
    // The temperatures come to the precision their columns hold; every
    // other value shown comes from whole numbers and texts, exactly.
    const Tolerances tolerances = {
        {QStringLiteral("temp1"), ColumnTolerance(own, other, QStringLiteral("POZYCJE"), QStringLiteral("TEMP1"))},
        {QStringLiteral("temp2"), ColumnTolerance(own, other, QStringLiteral("POZYCJE"), QStringLiteral("TEMP2"))},
    };
    for (const auto& [name, rows] : expected.tables) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(rows.cells.empty());
        const auto shown = actual.tables.find(name);
        ASSERT_NE(shown, actual.tables.end());
        EXPECT_TRUE(SameRows(rows, shown->second, tolerances));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, OtherTypesViews, ::testing::ValuesIn(kViews),
                         [](const ::testing::TestParamInfo<View>& info) { return std::string(info.param.name); });

// ------------------------------------------------------- a text column

// One hand-made session (two laps of two sectors, every sample with a fix)
// in a database where one numeric column is declared as text, one of its
// values a word.  Every load that reads the column fails, and its message
// names the column as TABLE.COLUMN.
struct TextColumn {
    const char* table;
    const char* column;
    const char* word;  // the statement that puts a word in
    std::vector<const char*> loads;
};
const TextColumn kTextColumns[] = {
    {"POZYCJE", "TEMP1", "update POZYCJE set TEMP1 = 'warm' where DATA_SS = 2500",
     {"Panel", "SessionsChart", "LapComparison", "GpsTrace"}},
    {"POZYCJE", "OBROTY", "update POZYCJE set OBROTY = 'fast' where DATA_SS = 4000",
     {"Panel", "SessionsChart", "LapComparison", "GpsTrace"}},
    {"OKRAZENIA_REJ", "CZAS_SS", "update OKRAZENIA_REJ set CZAS_SS = 'slow' where NR = 2",
     {"Panel", "Template", "LapChooser", "SessionsChart", "LapComparison"}},
    {"SEKTORY", "NR_SEKTORA", "update SEKTORY set NR_SEKTORA = 'first' where NR_OKRAZENIA = 1 and NR_SEKTORA = '1'",
     {"Panel", "Template", "LapChooser", "SessionsChart", "LapComparison"}},
};

// What a load told the user when it failed: the message of a window that
// shows one, else the error that reached the caller; empty when it did not
// fail.
const std::map<std::string, std::function<QString()>>& Loads()
{
    static const auto messages = [] { return platform::testing::Messages().join(u'\n'); };
    static const auto error = [](const std::function<void()>& load) {
        try {
            load();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    static const std::map<std::string, std::function<QString()>> loads = {
        {"Panel",
         [] {
             AnalysisSession session;
             TFPanelSesji panel(session);
             panel.LoadSessions();
             return messages();
         }},
        {"SessionsChart",
         [] {
             AnalysisSession session;
             TFWykres window(session);
             window.LoadChart();
             return messages();
         }},
        {"LapComparison",
         [] {
             AnalysisSession session;
             Tfwykreslaptolap window(session);
             window.LoadChart();
             return messages();
         }},
        {"Template",
         [] {
             return error([] {
                 TfTemplate window;
                 BuildTemplateRangeQuery(window.qnag, kFrom, kTo);
                 window.FillSessions();
             });
         }},
        {"LapChooser",
         [] {
             return error([] {
                 TfListaOkrazen window;
                 BuildLapChooserQuery(window.qnag, 0, 0, kFrom, kTo);
                 window.FillSessions();
             });
         }},
        {"GpsTrace",
         [] {
             return error([] {
                 TfwykresGPS window;
                 window.idNag = 1;
                 window.LoadTrace();
             });
         }},
    };
    return loads;
}

TEST(OtherTypesTextColumn, EveryLoadThatReadsItFailsNamingTheColumn)
{
    Project() = ProjectRecord();
    for (const TextColumn& c : kTextColumns) {
        const QString name = QString::fromLatin1(c.table) + u'.' + QString::fromLatin1(c.column);
        SCOPED_TRACE(name.toStdString());
        OtherTypesDatabase db({{QString::fromLatin1(c.table), QString::fromLatin1(c.column), QStringLiteral("VARCHAR(40)")}});
        UseDatabase use(db);
        AddDriverAndTrack(db);
        simsessions::InsertHandSession({1, 100, {{1, 3000}, {2, 3100}}, {{1, 1, 1500}, {1, 2, 1500}, {2, 1, 1600}, {2, 2, 1500}},
                                        {{0, 0, 4000}, {500, 0, 5000}, {1000, 1, 6000}, {2500, 1, 7000}, {4000, 2, 8000},
                                         {5500, 2, 9000}, {7000, 3, 5000}}});
        db.Exec(QStringLiteral("update NAGLOWKI set DATA_KONIEC = '2024-06-20 10:30:00', ID_TORU = 1"));
        db.Exec(QStringLiteral("update POZYCJE set GPSY = %1").arg(simsessions::kHandGpsx - 0x01000000));
        db.Exec(QString::fromLatin1(c.word));
        for (const char* load : c.loads) {
            SCOPED_TRACE(load);
            Choose({1});
            platform::testing::ClearMessages();
            const QString told = Loads().at(load)();
            EXPECT_TRUE(told.contains(name)) << (told.isEmpty() ? std::string("no failure") : told.toStdString());
        }
    }
}

}  // namespace
