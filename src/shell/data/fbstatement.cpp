#include "shell/data/fbbulk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "shell/data/fbapi.h"

using namespace Firebird;
using namespace fbapi;

// --------------------------------------------------------------- FbStatement

namespace {

// How a value sits in a message.
enum class Kind : uint8_t { Short, Long, Int64, Float, Double, Text, Varying, Timestamp, Date, Time, Blob, Boolean, Other };

Kind KindOf(unsigned sqlType)
{
    switch (sqlType & ~1u) {
    case SQL_SHORT: return Kind::Short;
    case SQL_LONG: return Kind::Long;
    case SQL_INT64: return Kind::Int64;
    case SQL_FLOAT: return Kind::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return Kind::Double;
    case SQL_TEXT: return Kind::Text;
    case SQL_VARYING: return Kind::Varying;
    case SQL_TIMESTAMP: return Kind::Timestamp;
    case SQL_TYPE_DATE: return Kind::Date;
    case SQL_TYPE_TIME: return Kind::Time;
    case SQL_BLOB: return Kind::Blob;
    case SQL_BOOLEAN: return Kind::Boolean;
    default: return Kind::Other;
    }
}

bool IsNumber(Kind k) { return k <= Kind::Double; }
bool IsWholeNumber(Kind k, int scale) { return k <= Kind::Int64 && scale == 0; }

const char* KindName(Kind k)
{
    switch (k) {
    case Kind::Text:
    case Kind::Varying: return "text";
    case Kind::Timestamp: return "a date and time";
    case Kind::Date: return "a date";
    case Kind::Time: return "a time";
    case Kind::Blob: return "a blob";
    case Kind::Boolean: return "a boolean";
    default: return "no number";
    }
}

// A result column: as declared, and as the statement's output message holds it.
struct OutCol {
    Kind declared = Kind::Other;
    short declaredScale = 0;
    Kind kind = Kind::Other;  // in the message
    short scale = 0;
    unsigned len = 0;
    unsigned offset = 0, nullOffset = 0;
    const char* data = nullptr;
    const short* ind = nullptr;
    bool asked = false;  // ReadAs or a binding chose the message type
    FbStatement::Number number = FbStatement::Number::Int32;
    QString origin;  // "TABLE.COLUMN", or the alias of an expression
    QString alias;
};

// Storage of one input marker's value.
struct InVar {
    union {
        int32_t i32;
        int64_t i64;
        double f64;
        ISC_TIMESTAMP ts;
        ISC_QUAD blobId;
        unsigned char b;
    } num{};
    std::string text;
    QByteArray blob;
    bool pendingBlob = false;
    bool null = true;
    unsigned type = 0;  // the message type of the value set; 0: as declared
    unsigned len = 0;
    unsigned declaredType = 0;
    // The message as it is laid out now.
    unsigned layoutType = 0, layoutLen = 0;
    unsigned offset = 0, nullOffset = 0;
};

// Block-fetch copies from the message into a caller array.
enum class Copy : uint8_t { Int32, DoubleToInt32, Double };

constexpr unsigned kMaxText = 32765;  // the longest VARCHAR value a message holds

[[noreturn, gnu::cold]] void NotANumber(const OutCol& o)
{
    Fail(QStringLiteral("The column %1 cannot be read as a number: it holds %2.")
             .arg(o.origin, QString::fromLatin1(KindName(o.declared))));
}

int64_t RoundToInt64(double v)
{
    if (!(std::fabs(v) < 9.2e18))
        Fail("Value out of range for an integer");
    return int64_t(std::nearbyint(v));  // halves to the even neighbour
}

int32_t RoundToInt32(double v)
{
    const double r = std::nearbyint(v);
    if (!(r >= double(std::numeric_limits<int32_t>::min()) && r <= double(std::numeric_limits<int32_t>::max())))
        Fail("Value out of range for a 32-bit integer");
    return int32_t(r);
}

}  // namespace

struct FbStatement::Impl {
    FbTransaction* tr = nullptr;
    IAttachment* att = nullptr;  // the statement's attachment
    IStatement* stmt = nullptr;
    IResultSet* rs = nullptr;
    FbConnection* conn = nullptr;  // the transaction's, for its errors
    Status st;                     // for the calls of the fetch loops
    unsigned stmtType = 0;

    Metadata declaredIn, declaredOut;
    // Inputs: per marker its value; per named parameter its markers.
    std::vector<InVar> ins;
    std::vector<std::vector<int>> paramVars;
    QStringList names;
    Metadata inMeta;
    MessageBuffer inBuf;
    bool inLaidOut = false;

    // Outputs.
    std::vector<OutCol> outs;
    Metadata outMeta;
    MessageBuffer outBuf;
    bool outLaidOut = false;

    struct Bound {
        int column;
        char* base;
        size_t size;
        Copy copy;
    };
    std::vector<Bound> bound;

    // Also when the statement's constructor failed after the prepare.
    ~Impl()
    {
        closeCursor();
        if (stmt) {
            Status status(conn);
            stmt->free(&status);
            if (status.Failed())
                stmt->release();  // its attachment is gone
        }
    }

    ITransaction* trHandle()
    {
        if (!tr->Active())
            Fail("Transaction is not active");
        if (tr->attachment() != att)
            Fail("The statement belongs to another attachment");
        return tr->handle();
    }

    // ---- inputs

    template <class F>
    void each(int param, F&& f)
    {
        if (param < 0 || param >= int(paramVars.size())) [[unlikely]]
            Fail("Parameter index out of range");
        for (int v : paramVars[size_t(param)]) {
            InVar& s = ins[size_t(v)];
            s.pendingBlob = false;
            s.null = false;
            f(s);
        }
    }

    // Builds the input message for the types of the values set, when they
    // differ from its present layout.
    void layOutInputs()
    {
        bool same = inLaidOut;
        for (const InVar& s : ins)
            same = same && s.type == s.layoutType && s.len <= s.layoutLen;
        if (same)
            return;
        Status status(conn);
        IMetadataBuilder* b = declaredIn->getBuilder(&status);
        status.Check();
        for (unsigned v = 0; v < ins.size(); ++v) {
            InVar& s = ins[v];
            if (s.type == 0)
                continue;
            // A text keeps room for longer ones, so that a loop of texts
            // of growing length lays the message out a few times only.
            unsigned len = s.len;
            if (s.type == SQL_VARYING)
                len = std::min(kMaxText, std::max({len, s.layoutType == SQL_VARYING ? s.layoutLen : 0u, 32u}));
            b->setType(&status, v, s.type);
            b->setLength(&status, v, len);
            b->setScale(&status, v, 0);
            b->setSubType(&status, v, 0);
            if (s.type == SQL_VARYING)
                b->setCharSet(&status, v, 4);  // UTF8, the attachment's
            s.layoutType = s.type;
            s.layoutLen = len;
        }
        IMessageMetadata* m = status.Failed() ? nullptr : b->getMetadata(&status);
        b->release();
        status.Check();
        inMeta = m;
        inBuf.resize(m->getMessageLength(&status));
        for (unsigned v = 0; v < ins.size(); ++v) {
            InVar& s = ins[v];
            s.offset = m->getOffset(&status, v);
            s.nullOffset = m->getNullOffset(&status, v);
            if (s.type == 0) {
                s.layoutType = m->getType(&status, v);
                s.layoutLen = m->getLength(&status, v);
            }
        }
        status.Check();
        inLaidOut = true;
    }

    void writeBlobs()
    {
        for (InVar& s : ins) {
            if (!s.pendingBlob || s.null)
                continue;
            Status status(conn);
            s.num.blobId = ISC_QUAD{};
            IBlob* blob = att->createBlob(&status, trHandle(), &s.num.blobId, 0, nullptr);
            status.Check();
            const char* p = s.blob.constData();
            qsizetype left = s.blob.size();
            while (left > 0) {
                const unsigned n = unsigned(std::min<qsizetype>(left, 32768));
                blob->putSegment(&status, n, p);
                if (status.Failed()) {
                    Status ignored;
                    blob->cancel(&ignored);
                    if (ignored.Failed())
                        blob->release();
                    status.Raise();
                }
                p += n;
                left -= n;
            }
            blob->close(&status);
            if (status.Failed()) {
                blob->release();
                status.Raise();
            }
        }
    }

    // The values into the input message.
    void* inputs()
    {
        if (ins.empty())
            return nullptr;
        layOutInputs();
        writeBlobs();
        char* m = inBuf.data();
        for (const InVar& s : ins) {
            Store<short>(m + s.nullOffset, s.null ? -1 : 0);
            if (s.null)
                continue;
            char* p = m + s.offset;
            switch (s.layoutType) {
            case SQL_LONG: Store(p, s.num.i32); break;
            case SQL_INT64: Store(p, s.num.i64); break;
            case SQL_DOUBLE: Store(p, s.num.f64); break;
            case SQL_TIMESTAMP: Store(p, s.num.ts); break;
            case SQL_BLOB: Store(p, s.num.blobId); break;
            case SQL_BOOLEAN: Store(p, s.num.b); break;
            case SQL_VARYING:
                Store(p, uint16_t(s.text.size()));
                std::memcpy(p + 2, s.text.data(), s.text.size());
                break;
            default: break;
            }
        }
        return m;
    }

    // ---- outputs

    void layOutOutputs()
    {
        if (outLaidOut)
            return;
        Status status(conn);
        // The message type each column is asked for.  Whole numbers come as
        // the integer asked for; integers of floating or scaled columns
        // come as doubles and are rounded here, halves to even.
        struct Type {
            unsigned type, len;
        };
        std::vector<Type> types(outs.size(), Type{0, 0});
        bool differs = false;
        for (unsigned c = 0; c < outs.size(); ++c) {
            const OutCol& o = outs[c];
            if (!o.asked)
                continue;
            Type t{SQL_DOUBLE, 8};
            if (o.number != Number::Double && IsWholeNumber(o.declared, o.declaredScale))
                t = o.number == Number::Int32 ? Type{SQL_LONG, 4} : Type{SQL_INT64, 8};
            const bool same = (declaredOut->getType(&status, c) & ~1u) == t.type &&
                              declaredOut->getLength(&status, c) == t.len && o.declaredScale == 0;
            if (!same) {
                types[c] = t;
                differs = true;
            }
        }
        status.Check();
        if (!differs) {
            // The statement's own message: the engine copies its rows as they are.
            declaredOut->addRef();
            outMeta = declaredOut.get();
        } else {
            IMetadataBuilder* b = declaredOut->getBuilder(&status);
            status.Check();
            for (unsigned c = 0; c < outs.size(); ++c) {
                if (types[c].type == 0)
                    continue;
                b->setType(&status, c, types[c].type);
                b->setLength(&status, c, types[c].len);
                b->setScale(&status, c, 0);
                b->setSubType(&status, c, 0);
            }
            IMessageMetadata* m = status.Failed() ? nullptr : b->getMetadata(&status);
            b->release();
            status.Check();
            outMeta = m;
        }
        IMessageMetadata* m = outMeta.get();
        outBuf.resize(m->getMessageLength(&status));
        for (unsigned c = 0; c < outs.size(); ++c) {
            OutCol& o = outs[c];
            o.kind = KindOf(m->getType(&status, c));
            o.scale = short(m->getScale(&status, c));
            o.len = m->getLength(&status, c);
            o.offset = m->getOffset(&status, c);
            o.nullOffset = m->getNullOffset(&status, c);
            o.data = outBuf.data() + o.offset;
            o.ind = reinterpret_cast<const short*>(outBuf.data() + o.nullOffset);
        }
        status.Check();
        clearRow();
        outLaidOut = true;
    }

    // Every column reads NULL (before the first row and after the last).
    void clearRow()
    {
        for (const OutCol& o : outs)
            Store<short>(outBuf.data() + o.nullOffset, -1);
    }

    void ask(int column, Number number)
    {
        OutCol& o = outs.at(size_t(column));
        if (!IsNumber(o.declared))
            NotANumber(o);
        if (o.asked && o.number == number)
            return;
        if (rs)
            Fail("A column's type cannot change while its cursor is open");
        o.asked = true;
        o.number = number;
        outLaidOut = false;
    }

    void closeCursor()
    {
        if (!rs)
            return;
        Status status(conn);
        rs->close(&status);
        if (status.Failed())
            rs->release();  // a cursor of an ended transaction is closed already
        rs = nullptr;
    }

    const OutCol& col(int c) const
    {
        if (c < 0 || c >= int(outs.size())) [[unlikely]]
            Fail("Column index out of range");
        return outs[size_t(c)];
    }
};

FbStatement::FbStatement(FbTransaction& transaction, const QString& sql) : d(std::make_unique<Impl>())
{
    d->tr = &transaction;
    d->conn = &transaction.Connection();
    d->st.connection = d->conn;
    d->att = transaction.attachment();
    ITransaction* tr = d->trHandle();
    PositionalSql ps = ToPositionalSql(sql);
    d->names = std::move(ps.names);
    const QByteArray text = ps.text.toUtf8();

    Status& st = d->st;
    d->stmt = d->att->prepare(&st, tr, 0, text.constData(), SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
    st.Check();
    d->stmtType = d->stmt->getType(&st);
    d->declaredIn = d->stmt->getInputMetadata(&st);
    d->declaredOut = d->stmt->getOutputMetadata(&st);
    st.Check();

    // Inputs: every marker starts NULL; named parameters map to the
    // markers that use them.
    const unsigned nin = d->declaredIn->getCount(&st);
    d->ins.resize(nin);
    for (unsigned v = 0; v < nin; ++v)
        d->ins[v].declaredType = d->declaredIn->getType(&st, v);
    st.Check();
    if (d->names.isEmpty()) {
        for (unsigned v = 0; v < nin; ++v)
            d->paramVars.push_back({int(v)});
    } else {
        if (ps.occurrences.size() != nin)
            Fail("A statement with :NAME parameters cannot also use \"?\" markers");
        d->paramVars.resize(size_t(d->names.size()));
        for (unsigned v = 0; v < nin; ++v)
            d->paramVars[size_t(ps.occurrences[v])].push_back(int(v));
    }

    // Outputs as declared, until a reader asks for other types.
    const unsigned nout = d->declaredOut->getCount(&st);
    d->outs.resize(nout);
    for (unsigned c = 0; c < nout; ++c) {
        OutCol& o = d->outs[c];
        o.declared = KindOf(d->declaredOut->getType(&st, c));
        o.declaredScale = short(d->declaredOut->getScale(&st, c));
        const char* relation = d->declaredOut->getRelation(&st, c);
        const char* field = d->declaredOut->getField(&st, c);
        o.alias = QString::fromUtf8(d->declaredOut->getAlias(&st, c));
        o.origin = relation && *relation && field && *field
                       ? QString::fromUtf8(relation) + u'.' + QString::fromUtf8(field)
                       : o.alias;
    }
    st.Check();
    d->layOutOutputs();
}

FbStatement::~FbStatement() = default;

FbTransaction& FbStatement::Transaction() const { return *d->tr; }

int FbStatement::ParamCount() const { return int(d->paramVars.size()); }

int FbStatement::ParamIndex(const QString& name) const
{
    return int(d->names.indexOf(name.trimmed().toUpper()));
}

void FbStatement::SetNull(int param)
{
    d->each(param, [](InVar& s) { s.null = true; });
}

void FbStatement::SetInt(int param, int32_t value)
{
    d->each(param, [&](InVar& s) {
        if ((s.declaredType & ~1u) == SQL_BOOLEAN) {  // the engine converts no number to a boolean
            s.num.b = value != 0;
            s.type = SQL_BOOLEAN;
            s.len = 1;
        } else {
            s.num.i32 = value;
            s.type = SQL_LONG;
            s.len = 4;
        }
    });
}

void FbStatement::SetInt64(int param, int64_t value)
{
    d->each(param, [&](InVar& s) {
        s.num.i64 = value;
        s.type = SQL_INT64;
        s.len = 8;
    });
}

void FbStatement::SetDouble(int param, double value)
{
    d->each(param, [&](InVar& s) {
        s.num.f64 = value;
        s.type = SQL_DOUBLE;
        s.len = 8;
    });
}

void FbStatement::SetText(int param, std::string_view utf8)
{
    // A text for a blob column (a memo) goes as blob data, whatever its
    // length; a text marker holds at most 32,765 bytes.
    bool blob = false;
    if (param >= 0 && param < int(d->paramVars.size()))
        for (int v : d->paramVars[size_t(param)])
            blob = blob || (d->ins[size_t(v)].declaredType & ~1u) == SQL_BLOB;
    if (blob) {
        SetBlob(param, QByteArray(utf8.data(), qsizetype(utf8.size())));
        return;
    }
    if (utf8.size() > kMaxText)
        Fail("Text parameter too long");
    d->each(param, [&](InVar& s) {
        s.text.assign(utf8);  // keeps its capacity from row to row
        s.type = SQL_VARYING;
        s.len = unsigned(s.text.size());
    });
}

void FbStatement::SetText(int param, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    SetText(param, std::string_view(utf8.constData(), size_t(utf8.size())));
}

void FbStatement::SetTimestamp(int param, TDateTime value)
{
    const ISC_TIMESTAMP ts = ToIscTimestamp(value);
    d->each(param, [&](InVar& s) {
        s.num.ts = ts;
        s.type = SQL_TIMESTAMP;
        s.len = sizeof(ISC_TIMESTAMP);
    });
}

void FbStatement::SetBlob(int param, const QByteArray& bytes)
{
    d->each(param, [&](InVar& s) {
        s.blob = bytes;
        s.pendingBlob = true;
        s.type = SQL_BLOB;
        s.len = sizeof(ISC_QUAD);
    });
}

void FbStatement::RequireNumber(int param, const QString& column) const
{
    if (param < 0 || param >= int(d->paramVars.size()))
        Fail("Parameter index out of range");
    for (int v : d->paramVars[size_t(param)]) {
        const Kind k = KindOf(d->ins[size_t(v)].declaredType);
        if (!IsNumber(k))
            Fail(QStringLiteral("The column %1 cannot take a number: it holds %2.")
                     .arg(column, QString::fromLatin1(KindName(k))));
    }
}

void FbStatement::Execute()
{
    if (d->stmtType == isc_info_sql_stmt_select || d->stmtType == isc_info_sql_stmt_select_for_upd) {
        Open();
        return;
    }
    ITransaction* tr = d->trHandle();
    void* in = d->inputs();
    d->layOutOutputs();
    d->clearRow();
    const bool rows = !d->outs.empty();
    Status& st = d->st;
    d->stmt->execute(&st, tr, in ? d->inMeta.get() : nullptr, in, rows ? d->outMeta.get() : nullptr,
                     rows ? d->outBuf.data() : nullptr);
    st.Check();
}

void FbStatement::Open()
{
    Close();
    ITransaction* tr = d->trHandle();
    void* in = d->inputs();
    d->layOutOutputs();
    Status& st = d->st;
    d->rs = d->stmt->openCursor(&st, tr, in ? d->inMeta.get() : nullptr, in, d->outMeta.get(), 0);
    st.Check();
    d->clearRow();
}

bool FbStatement::Fetch()
{
    if (!d->rs)
        return false;
    Status& st = d->st;
    const int rc = d->rs->fetchNext(&st, d->outBuf.data());
    if (rc == IStatus::RESULT_OK) [[likely]]
        return true;
    if (rc == IStatus::RESULT_NO_DATA) {
        Close();
        d->clearRow();
        return false;
    }
    st.Raise();
}

void FbStatement::Close() { d->closeCursor(); }

void FbStatement::ReadAs(int column, Number type)
{
    d->col(column);
    d->ask(column, type);
}

void FbStatement::BindInts(int column, int32_t* values)
{
    ReadAs(column, Number::Int32);
    const OutCol& o = d->outs[size_t(column)];
    const Copy copy = IsWholeNumber(o.declared, o.declaredScale) ? Copy::Int32 : Copy::DoubleToInt32;
    d->bound.push_back({column, reinterpret_cast<char*>(values), sizeof(int32_t), copy});
}

void FbStatement::BindDoubles(int column, double* values)
{
    ReadAs(column, Number::Double);
    d->bound.push_back({column, reinterpret_cast<char*>(values), sizeof(double), Copy::Double});
}

int FbStatement::FetchBlock(int rows)
{
    if (!d->rs)
        return 0;
    Status& st = d->st;
    IResultSet* rs = d->rs;
    char* const msg = d->outBuf.data();
    // Where each bound column sits in the message.
    struct Source {
        const char* value;
        const short* ind;
        char* base;
        size_t size;
        Copy copy;
    };
    Source sources[32];
    std::vector<Source> more;
    Source* src = sources;
    const size_t n = d->bound.size();
    if (n > std::size(sources)) {
        more.resize(n);
        src = more.data();
    }
    for (size_t i = 0; i < n; ++i) {
        const Impl::Bound& b = d->bound[i];
        const OutCol& o = d->outs[size_t(b.column)];
        src[i] = {o.data, o.ind, b.base, b.size, b.copy};
    }
    int k = 0;
    for (; k < rows; ++k) {
        const int rc = rs->fetchNext(&st, msg);
        if (rc != IStatus::RESULT_OK) [[unlikely]] {
            if (rc != IStatus::RESULT_NO_DATA)
                st.Raise();
            Close();
            d->clearRow();
            break;
        }
        for (size_t i = 0; i < n; ++i) {
            const Source& s = src[i];
            char* to = s.base + size_t(k) * s.size;
            if (*s.ind < 0) [[unlikely]] {
                std::memset(to, 0, s.size);  // NULL reads as 0
                continue;
            }
            switch (s.copy) {
            case Copy::Int32: std::memcpy(to, s.value, 4); break;
            case Copy::Double: std::memcpy(to, s.value, 8); break;
            case Copy::DoubleToInt32: Store(to, RoundToInt32(Load<double>(s.value))); break;
            }
        }
    }
    return k;
}

int FbStatement::RowsAffected() const
{
    const unsigned char item = isc_info_sql_records;
    unsigned char info[64] = {};
    Status st(d->conn);
    d->stmt->getInfo(&st, 1, &item, sizeof info, info);
    st.Check();
    if (info[0] != isc_info_sql_records)
        return 0;
    // Counts follow as (item, 2-byte length, value) up to isc_info_end.
    int rows = 0;
    const unsigned char* p = info + 3;
    const unsigned char* const end = info + sizeof info;
    while (p + 3 <= end && *p != isc_info_end) {
        const unsigned char what = *p;
        const int length = int(isc_portable_integer(p + 1, 2));
        if (p + 3 + length > end)
            break;
        const int count = int(isc_portable_integer(p + 3, short(length)));
        if (what == isc_info_req_insert_count || what == isc_info_req_update_count ||
            what == isc_info_req_delete_count)
            rows += count;
        p += 3 + length;
    }
    return rows;
}

QString FbStatement::Plan() const
{
    Status st(d->conn);
    const char* plan = d->stmt->getPlan(&st, false);
    st.Check();
    return plan ? QString::fromUtf8(plan).trimmed() : QString();
}

int FbStatement::ColumnCount() const { return int(d->outs.size()); }

int FbStatement::ColumnIndex(const QString& name) const
{
    const QString wanted = name.trimmed();
    for (int c = 0; c < int(d->outs.size()); ++c)
        if (d->outs[size_t(c)].alias.compare(wanted, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString FbStatement::ColumnName(int column) const { return d->col(column).alias; }

QString FbStatement::ColumnOrigin(int column) const { return d->col(column).origin; }

bool FbStatement::IsNull(int column) const { return *d->col(column).ind < 0; }

FbStatement::ColumnType FbStatement::Type(int column) const
{
    const OutCol& o = d->col(column);
    switch (o.declared) {
    case Kind::Short:
    case Kind::Long: return o.declaredScale == 0 ? ColumnType::Int32 : ColumnType::Scaled;
    case Kind::Int64: return o.declaredScale == 0 ? ColumnType::Int64 : ColumnType::Scaled;
    case Kind::Float:
    case Kind::Double: return ColumnType::Floating;
    case Kind::Text:
    case Kind::Varying: return ColumnType::Text;
    case Kind::Timestamp: return ColumnType::Timestamp;
    case Kind::Date: return ColumnType::Date;
    case Kind::Time: return ColumnType::Time;
    case Kind::Blob: return ColumnType::Blob;
    case Kind::Boolean: return ColumnType::Boolean;
    case Kind::Other: break;
    }
    return ColumnType::Other;
}

namespace {

// An exact number's raw integer (its scale apart); false for a floating
// column.
bool Exact(const OutCol& o, int64_t& raw)
{
    switch (o.kind) {
    case Kind::Short: raw = Load<int16_t>(o.data); return true;
    case Kind::Long: raw = Load<int32_t>(o.data); return true;
    case Kind::Int64: raw = Load<int64_t>(o.data); return true;
    case Kind::Boolean: raw = *o.data != 0; return true;
    default: return false;
    }
}

double Floating(const OutCol& o)
{
    switch (o.kind) {
    case Kind::Float: return Load<float>(o.data);
    case Kind::Double: return Load<double>(o.data);
    default: NotANumber(o);
    }
}

}  // namespace

int64_t FbStatement::Int64(int column) const
{
    const OutCol& o = d->col(column);
    if (*o.ind < 0)
        return 0;
    int64_t raw = 0;
    if (Exact(o, raw))
        return o.scale < 0 ? RoundToInt64(double(raw) / Pow10(-o.scale)) : raw;
    return RoundToInt64(Floating(o));
}

int32_t FbStatement::Int(int column) const
{
    const OutCol& o = d->col(column);
    if (*o.ind < 0)
        return 0;
    if (o.kind == Kind::Long && o.scale == 0) [[likely]]
        return Load<int32_t>(o.data);
    if (o.kind == Kind::Double || o.kind == Kind::Float)
        return RoundToInt32(Floating(o));
    const int64_t v = Int64(column);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        Fail("Value out of range for a 32-bit integer");
    return int32_t(v);
}

double FbStatement::Double(int column) const
{
    const OutCol& o = d->col(column);
    if (*o.ind < 0)
        return 0;
    if (o.kind == Kind::Double) [[likely]]
        return Load<double>(o.data);
    int64_t raw = 0;
    if (Exact(o, raw))
        return o.scale < 0 ? double(raw) / Pow10(-o.scale) : double(raw) * Pow10(o.scale);
    return Floating(o);
}

std::string_view FbStatement::TextView(int column) const
{
    const OutCol& o = d->col(column);
    if (*o.ind < 0)
        return {};
    if (o.kind == Kind::Varying)
        return {o.data + 2, size_t(Load<uint16_t>(o.data))};
    if (o.kind == Kind::Text) {
        size_t n = size_t(o.len);
        while (n > 0 && o.data[n - 1] == ' ')
            --n;
        return {o.data, n};
    }
    Fail(QStringLiteral("The column %1 does not hold text").arg(o.origin));
}

QString FbStatement::Text(int column) const
{
    const std::string_view v = TextView(column);
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

TDateTime FbStatement::Timestamp(int column) const
{
    const OutCol& o = d->col(column);
    if (*o.ind < 0)
        return 0;
    if (o.kind == Kind::Timestamp) {
        const ISC_TIMESTAMP ts = Load<ISC_TIMESTAMP>(o.data);
        return FromIscTimestamp(ts.timestamp_date, ts.timestamp_time);
    }
    if (o.kind == Kind::Date)
        return FromIscTimestamp(Load<ISC_DATE>(o.data), 0);
    Fail(QStringLiteral("The column %1 does not hold a date").arg(o.origin));
}

QByteArray FbStatement::Blob(int column) const
{
    const OutCol& o = d->col(column);
    if (*o.ind < 0)
        return {};
    if (o.kind != Kind::Blob)
        Fail(QStringLiteral("The column %1 does not hold a blob").arg(o.origin));
    ISC_QUAD id = Load<ISC_QUAD>(o.data);
    Status st(d->conn);
    IBlob* blob = d->att->openBlob(&st, d->trHandle(), &id, 0, nullptr);
    st.Check();
    QByteArray bytes;
    char buf[32768];
    for (;;) {
        unsigned got = 0;
        const int rc = blob->getSegment(&st, sizeof buf, buf, &got);
        if (rc == IStatus::RESULT_NO_DATA)
            break;
        if (rc != IStatus::RESULT_OK && rc != IStatus::RESULT_SEGMENT) {
            blob->release();
            st.Raise();
        }
        bytes.append(buf, got);
    }
    blob->close(&st);
    if (st.Failed()) {
        blob->release();
        st.Raise();
    }
    return bytes;
}
