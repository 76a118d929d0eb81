// The Template chooser's fill against a plain fill of three statements.
//
// A fresh database holds 5,000 sessions (4 drivers, 3 tracks) of 12 laps
// with 3 sectors each, written straight into NAGLOWKI, OKRAZENIA_REJ and
// SEKTORY.  Template: FillTemplateSessions over a range that lists all of
// them (the grid's table, best lap and best sectors).  Three-statement fill:
// the sessions, their laps and their sectors, each read by one statement of
// only the columns the grid shows into plain arrays on the engine's object
// API, the bests kept per session; its lap and sector statements get the
// plans of the Template's own (checked and printed).
// The two run interleaved, nine times each; the medians are printed.
#include <QCoreApplication>

#include <array>
#include <cstring>
#include <string_view>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "analysis/sessionchoice.h"
#include "analysis/sessiontree.h"
#include "clientapi.h"
#include "platform/memtable.h"
#include "shell/data/fbbulk.h"
#include "shell/data/ibquery.h"
#include "shell/data/ubazy.h"
#include "support/testdb.h"

namespace {

constexpr int kSessions = 5000;
constexpr int kLaps = 12;
constexpr int kSectorsPerLap = 3;
constexpr int kRuns = 9;  // enough that a few runs slowed by the machine leave the medians alone
constexpr TDateTime kFirstDay = 45292;  // 2024-01-01
constexpr TDateTime kLastDay = kFirstDay + 400;

QString TimeText(int hundredths)
{
    return QStringLiteral("%1:%2:%3")
        .arg(hundredths / 6000, 2, 10, QLatin1Char('0'))
        .arg(hundredths / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

void Fill()
{
    FbTransaction tr(DM->TransBrowse.Database());
    tr.StartWrite(0);
    for (int d = 1; d <= 4; ++d) {
        FbStatement st(tr, QStringLiteral("insert into KIEROWCY (ID_KIEROWCY, IMIE, NAZWISKO) values (?, ?, ?)"));
        st.SetInt(0, d);
        st.SetText(1, QStringLiteral("Driver"));
        st.SetText(2, QStringLiteral("Number %1").arg(d));
        st.Execute();
    }
    for (int t = 1; t <= 3; ++t) {
        FbStatement st(tr, QStringLiteral("insert into TORY (ID_TORU, NAZWA) values (?, ?)"));
        st.SetInt(0, t);
        st.SetText(1, QStringLiteral("Track %1").arg(t));
        st.Execute();
    }
    FbStatement session(tr, QStringLiteral("insert into NAGLOWKI (ID_NAG, DATA_START, DATA_KONIEC, ID_KIEROWCY, ID_TORU, "
                                           "ILOSC_OKRAZEN, NUMER_WYSCIGU, BYL_GPS) values (?, ?, ?, ?, ?, ?, ?, ?)"));
    FbStatement lap(tr, QStringLiteral("insert into OKRAZENIA_REJ (ID_NAGLOWKA, NR, CZAS, CZAS_SS) values (?, ?, ?, ?)"));
    FbStatement sector(tr, QStringLiteral(
                               "insert into SEKTORY (ID_NAGLOWKA, NR_OKRAZENIA, NR_SEKTORA, CZAS, CZAS_SS) values (?, ?, ?, ?, ?)"));
    uint32_t seed = 12345;
    auto next = [&](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(range));
    };
    for (int id = 1; id <= kSessions; ++id) {
        const TDateTime start = kFirstDay + (id - 1) * 0.07;
        session.SetInt(0, id);
        session.SetTimestamp(1, start);
        session.SetTimestamp(2, start + 0.02);
        session.SetInt(3, 1 + id % 4);
        session.SetInt(4, 1 + id % 3);
        session.SetInt(5, kLaps + 1);
        session.SetInt(6, id % 20 + 1);
        session.SetInt(7, id % 2);
        session.Execute();
        for (int n = 1; n <= kLaps; ++n) {
            int lapTime = 0;
            for (int s = 1; s <= kSectorsPerLap; ++s) {
                const int t = 1800 + next(400);
                lapTime += t;
                sector.SetInt(0, id);
                sector.SetInt(1, n);
                sector.SetInt(2, s);
                sector.SetText(3, TimeText(t));
                sector.SetInt(4, t);
                sector.Execute();
            }
            lap.SetInt(0, id);
            lap.SetInt(1, n);
            lap.SetText(2, TimeText(lapTime));
            lap.SetInt(3, lapTime);
            lap.Execute();
        }
    }
    tr.Commit();
}

// One listed session as the plain fill keeps it.
struct PlainSession {
    int id = 0, number = 0, laps = 0;
    bool gps = false;
    TDateTime start = 0;
    QString track, driver;
    int bestLap = 1000000000, bestLapNr = 0;
    QString bestLapText = QStringLiteral(" ");
    std::array<int, 5> bestSector{1000000000, 1000000000, 1000000000, 1000000000, 1000000000};
    std::array<QString, 5> bestSectorText{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                                          QStringLiteral(" "), QStringLiteral(" ")};
};

// A statement of the plain fill on the engine's object API: prepared once,
// its rows fetched into the statement's own message and read in place.
class PlainCursor {
public:
    PlainCursor(Firebird::ITransaction* tr, const QString& sql) : tr_(tr)
    {
        using namespace Firebird;
        const QByteArray text = sql.toUtf8();
        st_ = bench::Attachment(DM->TransBrowse.Database())
                  ->prepare(&status_, tr, 0, text.constData(), SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
        status_.Check();
        out_ = st_->getOutputMetadata(&status_);
        in_ = st_->getInputMetadata(&status_);
        status_.Check();
        for (unsigned c = 0; c < out_->getCount(&status_); ++c) {
            offsets_.push_back(out_->getOffset(&status_, c));
            nulls_.push_back(out_->getNullOffset(&status_, c));
        }
        row_.resize((out_->getMessageLength(&status_) + 7) / 8);
        params_.resize((in_->getMessageLength(&status_) + 7) / 8);
        status_.Check();
    }
    ~PlainCursor()
    {
        if (rs_)
            rs_->close(&status_);
        in_->release();
        out_->release();
        st_->free(&status_);
    }
    // The range, as two timestamps.
    void Open(TDateTime from, TDateTime to)
    {
        char* p = reinterpret_cast<char*>(params_.data());
        const ISC_TIMESTAMP range[2] = {Timestamp(from), Timestamp(to)};
        for (unsigned i = 0; i < 2; ++i) {
            std::memcpy(p + in_->getOffset(&status_, i), &range[i], sizeof range[i]);
            std::memset(p + in_->getNullOffset(&status_, i), 0, 2);
        }
        rs_ = st_->openCursor(&status_, tr_, in_, p, out_, 0);
        status_.Check();
    }
    bool Fetch()
    {
        const int rc = rs_->fetchNext(&status_, row_.data());
        status_.Check();
        if (rc == Firebird::IStatus::RESULT_OK)
            return true;
        rs_->close(&status_);
        rs_ = nullptr;
        return false;
    }
    bool Null(unsigned c) const { return *reinterpret_cast<const int16_t*>(data() + nulls_[c]) != 0; }
    int32_t Int(unsigned c) const
    {
        int32_t v = 0;
        if (!Null(c))
            std::memcpy(&v, data() + offsets_[c], 4);
        return v;
    }
    std::string_view Text(unsigned c) const
    {
        if (Null(c))
            return {};
        uint16_t n;
        std::memcpy(&n, data() + offsets_[c], 2);
        return {data() + offsets_[c] + 2, n};
    }
    QString String(unsigned c) const
    {
        const std::string_view v = Text(c);
        return QString::fromUtf8(v.data(), qsizetype(v.size()));
    }
    TDateTime Stamp(unsigned c) const
    {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, data() + offsets_[c], sizeof ts);
        return double(int64_t(ts.timestamp_date) - 15018) + double(ts.timestamp_time) / (86400.0 * 10000);
    }
    QString Plan()
    {
        const char* plan = st_->getPlan(&status_, false);
        status_.Check();
        return QString::fromUtf8(plan).trimmed();
    }

private:
    static ISC_TIMESTAMP Timestamp(TDateTime day)
    {
        ISC_TIMESTAMP ts;
        ts.timestamp_date = ISC_DATE(int64_t(day) + 15018);
        ts.timestamp_time = 0;
        return ts;
    }
    const char* data() const { return reinterpret_cast<const char*>(row_.data()); }

    bench::Status status_;
    Firebird::ITransaction* tr_;
    Firebird::IStatement* st_ = nullptr;
    Firebird::IResultSet* rs_ = nullptr;
    Firebird::IMessageMetadata* out_ = nullptr;
    Firebird::IMessageMetadata* in_ = nullptr;
    std::vector<unsigned> offsets_, nulls_;
    std::vector<uint64_t> row_, params_;
};

// The fill's statements: the sessions of the range, then their laps and
// their sectors, each of only the columns the grid shows (and the session
// id to put them under), the laps and sectors joined to the sessions of
// the range as the Template's own statements join them, so that the
// engine picks the same plans.
const char* const kRange = " where n.DATA_START >= ? and n.DATA_KONIEC < ?";
const char* const kSessionsSql =
    "select n.ID_NAG, n.BYL_GPS, t.NAZWA, k.IMIE, k.NAZWISKO, n.NUMER_WYSCIGU, n.ILOSC_OKRAZEN, n.DATA_START from "
    "NAGLOWKI n left join TORY t on t.ID_TORU = n.ID_TORU left join KIEROWCY k on k.ID_KIEROWCY = n.ID_KIEROWCY";
QString Joined(const char* columns, const char* table)
{
    return QString::fromLatin1(columns) + QStringLiteral(" from (") + QString::fromLatin1(kSessionsSql) +
           QString::fromLatin1(kRange) + QStringLiteral(") s join ") + QString::fromLatin1(table) +
           QStringLiteral(" r on r.ID_NAGLOWKA = s.ID_NAG");
}
QString LapsSql() { return Joined("select r.ID_NAGLOWKA, r.NR, r.CZAS_SS, r.CZAS", "OKRAZENIA_REJ"); }
QString SectorsSql() { return Joined("select r.ID_NAGLOWKA, r.NR_SEKTORA, r.CZAS_SS, r.CZAS", "SEKTORY"); }

Firebird::ITransaction* StartRead(bench::Status& st)
{
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                        isc_tpb_nowait};
    Firebird::ITransaction* tr = bench::Attachment(DM->TransBrowse.Database())->startTransaction(&st, sizeof tpb, tpb);
    st.Check();
    return tr;
}

// The three statements into plain arrays, the bests kept per session.
size_t ThreeStatementFill(std::vector<PlainSession>& out)
{
    out.clear();
    std::unordered_map<int, size_t> at;
    bench::Status st;
    Firebird::ITransaction* tr = StartRead(st);
    {
        PlainCursor q(tr, QString::fromLatin1(kSessionsSql) + QString::fromLatin1(kRange));
        q.Open(kFirstDay, kLastDay);
        while (q.Fetch()) {
            PlainSession s;
            s.id = q.Int(0);
            s.gps = q.Int(1) > 0;
            s.track = q.String(2);
            s.driver = q.String(3) + u' ' + q.String(4);
            s.number = q.Int(5);
            s.laps = q.Int(6) - 1;
            s.start = q.Stamp(7);
            at[s.id] = out.size();
            out.push_back(std::move(s));
        }
    }
    {
        PlainCursor q(tr, LapsSql());
        q.Open(kFirstDay, kLastDay);
        while (q.Fetch()) {
            PlainSession& s = out[at[q.Int(0)]];
            const int t = q.Int(2);
            if (t < s.bestLap) {
                s.bestLap = t;
                s.bestLapNr = q.Int(1);
                s.bestLapText = q.String(3);
            }
        }
    }
    {
        PlainCursor q(tr, SectorsSql());
        q.Open(kFirstDay, kLastDay);
        while (q.Fetch()) {
            const int nr = q.Int(1);
            if (nr < 1 || nr > 5)
                continue;
            PlainSession& s = out[at[q.Int(0)]];
            const int t = q.Int(2);
            if (t < s.bestSector[size_t(nr - 1)]) {
                s.bestSector[size_t(nr - 1)] = t;
                s.bestSectorText[size_t(nr - 1)] = q.String(3);
            }
        }
    }
    tr->commit(&st);
    st.Check();
    return out.size();
}

// The plans of the fill's lap and sector statements and of the Template's
// own, which must be the same.
void ComparePlans(const TIBQuery& qnag)
{
    const std::array<QString, 2> tmpl = StoredLapRows::ChooserStatements(qnag);
    bench::Status st;
    Firebird::ITransaction* tr = StartRead(st);
    const QString fill[2] = {PlainCursor(tr, LapsSql()).Plan(), PlainCursor(tr, SectorsSql()).Plan()};
    // The Template's text has named parameters; the engine's plan does not
    // depend on them.
    QString own[2];
    for (int i = 0; i < 2; ++i)
        own[i] = PlainCursor(tr, ToPositionalSql(tmpl[size_t(i)]).text).Plan();
    tr->commit(&st);
    st.Check();
    for (int i = 0; i < 2; ++i) {
        std::printf("%s plan: %s\n", i == 0 ? "lap" : "sector", qPrintable(QString(fill[i]).replace(u'\n', u' ')));
        if (fill[i] != own[i])
            throw std::runtime_error(("the fill's plan differs from the Template's: " + own[i]).toStdString());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        TestDatabase db;
        auto t0 = std::chrono::steady_clock::now();
        Fill();
        std::printf("%d sessions written in %.1f s\n", kSessions, bench::Seconds(t0));

        MemTable memdane(QStringLiteral("memdane"), TemplateFields());
        TIBQuery qnag(DM->TransBrowse);
        BuildTemplateRangeQuery(qnag, kFirstDay, kLastDay);
        ComparePlans(qnag);
        std::vector<PlainSession> plain;
        ThreeStatementFill(plain);  // warms the page cache

        std::vector<double> templates, fills;
        size_t listed = 0;
        int pumps = 0;
        // Interleaved, run after run: both meet the same state of the machine.
        for (int run = 0; run < kRuns; ++run) {
            t0 = std::chrono::steady_clock::now();
            listed = ThreeStatementFill(plain);
            fills.push_back(bench::Seconds(t0));

            memdane.Open();
            t0 = std::chrono::steady_clock::now();
            BuildTemplateRangeQuery(qnag, kFirstDay, kLastDay);
            FillTemplateSessions(qnag, memdane, [&] { ++pumps; });
            templates.push_back(bench::Seconds(t0));
            std::printf("run %d: template %.1f ms, three-statement fill %.1f ms\n", run + 1, templates.back() * 1000,
                        fills.back() * 1000);
        }
        if (size_t(memdane.RecordCount()) != listed || listed != size_t(kSessions))
            throw std::runtime_error("the Template chooser and the plain fill listed different sessions");
        const double tmpl = bench::Median(templates), fill = bench::Median(fills);
        std::printf("template %.1f ms, three-statement fill %.1f ms, ratio %.2f (%zu sessions)\n", tmpl * 1000,
                    fill * 1000, tmpl / fill, listed);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_template: %s\n", e.what());
        return 1;
    }
    return 0;
}
