#include "analysis/sessiontree.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "shell/common/stale.h"
#include "shell/data/fbbulk.h"
#include "shell/data/ubazy.h"

std::vector<FieldDef> TreeRowFields()
{
    return {{QStringLiteral("typ_rekordu"), FieldType::String, 1},
            {QStringLiteral("Pole1"), FieldType::String, 40},
            {QStringLiteral("Pole2"), FieldType::String, 30},
            {QStringLiteral("id_naglowka"), FieldType::Integer},
            {QStringLiteral("id_okrazenia"), FieldType::Integer},
            {QStringLiteral("id_sektora"), FieldType::Integer},
            {QStringLiteral("czas"), FieldType::Integer},
            {QStringLiteral("przes_czas"), FieldType::Integer},
            {QStringLiteral("wybrany"), FieldType::Integer, 0, 1}};
}

std::vector<FieldDef> WithFields(std::vector<FieldDef> fields, const std::vector<FieldDef>& more)
{
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

void MarkTreeRow(MemTable& table, int lp, int status)
{
    if (lp < 0)
        return;
    const int row = table.Find(QStringLiteral("lp"), {lp});
    if (row >= 0)
        table.SetIntAt(row, table.FieldIndex(QStringLiteral("status_naj")), status);
}

SessionHeading ReadSessionHeading(int sessionId)
{
    TIBQuery qnag(DM->TransBrowse);
    qnag.SetSQL(QStringList{
        QStringLiteral("select k.imie,k.nazwisko,n.Data_start ,n.data_koniec ,n.id_nag,n.START_PIERWSZ_OKR from naglowki n "),
        QStringLiteral("left join kierowcy k on k.id_kierowcy=n.id_kierowcy"),
        QStringLiteral("where n.id_nag = :NAG")});
    qnag.ParamByName(QStringLiteral("NAG"), sessionId);
    qnag.Open();
    SessionHeading h;
    h.start = qnag.FieldByName(QStringLiteral("START_PIERWSZ_OKR")).AsInteger();  // NULL (or no row) reads 0
    h.startTime = qnag.FieldByName(QStringLiteral("Data_start")).AsDateTime();
    h.firstName = qnag.FieldByName(QStringLiteral("imie")).AsString();
    h.surname = qnag.FieldByName(QStringLiteral("nazwisko")).AsString();
    qnag.Close();
    return h;
}

QString SessionHeading::StartText() const { return startTime.isValid() ? DateTimeToStr(startTime) : QString(); }

// Table layouts of the session tree.
SessionTree::SessionTree()
    : memdane(QStringLiteral("memdane"),
              WithFields(TreeRowFields(), {{QStringLiteral("status_naj"), FieldType::Integer},
                                           {QStringLiteral("lp"), FieldType::Integer},
                                           {QStringLiteral("diff_ss"), FieldType::Integer},
                                           {QStringLiteral("diff"), FieldType::String, 50},
                                           {QStringLiteral("czas_ss"), FieldType::Integer},
                                           {QStringLiteral("srednie_obroty"), FieldType::Integer},
                                           {QStringLiteral("avg_acc"), FieldType::Integer},
                                           {QStringLiteral("avg_dec"), FieldType::Integer}})),
      memokrazenia(QStringLiteral("memokrazenia"),
                   {{QStringLiteral("id_nag"), FieldType::Integer},
                    {QStringLiteral("czas"), FieldType::Integer},
                    {QStringLiteral("lap"), FieldType::String, 10},
                    {QStringLiteral("czas_t"), FieldType::String, 30},
                    {QStringLiteral("nr_lapa"), FieldType::Integer},
                    {QStringLiteral("status_naj"), FieldType::Integer},
                    {QStringLiteral("czas_end"), FieldType::Integer},
                    {QStringLiteral("lp"), FieldType::Integer},
                    {QStringLiteral("czas_ss"), FieldType::Integer}}),
      memSektory(QStringLiteral("memSektory"),
                 {{QStringLiteral("id_nag"), FieldType::Integer},
                  {QStringLiteral("czas"), FieldType::Integer},
                  {QStringLiteral("lap"), FieldType::String, 10},
                  {QStringLiteral("czas_t"), FieldType::String, 30},
                  {QStringLiteral("nr_okr"), FieldType::Integer},
                  {QStringLiteral("czas_ss"), FieldType::Integer},
                  {QStringLiteral("nr_sektora"), FieldType::Integer}})
{
    memdane.Open();
    memokrazenia.Open();
    memSektory.Open();
}

SessionTree::~SessionTree() = default;

void SessionTree::ResetTree()
{
    for (MemTable* t : {&memdane, &memokrazenia, &memSektory}) {
        t->Close();
        t->Open();
    }
    rowCounter = 0;
}

QString SessionRowCaption(int sessionId, const QDateTime& start)
{
    QString text = QString::number(sessionId) + u':';
    if (!start.isValid())
        return text;
    if (start.time() == QTime(0, 0))
        return text + QLocale().toString(start.date(), QLocale::ShortFormat);
    return text + DateTimeToStr(start);
}

namespace {

// The lap and sector columns the readers use, each table named r.  The
// averages are read only for the session tree, which shows them.
const char* const kLapTimeColumns = "select r.ID_NAGLOWKA, r.NR, r.CZAS_SS, r.CZAS";
const char* const kLapAverageColumns = ", r.AVG_OBROTY, r.AVG_ACC_OBROTY, r.AVG_DEC_OBROTY";
const char* const kSectorColumns = "select r.ID_NAGLOWKA, r.NR_OKRAZENIA, r.NR_SEKTORA, r.CZAS_SS, r.CZAS";

std::vector<int> ListedNumbers(const std::vector<DrivenLap>& laps)
{
    std::vector<int> listed;
    listed.reserve(laps.size());
    for (const DrivenLap& lap : laps)
        listed.push_back(lap.nr);
    return listed;
}

std::optional<int> OptionalInt(const FbStatement& st, int column)
{
    if (st.IsNull(column))
        return std::nullopt;
    return st.Int(column);
}

// Every numeric column of a statement is read as a 32-bit integer (the
// rest are texts): the engine delivers them so whatever their declared
// types, and a column that holds no number fails here, named.
void ReadIntegers(FbStatement& st, std::initializer_list<int> columns)
{
    for (int c : columns)
        st.ReadAs(c, FbStatement::Number::Int32);
}

}  // namespace

struct StoredLapRows::Impl {
    struct Lap {
        int session;
        DrivenLap lap;
    };
    struct Sector {
        int session;
        int lap;  // NR_OKRAZENIA
        DrivenSector sector;
    };
    std::vector<Lap> laps;        // in the order the database gave them
    std::vector<Sector> sectors;
    // Per session: its rows, in that order (indices into laps and sectors).
    struct Rows {
        std::vector<int> laps, sectors;
    };
    std::unordered_map<int, Rows> bySession;

    // The lap and the sector statement: the tables named r between the two
    // pieces of text.
    static std::array<QString, 2> statements(bool averages, const QString& before, const QString& after)
    {
        auto text = [&](const char* columns, const char* table, bool withAverages) {
            return QString::fromLatin1(columns) + QString::fromLatin1(withAverages ? kLapAverageColumns : "") +
                   QStringLiteral(" from ") + before + QString::fromLatin1(table) + QStringLiteral(" r") + after;
        };
        return {text(kLapTimeColumns, "OKRAZENIA_REJ", averages), text(kSectorColumns, "SEKTORY", false)};
    }

    // The pieces of text that put a query's sessions before the tables.
    static QString chooserBefore(const TIBQuery& sessions) { return QStringLiteral("(") + sessions.SQL() + QStringLiteral("\n) s join "); }
    static QString chooserAfter() { return QStringLiteral(" on r.ID_NAGLOWKA = s.ID_NAG"); }

    // Runs the lap and the sector statement (with the lap averages when
    // asked).  keep (when given) says which sessions' rows are kept.
    void read(bool averages, const QString& before, const QString& after, const std::function<void(FbStatement&)>& bind,
              const std::function<void()>& pump, const std::function<bool(int)>& keep = {})
    {
        TTransactionScope scope(DM->TransBrowse);
        const std::array<QString, 2> sql = statements(averages, before, after);
        auto prepare = [&](const QString& sql, std::initializer_list<int> integers) {
            auto st = std::make_unique<FbStatement>(scope.Transaction(), sql);
            ReadIntegers(*st, integers);
            bind(*st);
            st->Open();
            return st;
        };
        // The rows of a session mostly come together: its entry is looked
        // up again only when the session changes.
        int lastSession = 0;
        Rows* lastRows = nullptr;
        auto rowsOf = [&](int session) -> Rows& {
            if (!lastRows || session != lastSession) {
                lastSession = session;
                lastRows = &bySession[session];
            }
            return *lastRows;
        };
        // Time texts come again and again (a few hundred values among
        // thousands of rows): each is made once and shared.
        struct Hash {
            using is_transparent = void;
            size_t operator()(std::string_view v) const { return std::hash<std::string_view>()(v); }
        };
        std::unordered_map<std::string, QString, Hash, std::equal_to<>> texts;
        auto text = [&](const FbStatement& q, int column) -> QString {
            const std::string_view bytes = q.TextView(column);
            const auto found = texts.find(bytes);
            if (found != texts.end())
                return found->second;
            return texts.emplace(std::string(bytes), QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))).first->second;
        };
        auto fetch = [&](FbStatement& st, const auto& row) {
            lastRows = nullptr;
            for (int n = 1; st.Fetch(); ++n) {
                const int session = st.Int(0);
                if (!keep || keep(session))
                    row(st, session);
                if (pump && n % 4096 == 0)
                    pump();
            }
        };
        {
            auto st = averages ? prepare(sql[0], {0, 1, 2, 4, 5, 6}) : prepare(sql[0], {0, 1, 2});
            fetch(*st, [&](const FbStatement& q, int session) {
                Lap l;
                l.session = session;
                l.lap.nr = q.Int(1);
                l.lap.time = q.Int(2);
                l.lap.text = text(q, 3);
                if (averages) {
                    l.lap.averageRpm = OptionalInt(q, 4);
                    l.lap.meanRise = OptionalInt(q, 5);
                    l.lap.meanFall = OptionalInt(q, 6);
                }
                rowsOf(l.session).laps.push_back(int(laps.size()));
                laps.push_back(std::move(l));
            });
        }
        {
            auto st = prepare(sql[1], {0, 1, 2, 3});
            fetch(*st, [&](const FbStatement& q, int session) {
                Sector s{session, q.Int(1), {q.Int(2), q.Int(3), text(q, 4)}};
                rowsOf(s.session).sectors.push_back(int(sectors.size()));
                sectors.push_back(std::move(s));
            });
        }
    }
};

StoredLapRows::StoredLapRows(int sessionId) : d(std::make_unique<Impl>())
{
    d->read(true, QString(), QStringLiteral(" where r.ID_NAGLOWKA = :NAG"),
            [&](FbStatement& st) { st.SetInt(st.ParamIndex(QStringLiteral("NAG")), sessionId); }, {});
}

StoredLapRows::StoredLapRows(const std::vector<int>& sessionIds) : d(std::make_unique<Impl>())
{
    if (sessionIds.empty())
        return;
    // One statement per table for all of them: the range of their ids,
    // the rows of other sessions in it left out.  Without an index on the
    // session column the engine reads the table once instead of once per
    // session.
    const auto [lo, hi] = std::minmax_element(sessionIds.begin(), sessionIds.end());
    const std::unordered_set<int> wanted(sessionIds.begin(), sessionIds.end());
    d->read(
        true, QString(), QStringLiteral(" where r.ID_NAGLOWKA between :LO and :HI"),
        [&](FbStatement& st) {
            st.SetInt(st.ParamIndex(QStringLiteral("LO")), *lo);
            st.SetInt(st.ParamIndex(QStringLiteral("HI")), *hi);
        },
        {}, [&](int session) { return wanted.count(session) > 0; });
}

StoredLapRows::StoredLapRows(const TIBQuery& sessions, const std::function<void()>& pump) : d(std::make_unique<Impl>())
{
    // The rows joined to the sessions the query lists; the choosers show
    // the lap and sector times only.
    d->read(false, Impl::chooserBefore(sessions), Impl::chooserAfter(), [&](FbStatement& st) { sessions.BindParams(st); },
            pump);
}

std::array<QString, 2> StoredLapRows::ChooserStatements(const TIBQuery& sessions)
{
    return Impl::statements(false, Impl::chooserBefore(sessions), Impl::chooserAfter());
}

StoredLapRows::~StoredLapRows() = default;

std::vector<DrivenLap> StoredLapRows::Driven(int sessionId, int* highestSector) const
{
    std::vector<DrivenLap> laps;
    const auto found = d->bySession.find(sessionId);
    if (highestSector)
        *highestSector = 0;
    if (found == d->bySession.end())
        return laps;
    const Impl::Rows& rows = found->second;
    laps.reserve(rows.laps.size());
    for (int i : rows.laps)
        laps.push_back(d->laps[size_t(i)].lap);

    // Numbers that each come once give the order; numbers that come again
    // leave the rows as stored, which is the order they were driven in.
    std::vector<int> byNumber(laps.size());
    std::iota(byNumber.begin(), byNumber.end(), 0);
    std::stable_sort(byNumber.begin(), byNumber.end(), [&](int a, int b) { return laps[size_t(a)].nr < laps[size_t(b)].nr; });
    const bool repeated = std::adjacent_find(byNumber.begin(), byNumber.end(), [&](int a, int b) {
                              return laps[size_t(a)].nr == laps[size_t(b)].nr;
                          }) != byNumber.end();
    if (!repeated && !std::is_sorted(byNumber.begin(), byNumber.end())) {
        std::vector<DrivenLap> sorted;
        sorted.reserve(laps.size());
        for (int i : byNumber)
            sorted.push_back(std::move(laps[size_t(i)]));
        laps = std::move(sorted);
    }

    const std::vector<int> listed = ListedNumbers(laps);
    const std::vector<int> counted = CountedLapNumbers(listed);
    for (size_t p = 0; p < laps.size(); ++p)
        laps[p].lap = counted[p];

    // Each unbroken run of one lap number's sector rows goes to the lap it
    // belongs to.
    std::vector<int> runs;       // the numbers of the runs
    std::vector<int> runOfRow;   // per sector row, its run
    int highest = 0;
    for (int i : rows.sectors) {
        const Impl::Sector& s = d->sectors[size_t(i)];
        highest = std::max(highest, s.sector.nr);
        if (runs.empty() || runs.back() != s.lap)
            runs.push_back(s.lap);
        runOfRow.push_back(int(runs.size()) - 1);
    }
    const std::vector<int> places = PlaceLapRuns(listed, runs);
    for (size_t k = 0; k < rows.sectors.size(); ++k)
        if (const int place = places[size_t(runOfRow[k])]; place >= 0)
            laps[size_t(place)].sectors.push_back(d->sectors[size_t(rows.sectors[k])].sector);
    if (highestSector)
        *highestSector = highest;

    // The database gives rows in storage order, which deletes and re-used
    // space can shuffle; a lap's sectors follow their numbers.
    for (DrivenLap& lap : laps)
        std::stable_sort(lap.sectors.begin(), lap.sectors.end(),
                         [](const DrivenSector& a, const DrivenSector& b) { return a.nr < b.nr; });
    return laps;
}

std::vector<int> PlaceLapRuns(const std::vector<int>& listed, const std::vector<int>& runs)
{
    // The usual case: each listed lap has one run, in their order.
    if (runs == listed) {
        std::vector<int> places(runs.size());
        std::iota(places.begin(), places.end(), 0);
        return places;
    }
    // Where each number comes among the listed laps and among the runs.
    std::unordered_map<int, std::vector<int>> lapsOf, runsOf;
    for (size_t j = 0; j < listed.size(); ++j)
        lapsOf[listed[j]].push_back(int(j));
    for (size_t i = 0; i < runs.size(); ++i)
        runsOf[runs[i]].push_back(int(i));
    // The first place of a number at or after from; INT_MAX when none.
    auto next = [](const std::unordered_map<int, std::vector<int>>& at, int number, int from) {
        const auto found = at.find(number);
        if (found == at.end())
            return std::numeric_limits<int>::max();
        const auto p = std::lower_bound(found->second.begin(), found->second.end(), from);
        return p == found->second.end() ? std::numeric_limits<int>::max() : *p;
    };

    std::vector<int> places(runs.size(), -1);
    const int count = int(listed.size());
    int j = 0;      // the next listed lap
    int last = -1;  // the lap taken last
    for (int i = 0; i < int(runs.size()); ++i) {
        const int nr = runs[size_t(i)];
        if (j < count && listed[size_t(j)] != nr) {
            if (last >= 0 && listed[size_t(last)] == nr) {
                places[size_t(i)] = last;  // the rest of the lap taken last
                continue;
            }
            const int lap = next(lapsOf, nr, j);
            const int run = next(runsOf, listed[size_t(j)], i);
            if (lap == std::numeric_limits<int>::max() || int64_t(lap) - j >= int64_t(run) - i)
                continue;  // no lap's rows
            j = lap;       // the laps before it have no rows
        }
        if (j < count) {
            places[size_t(i)] = j;
            last = j++;
        } else if (last >= 0 && listed[size_t(last)] == nr) {
            places[size_t(i)] = last;
        }
    }
    return places;
}

std::vector<int> CountedLapNumbers(const std::vector<int>& listed)
{
    constexpr int64_t kByte = 256;
    std::vector<int> counted;
    counted.reserve(listed.size());
    for (const int nr : listed) {
        int64_t n = nr;
        if (!counted.empty() && n <= counted.back())
            n += ((counted.back() - n) / kByte + 1) * kByte;
        counted.push_back(int(std::min<int64_t>(n, std::numeric_limits<int>::max())));
    }
    return counted;
}

namespace {

// The number each run of samples' lap numbers (in time order) takes: the
// counted number of the lap that claims it, or for a run no lap claims its
// own number, counted on past the lap before where that is a lap's, or
// kNoLap.
std::vector<int> RunNumbers(const std::vector<int>& runs, const std::vector<DrivenLap>& laps)
{
    std::unordered_set<int> isLap;  // the laps' numbers
    for (const DrivenLap& lap : laps)
        isLap.insert(lap.lap);
    const std::vector<int> places = PlaceLapRuns(ListedNumbers(laps), runs);
    std::vector<int> numbers(runs.size());
    int previous = std::numeric_limits<int>::min();  // the number of the lap before
    for (size_t i = 0; i < runs.size(); ++i) {
        int number = runs[i];
        if (places[i] >= 0) {
            number = laps[size_t(places[i])].lap;
            previous = number;
        } else if (isLap.count(number)) {
            // As the logger's count goes on past the lap before.
            const std::vector<int> counted = CountedLapNumbers({previous, number});
            number = previous != std::numeric_limits<int>::min() && !isLap.count(counted[1]) ? counted[1] : kNoLap;
        }
        numbers[i] = number;
    }
    return numbers;
}

// Numbers the rows [first, end) of one session's samples in time order by
// their runs: at(r) is a row's stored lap number, set(from, to, number)
// numbers the rows [from, to).  Only runs whose number changes are set.
template <class At, class Set>
void NumberRuns(int first, int end, const std::vector<DrivenLap>& laps, At at, Set set)
{
    // The runs only: a session's samples are many, its runs a few per lap.
    std::vector<int> runs, runFirst;
    for (int r = first; r < end; ++r) {
        const int nr = at(r);
        if (runs.empty() || runs.back() != nr) {
            runs.push_back(nr);
            runFirst.push_back(r);
        }
    }
    runFirst.push_back(end);
    const std::vector<int> renumbered = RunNumbers(runs, laps);
    for (size_t i = 0; i < runs.size(); ++i)
        if (renumbered[i] != runs[i])
            set(runFirst[i], runFirst[i + 1], renumbered[i]);
}

}  // namespace

void NumberSampleLaps(std::vector<int>& numbers, const std::vector<DrivenLap>& laps)
{
    NumberRuns(
        0, int(numbers.size()), laps, [&numbers](int r) { return numbers[size_t(r)]; },
        [&numbers](int from, int to, int number) {
            std::fill(numbers.begin() + from, numbers.begin() + to, number);
        });
}

void NumberSampleLaps(MemTable& memGPS, int first, const std::vector<DrivenLap>& laps)
{
    const int end = memGPS.RecordCount();
    const int lapCol = Column(memGPS, "okrazenie");
    if (first >= end || lapCol < 0)
        return;
    const ColumnView stored = memGPS.View(lapCol);
    NumberRuns(
        first, end, laps, [&stored](int r) { return int(stored.At(r)); },
        [&memGPS, lapCol](int from, int to, int number) {
            for (int r = from; r < to; ++r)
                memGPS.SetIntAt(r, lapCol, number);
        });
}

std::vector<DrivenLap> ReadDrivenLaps(int sessionId, int* highestSector)
{
    return StoredLapRows(sessionId).Driven(sessionId, highestSector);
}

std::vector<DrivenLap> BuildSessionTree(SessionTree& tree, int sessionId, const TreeFilters& filters)
{
    return BuildSessionTree(tree, sessionId, filters, StoredLapRows(sessionId));
}

std::vector<DrivenLap> BuildSessionTree(SessionTree& tree, int sessionId, const TreeFilters& filters,
                                        const StoredLapRows& stored)
{
    TreeMarks lapMarks;
    std::array<TreeMarks, 11> sectorMarks;  // by sector number 1..10

    // The session row and the two start rows.
    const SessionHeading h = ReadSessionHeading(sessionId);
    const int p = h.start;
    TreeRowWriter(tree.memdane)
        .Int("lp", ++tree.rowCounter)
        .Str("Pole1", SessionRowCaption(sessionId, h.startTime))
        .Str("Pole2", h.Driver())
        .Str("typ_rekordu", QStringLiteral("1"))
        .Int("id_naglowka", sessionId)
        .Int("przes_czas", p)
        .Int("wybrany", 1);

    // Sums and limits in 64 bits: out-of-range stored times must not wrap
    // round into other times.
    long long lapSum = 0;
    long long sectorSum = 0;
    TreeRowWriter(tree.memokrazenia)
        .Int("id_nag", sessionId)
        .Int("czas", p)
        .Str("lap", QStringLiteral("L0"))
        .Str("czas_t", QStringLiteral("S"))
        .Int("nr_lapa", 0);
    TreeRowWriter(tree.memSektory).Int("id_nag", sessionId).Int("czas", p).Str("lap", QString()).Str("czas_t", QString());

    // Sectors are listed only when the session has more than one.
    int highestSector = 0;
    const std::vector<DrivenLap> laps = stored.Driven(sessionId, &highestSector);

    const int cLapEnd = tree.memokrazenia.FieldIndex(QStringLiteral("czas_end"));
    for (const DrivenLap& lap : laps) {
        const bool skipped = (filters.maxLapSeconds != 0 && lap.time > filters.maxLapSeconds * 100LL) ||
                             (filters.minLapSeconds != 0 && lap.time < filters.minLapSeconds * 100LL);
        int lapRow = -1;
        if (!skipped) {
            const int n = ++tree.rowCounter;
            lapMarks.Take(n, lap.time);
            TreeRowWriter(tree.memdane)
                .Int("lp", n)
                .Str("typ_rekordu", QStringLiteral("2"))
                .Str("Pole1", QStringLiteral("L") + QString::number(lap.lap))
                .Str("Pole2", lap.text)
                .Int("id_naglowka", sessionId)
                .Int("id_okrazenia", lap.lap)
                .Int("czas_ss", lap.time)
                .Int("srednie_obroty", lap.averageRpm)
                .Int("avg_acc", lap.meanRise)
                .Int("avg_dec", lap.meanFall)
                .Int("przes_czas", p)
                .Int("wybrany", 1);
            lapRow = TreeRowWriter(tree.memokrazenia)
                         .Int("id_nag", sessionId)
                         .Int("czas", ClampToInt(p + lapSum))
                         .Str("lap", QStringLiteral("L") + QString::number(lap.lap))
                         .Str("czas_t", lap.text)
                         .Int("nr_lapa", lap.lap)
                         .Int("lp", n)
                         .Int("czas_ss", lap.time)
                         .Row();

            for (const DrivenSector& sector : lap.sectors) {
                if (highestSector <= 1)
                    break;
                const int k = sector.nr;
                const int sn = ++tree.rowCounter;
                if (k >= 1 && k <= 10)
                    sectorMarks[size_t(k)].Take(sn, sector.time);
                TreeRowWriter(tree.memdane)
                    .Int("lp", sn)
                    .Str("typ_rekordu", QStringLiteral("3"))
                    .Str("Pole1", QStringLiteral(" S") + QString::number(k))
                    .Str("Pole2", sector.text)
                    .Int("id_naglowka", sessionId)
                    .Int("id_okrazenia", lap.lap)
                    .Int("id_sektora", k)
                    .Int("przes_czas", p)
                    .Int("czas_ss", sector.time);
                sectorSum += sector.time;
                TreeRowWriter(tree.memSektory)
                    .Int("id_nag", sessionId)
                    .Int("czas", ClampToInt(p + sectorSum))
                    .Str("lap", QStringLiteral("S") + QString::number(k))
                    .Str("czas_t", sector.text)
                    .Int("nr_okr", lap.lap)
                    .Int("czas_ss", sector.time)
                    .Int("nr_sektora", k);
            }
        } else {
            // The sectors of a left-out lap are not listed, but its time
            // passes all the same: the sectors after it end that much later.
            sectorSum += lap.time;
        }

        // The lap's end on its own row (a left-out lap has none).
        lapSum += lap.time;
        if (lapRow >= 0)
            tree.memokrazenia.SetIntAt(lapRow, cLapEnd, ClampToInt(p + lapSum));
    }

    // TreeMarks: a row both fastest and slowest ends marked slowest.
    for (MemTable* t : {&tree.memokrazenia, &tree.memdane}) {
        MarkTreeRow(*t, lapMarks.fastestLp, 2);
        MarkTreeRow(*t, lapMarks.slowestLp, 1);
    }
    for (int k = 1; k <= 10; ++k) {
        if (sectorMarks[size_t(k)].fastestLp == -1)
            continue;
        MarkTreeRow(tree.memdane, sectorMarks[size_t(k)].fastestLp, 2);
        MarkTreeRow(tree.memdane, sectorMarks[size_t(k)].slowestLp, 1);
    }
    return laps;
}

bool ClickTreeCheck(SessionTree& tree, const TreeCheckCalls& calls)
{
    MemTable& t = tree.memdane;
    const int row = t.RecNo();
    if (!t.Active() || row < 0)
        return false;
    t.Post();
    const int cType = t.FieldIndex(QStringLiteral("typ_rekordu"));
    const int cId = t.FieldIndex(QStringLiteral("id_naglowka"));
    const int cLap = t.FieldIndex(QStringLiteral("id_okrazenia"));
    const int cCheck = t.FieldIndex(QStringLiteral("wybrany"));
    const QString type = t.StringAt(row, cType);
    const bool sessionRow = type == QLatin1String("1");
    const bool lapRow = type == QLatin1String("2");
    if (!sessionRow && !lapRow)
        return false;
    const int id = t.IntAt(row, cId);

    // A lap ticked while its session is not: the session is ticked too.
    if (lapRow && !t.IsNullAt(row, cCheck) && t.IntAt(row, cCheck) == 0) {
        for (int r = 0; r < t.RecordCount(); ++r) {
            if (t.StringAt(r, cType) != QLatin1String("1") || t.IntAt(r, cId) != id)
                continue;
            if (t.IntAt(r, cCheck) == 0) {
                t.SetIntAt(r, cCheck, 1);
                if (calls.sessionShown)
                    calls.sessionShown(id, 1);
            }
            break;
        }
    }

    // A session: all its laps take the session's new state.
    if (sessionRow) {
        const int lapCheck = t.IntAt(row, cCheck) == 1 ? 0 : 1;
        for (int r = 0; r < t.RecordCount(); ++r) {
            if (t.StringAt(r, cType) != QLatin1String("2") || t.IntAt(r, cId) != id)
                continue;
            t.SetIntAt(r, cCheck, lapCheck);
            if (calls.lapShown)
                calls.lapShown(id, t.IntAt(r, cLap), lapCheck);
        }
    }

    const int check = t.IntAt(row, cCheck) == 0 ? 1 : 0;
    t.SetIntAt(row, cCheck, check);
    if (lapRow) {
        if (calls.lapShown)
            calls.lapShown(id, t.IntAt(row, cLap), check);
    } else if (calls.sessionShown) {
        calls.sessionShown(id, check);
    }
    return true;
}
