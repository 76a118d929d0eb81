#include "support/othertypes.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/memtable.h"
#include "shell/data/ibquery.h"
#include "shell/data/schemaupgrade.h"
#include "shell/data/ubazy.h"
#include "support/numbercell.h"

namespace othertypes {

namespace {

QString FixtureText()
{
    QFile file(QStringLiteral(PITROVA_OTHERTYPES_SQL));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " PITROVA_OTHERTYPES_SQL);
    return QString::fromUtf8(file.readAll());
}

// The table a "CREATE TABLE <name> (" statement makes; empty for others.
QString CreatedTable(const QString& statement)
{
    const QStringList words = statement.simplified().split(u' ');
    if (words.size() < 3 || words[0].compare(QLatin1String("CREATE"), Qt::CaseInsensitive) != 0 ||
        words[1].compare(QLatin1String("TABLE"), Qt::CaseInsensitive) != 0)
        return {};
    return words[2].section(u'(', 0, 0).toUpper();
}

// The statement with the column's declaration (a line of its own, as in
// the fixture) giving the new type.
bool Redeclare(QString& statement, const Redeclared& change)
{
    QStringList lines = statement.split(u'\n');
    for (QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.section(u' ', 0, 0).compare(change.column, Qt::CaseInsensitive) != 0)
            continue;
        line = QStringLiteral("  ") + change.column + u' ' + change.type + (trimmed.endsWith(u',') ? QStringLiteral(",") : QString());
        statement = lines.join(u'\n');
        return true;
    }
    return false;
}

QString Shown(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 17);
    if (v.typeId() == QMetaType::QString)
        return u'"' + v.toString() + u'"';
    return v.toString();
}

// Whether two cells hold the same value, numbers within the tolerance.
bool SameCell(const QVariant& e, const QVariant& a, const std::pair<Precision, Precision>* tolerance)
{
    const bool eNull = !e.isValid() || e.isNull(), aNull = !a.isValid() || a.isNull();
    if (eNull || aNull)
        return eNull == aNull;
    if (IsNumber(e) && IsNumber(a)) {
        const double x = e.toDouble(), y = a.toDouble();
        if (!tolerance)
            return x == y;
        const double size = std::max(std::fabs(x), std::fabs(y));
        const Precision& p = tolerance->first;
        const Precision& q = tolerance->second;
        // The slack covers the decimal numbers' nearest doubles.
        const double allowed = p.absolute + q.absolute + (p.relative + q.relative) * size + 1e-12 * std::max(1.0, size);
        return std::fabs(x - y) <= allowed;
    }
    return e == a;
}

}  // namespace

QStringList FixtureStatements(const std::vector<Redeclared>& changes)
{
    // Without the comment lines, the statements are what lies between the
    // semicolons that end a line.
    QStringList code;
    for (const QString& line : FixtureText().split(u'\n'))
        if (!line.trimmed().startsWith(QLatin1String("--")))
            code.append(line);
    QStringList statements;
    for (const QString& piece : code.join(u'\n').split(QRegularExpression(QStringLiteral(";[ \t]*(\n|$)"))))
        if (!piece.trimmed().isEmpty())
            statements.append(piece.trimmed());
    for (const Redeclared& change : changes) {
        bool done = false;
        for (QString& statement : statements)
            if (CreatedTable(statement) == change.table.toUpper())
                done = Redeclare(statement, change) || done;
        if (!done)
            throw std::invalid_argument(("the fixture declares no " + change.table + u'.' + change.column).toStdString());
    }
    return statements;
}

OtherTypesDatabase::OtherTypesDatabase(const std::vector<Redeclared>& changes) : TestDatabase(false)
{
    // The program's base tables give way to the fixture's.
    const QStringList statements = FixtureStatements(changes);
    for (const QString& statement : statements)
        Exec(QStringLiteral("drop table ") + CreatedTable(statement));
    for (const QString& statement : statements)
        Exec(statement);
    UpgradeSchema(dm());
}

UseDatabase::UseDatabase(TestDatabase& db) : previous_(DM) { DM = &db.dm(); }

UseDatabase::~UseDatabase() { DM = previous_; }

QString Declared::Sql() const
{
    const bool scaled = scale < 0 || subType == 1 || subType == 2;
    switch (type) {
    case 7:
    case 8:
    case 16:
        if (scaled)
            return QStringLiteral("%1(%2,%3)")
                .arg(subType == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC"))
                .arg(precision)
                .arg(-scale);
        return type == 7 ? QStringLiteral("SMALLINT") : type == 8 ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT");
    case 10: return QStringLiteral("FLOAT");
    case 27: return QStringLiteral("DOUBLE PRECISION");
    case 14: return QStringLiteral("CHAR(%1)").arg(length);
    case 37: return QStringLiteral("VARCHAR(%1)").arg(length);
    case 12: return QStringLiteral("DATE");
    case 13: return QStringLiteral("TIME");
    case 35: return QStringLiteral("TIMESTAMP");
    case 23: return QStringLiteral("BOOLEAN");
    case 261: return QStringLiteral("BLOB");
    default: return QStringLiteral("type %1").arg(type);
    }
}

std::map<QString, Declared> DeclaredColumns(const QString& table)
{
    TIBQuery q(DM->TransBrowse);
    q.SetSQL(QStringLiteral(
        "select trim(rf.RDB$FIELD_NAME) as N, f.RDB$FIELD_TYPE as T, f.RDB$FIELD_SUB_TYPE as ST, "
        "f.RDB$FIELD_PRECISION as P, f.RDB$FIELD_SCALE as S, f.RDB$CHARACTER_LENGTH as L "
        "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "where rf.RDB$RELATION_NAME = :T"));
    q.ParamByName(QStringLiteral("T"), table.toUpper());
    std::map<QString, Declared> out;
    auto field = [&q](const char* name) { return q.FieldByName(QString::fromLatin1(name)).AsInteger(); };
    for (q.Open(); !q.Eof(); q.Next())
        out[q.FieldByName(QStringLiteral("N")).AsString()] = {field("T"), field("ST"), field("P"), field("S"), field("L")};
    return out;
}

Precision PrecisionOf(const Declared& column)
{
    switch (column.type) {
    case 7:
    case 8:
    case 16: return {column.scale < 0 ? 0.5 * std::pow(10.0, column.scale) : 0.0, 0.0};
    case 10: return {0.0, std::ldexp(1.0, -24)};
    case 27: return {0.0, std::ldexp(1.0, -53)};
    default: return {};
    }
}

Rows ReadRows(const QString& sql)
{
    TIBQuery q(DM->TransBrowse);
    q.SetSQL(sql);
    q.Open();
    Rows rows;
    for (int c = 0; c < q.FieldCount(); ++c)
        rows.columns.append(q.FieldName(c).toUpper());
    for (; !q.Eof(); q.Next()) {
        std::vector<QVariant>& row = rows.cells.emplace_back();
        for (int c = 0; c < q.FieldCount(); ++c) {
            const QVariant v = q.FieldValue(c);
            row.push_back(v.isNull() ? QVariant() : v);
        }
    }
    return rows;
}

Rows RowsOf(const MemTable& table)
{
    Rows rows;
    for (int c = 0; c < table.FieldCount(); ++c)
        rows.columns.append(table.Def(c).name);
    for (int r = 0; r < table.RecordCount(); ++r) {
        std::vector<QVariant>& row = rows.cells.emplace_back();
        for (int c = 0; c < table.FieldCount(); ++c)
            row.push_back(table.ValueAt(r, c));
    }
    return rows;
}

Tolerances TableTolerances(TestDatabase& expected, TestDatabase& actual, const QString& table)
{
    std::map<QString, Declared> e, a;
    {
        UseDatabase use(expected);
        e = DeclaredColumns(table);
    }
    {
        UseDatabase use(actual);
        a = DeclaredColumns(table);
    }
    Tolerances out;
    for (const auto& [name, declared] : e) {
        const auto other = a.find(name);
        if (other != a.end())
            out[name] = {PrecisionOf(declared), PrecisionOf(other->second)};
    }
    return out;
}

std::pair<Precision, Precision> ColumnTolerance(TestDatabase& expected, TestDatabase& actual, const QString& table,
                                                const QString& column)
{
    const Tolerances all = TableTolerances(expected, actual, table);
    const auto found = all.find(column.toUpper());
    if (found == all.end())
        throw std::invalid_argument(("no column " + table + u'.' + column + " in both databases").toStdString());
    return found->second;
}

::testing::AssertionResult SameRows(const Rows& expected, const Rows& actual, const Tolerances& tolerances)
{
    Tolerances byName;  // column names in upper case
    for (const auto& [name, tolerance] : tolerances)
        byName[name.toUpper()] = tolerance;
    QStringList differences;
    if (expected.cells.size() != actual.cells.size())
        differences.append(QStringLiteral("%1 rows where %2 were expected").arg(actual.cells.size()).arg(expected.cells.size()));
    const size_t rows = std::min(expected.cells.size(), actual.cells.size());
    int more = 0;
    for (int c = 0; c < expected.columns.size(); ++c) {
        const QString& name = expected.columns[c];
        int at = -1;
        for (int k = 0; k < actual.columns.size() && at < 0; ++k)
            if (actual.columns[k].compare(name, Qt::CaseInsensitive) == 0)
                at = k;
        if (at < 0) {
            differences.append(QStringLiteral("no column ") + name);
            continue;
        }
        const auto tolerance = byName.find(name.toUpper());
        for (size_t r = 0; r < rows; ++r) {
            const QVariant& e = expected.cells[r][size_t(c)];
            const QVariant& a = actual.cells[r][size_t(at)];
            if (SameCell(e, a, tolerance == byName.end() ? nullptr : &tolerance->second))
                continue;
            if (differences.size() < 12)
                differences.append(QStringLiteral("row %1, %2: %3 where %4 was expected").arg(r).arg(name, Shown(a), Shown(e)));
            else
                ++more;
        }
    }
    if (differences.isEmpty())
        return ::testing::AssertionSuccess();
    if (more > 0)
        differences.append(QStringLiteral("and %1 more").arg(more));
    return ::testing::AssertionFailure() << differences.join(u'\n').toStdString();
}

}  // namespace othertypes
