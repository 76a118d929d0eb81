#pragma once
// Databases whose base tables declare the program's columns with other
// types than its own schema does, for tests that hold what the program
// stores and shows there against the same work on its own schema: the
// database made from othertypes_schema.sql, working on one of two open test
// databases, and rows compared to the precision their columns hold.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "support/testdb.h"

class MemTable;
class TDM;

namespace othertypes {

// A column of the fixture declared with another type ("VARCHAR(40)").
struct Redeclared {
    QString table;
    QString column;
    QString type;
};

// The statements of othertypes_schema.sql with the redeclared columns
// changed; throws std::invalid_argument for a column the file does not
// declare in that table.
QStringList FixtureStatements(const std::vector<Redeclared>& changes = {});

// A test database whose base tables are the fixture's (instead of the
// program's schema), then the schema upgrade as at a user's first start.
class OtherTypesDatabase : public TestDatabase {
public:
    explicit OtherTypesDatabase(const std::vector<Redeclared>& changes = {});
};

// While it lives, DM is the data module of the given database; then the
// one before again.
class UseDatabase {
public:
    explicit UseDatabase(TestDatabase& db);
    ~UseDatabase();
    UseDatabase(const UseDatabase&) = delete;
    UseDatabase& operator=(const UseDatabase&) = delete;

private:
    TDM* previous_;
};

// A column as its database declares it (RDB$FIELDS).
struct Declared {
    int type = 0;  // RDB$FIELD_TYPE
    int subType = 0;
    int precision = 0;
    int scale = 0;   // below 0 for scaled numbers
    int length = 0;  // characters of a text
    // As a declaration would read: "BIGINT", "NUMERIC(15,4)", "VARCHAR(40)".
    QString Sql() const;
};
// The columns of a table of DM's database by name.
std::map<QString, Declared> DeclaredColumns(const QString& table);

// How far a number read from a column may lie from the number written:
// nothing for whole numbers, half the last decimal of a scaled number,
// half a unit in the last place of FLOAT and DOUBLE PRECISION (relative).
struct Precision {
    double absolute = 0;
    double relative = 0;
};
Precision PrecisionOf(const Declared& column);

// A table as read or shown: its column names and a value per cell (an
// invalid QVariant for NULL).
struct Rows {
    QStringList columns;
    std::vector<std::vector<QVariant>> cells;
};
// Runs a select on DM's read transaction.
Rows ReadRows(const QString& sql);
Rows RowsOf(const MemTable& table);

// For columns whose numbers may differ between two databases, the
// precision each holds them in; other columns compare exactly.
using Tolerances = std::map<QString, std::pair<Precision, Precision>>;
// The tolerances of every column of a table as the two databases declare it.
Tolerances TableTolerances(TestDatabase& expected, TestDatabase& actual, const QString& table);
// Those of one column, for a value taken from it.
std::pair<Precision, Precision> ColumnTolerance(TestDatabase& expected, TestDatabase& actual, const QString& table,
                                                const QString& column);

// Whether actual holds the rows of expected: as many, and in every column
// of expected the same value, NULL for NULL, numbers within the sum of the
// column's two precisions.  The failure names the first differences.
::testing::AssertionResult SameRows(const Rows& expected, const Rows& actual, const Tolerances& tolerances = {});

}  // namespace othertypes
