#pragma once
// The program's road to its Firebird database: attachments, transactions
// with explicit parameters, and prepared statements whose values travel in
// typed message buffers (the engine's object API; no variant per value, no
// conversion layer of a driver).  Every read and write of the program runs
// here, the many rows of the sample loads and the session import as well
// as the queries built on it (ibquery.h).
//
// Parameters are written ":NAME" in the statement text, as in the queries; a
// name used twice binds both places.  ParamIndex gives the index of a name
// once, and the Set... calls take that index.  A text without names may use
// plain "?" markers instead, indexed 0, 1, ... in order.
//
// Columns are taken as the database declares them: a database file from
// another installation may hold SMALLINT, BIGINT, FLOAT or NUMERIC(p,s)
// where our own schema has INTEGER or DOUBLE PRECISION.  A reader says once
// per statement what it wants of a numeric column (ReadAs, BindInts,
// BindDoubles) and the engine delivers that type; the getters convert
// whatever is declared.  Integers taken from floating or scaled columns are
// rounded to the nearest, halves to even.
//
// Text goes in and out as UTF-8 (the attachment's character set).  Errors
// are DatabaseError carrying the engine's own message (its lines joined by
// line breaks) and its error codes.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "platform/tdatetime.h"
#include "shell/data/dbcommon.h"

namespace Firebird {
class IAttachment;
class ITransaction;
}  // namespace Firebird

class FbStatement;
class FbTransaction;

// One attachment to a database.
class FbConnection {
public:
    FbConnection();
    ~FbConnection();  // detaches
    FbConnection(const FbConnection&) = delete;
    FbConnection& operator=(const FbConnection&) = delete;

    // Attaches to a database in Firebird's own form: a plain path through
    // the embedded engine, "host:path" or "host/port:path" through that
    // server.  Detaches first when attached.  Throws DatabaseError.
    void Attach(const QString& database, const QString& user, const QString& password);
    // Rolls nothing back (the transactions are their owners'); never throws.
    void Detach();
    // Attached, or lost and to be attached again by the next transaction.
    bool IsOpen() const { return att_ != nullptr || lost_; }
    // Changes at every attach and detach: a transaction or statement made
    // before belongs to an attachment that is gone.
    uint64_t Epoch() const { return epoch_; }
    // The engine's attachment, for programs that talk to the engine
    // directly beside the program's own road (the benchmarks' baselines);
    // null when not attached.
    Firebird::IAttachment* Interface() const { return att_; }

    // A check every commit of a read-write transaction on this connection
    // runs first.  When it throws, the transaction is rolled back and the
    // check's error reaches the committer, so nothing of it counts as
    // stored.
    void SetCommitCheck(std::function<void()> check) { commitCheck_ = std::move(check); }

    // The engine reported the attachment lost (a server that stopped, a
    // network failure, an attachment ended from elsewhere): the next
    // transaction to start attaches again, once per try.
    void NoteLost() { lost_ = true; }
    bool Lost() const { return lost_; }

private:
    // Attaches again after a loss; a failure says so and leaves the
    // connection lost, for the next try.
    void reattach();

    friend class FbTransaction;
    friend class FbStatement;
    Firebird::IAttachment* att_ = nullptr;
    uint64_t epoch_ = 0;
    std::unordered_set<FbTransaction*> active_;  // transactions active on it
    std::function<void()> commitCheck_;
    bool lost_ = false;
    QString database_, user_, password_;  // of the last attach
};

// A transaction on a connection.
class FbTransaction {
public:
    // The attachment is taken from the connection when the transaction
    // starts, so a reopened connection is followed.
    explicit FbTransaction(FbConnection& connection);
    ~FbTransaction();  // rolls back a transaction still active
    FbTransaction(const FbTransaction&) = delete;
    FbTransaction& operator=(const FbTransaction&) = delete;

    // Read-only, read committed with record versions, no wait: every read
    // sees the latest committed version of each row.
    void StartRead();
    // Read-write, concurrency (snapshot), wait: a write that needs a row held
    // by another transaction waits at most lockTimeoutSeconds and then fails;
    // 0 waits without limit.
    void StartWrite(int lockTimeoutSeconds);

    bool Active() const { return tr_ != nullptr; }
    // Changes every time a transaction starts on this object.
    uint64_t Generation() const { return generation_; }
    FbConnection& Connection() const { return *connection_; }
    // Ends the transaction whatever happens: when the connection's commit
    // check (for a read-write transaction) or the commit itself fails, the
    // transaction is rolled back (its locks released) and the error is
    // thrown.
    void Commit();
    // Never throws; nothing happens when no transaction is active.
    void Rollback();

private:
    friend class FbStatement;
    void start(const unsigned char* tpb, unsigned length);
    Firebird::ITransaction* handle() const;
    Firebird::IAttachment* attachment() const;

    FbConnection* connection_;
    Firebird::IAttachment* att_ = nullptr;  // the attachment it was started on
    Firebird::ITransaction* tr_ = nullptr;  // null: not active
    bool writes_ = false;
    uint64_t generation_ = 0;
};

// A statement prepared once on a transaction's attachment and run any
// number of times, each time in the transaction as it is then (a statement
// may outlive one transaction and run in the next).
class FbStatement {
public:
    // Prepares the statement; the transaction must be active.  Throws
    // DatabaseError for a statement the engine refuses.
    FbStatement(FbTransaction& transaction, const QString& sql);
    ~FbStatement();
    FbStatement(const FbStatement&) = delete;
    FbStatement& operator=(const FbStatement&) = delete;

    FbTransaction& Transaction() const;

    // Input parameters.  ParamIndex: -1 for a name the text does not have.
    // Values stay bound until set again, so a loop sets only what changes.
    // The engine converts each value to the type the database declares (a
    // double into a SMALLINT column is rounded, a value out of the column's
    // range fails the statement).
    int ParamCount() const;
    int ParamIndex(const QString& name) const;
    void SetNull(int param);
    void SetInt(int param, int32_t value);
    void SetInt64(int param, int64_t value);
    void SetDouble(int param, double value);
    void SetText(int param, std::string_view utf8);
    void SetText(int param, const QString& value);
    void SetTimestamp(int param, TDateTime value);
    void SetBlob(int param, const QByteArray& bytes);  // blob contents; written when the statement runs
    // For a writer of numbers: throws DatabaseError naming `column`
    // ("TABLE.COLUMN") when the database declares the parameter's place as
    // anything but a number, where the engine would store the number as
    // text that no reader takes back.
    void RequireNumber(int param, const QString& column) const;

    // Runs a statement that returns no rows (or one row, for
    // "insert ... returning" and procedures: read it with the getters); a
    // select is opened as by Open.
    void Execute();
    // Runs a select and opens its forward-only cursor; Fetch moves to the
    // next row and gives false after the last one (the cursor is then
    // closed).  Opening again closes a cursor still open.
    void Open();
    bool Fetch();
    void Close();

    // What a numeric result column is read as, asked for once before the
    // cursor opens (it holds for every later Open).  Throws DatabaseError
    // naming the column ("TABLE.COLUMN") when it holds no number.
    enum class Number { Int32, Int64, Double };
    void ReadAs(int column, Number type);

    // Rows straight into caller arrays: BindInts / BindDoubles send a
    // result column's values to an array, the k-th row of each FetchBlock
    // to index k; the array must take as many values as a block asks for
    // and live while it is bound.  Any numeric column binds to either (as
    // ReadAs); a column that holds no number throws DatabaseError naming
    // it.  NULL arrives as 0.  FetchBlock fetches up to `rows` rows of the
    // open cursor and gives how many (fewer only at the end, then the
    // cursor is closed; 0 after that).  The getters do not read the rows of
    // a block.
    void BindInts(int column, int32_t* values);
    void BindDoubles(int column, double* values);
    int FetchBlock(int rows);

    // Rows the last Execute inserted, updated and deleted.
    int RowsAffected() const;

    // The engine's access plan of the statement ("PLAN (T ORDER IDX)").
    QString Plan() const;

    // Result columns: index by name (case-insensitive; -1 when there is
    // none), to be looked up once before the fetch loop.  Getters read the
    // current row; a NULL value reads as 0, 0.0, "" or empty; numbers
    // convert between integer and floating types (scaled NUMERIC columns
    // too), other mismatches throw DatabaseError naming the column.
    int ColumnCount() const;
    int ColumnIndex(const QString& name) const;
    QString ColumnName(int column) const;
    // "TABLE.COLUMN" of a result column (its name alone for an expression).
    QString ColumnOrigin(int column) const;
    // What a column holds as the database declares it, for readers of any
    // statement's rows: whole numbers (up to 32 and 64 bits), scaled exact
    // numbers, floating numbers, text, date-times, dates, times, blobs,
    // booleans.
    enum class ColumnType { Int32, Int64, Scaled, Floating, Text, Timestamp, Date, Time, Blob, Boolean, Other };
    ColumnType Type(int column) const;
    bool IsNull(int column) const;
    int32_t Int(int column) const;
    int64_t Int64(int column) const;
    double Double(int column) const;
    // UTF-8 bytes in the statement's buffer, valid until the next fetch; a
    // CHAR column comes without its padding blanks.
    std::string_view TextView(int column) const;
    QString Text(int column) const;
    TDateTime Timestamp(int column) const;  // TIMESTAMP or DATE
    QByteArray Blob(int column) const;      // reads the blob's contents

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
