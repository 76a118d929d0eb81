#pragma once
// Bare client API loops of the benchmarks, on the engine's object API (the
// fastest plain way here): a failed call ends the run with the engine's
// first message.
#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/data/fbbulk.h"
#include "shell/data/ubazy.h"

namespace bench {

inline void Check(const ISC_STATUS* status)
{
    if (status[0] == 1 && status[1] != 0) {
        char buf[512];
        const ISC_STATUS* p = status;
        fb_interpret(buf, sizeof buf, &p);
        throw std::runtime_error(buf);
    }
}

// A status of the object API whose errors end the run.
class Status : public Firebird::CheckStatusWrapper {
public:
    Status() : CheckStatusWrapper(Firebird::fb_get_master_interface()->getStatus()) {}
    ~Status() { dispose(); }
    void Check() const
    {
        if (getState() & Firebird::IStatus::STATE_ERRORS)
            bench::Check(getErrors());
    }
};

inline double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The engine's attachment of a data module's connection.
inline Firebird::IAttachment* Attachment(FbConnection& connection)
{
    if (!connection.Interface())
        throw std::runtime_error("the database is not open");
    return connection.Interface();
}

// The same attachment as a handle of the legacy calls.
inline isc_db_handle IscAttachment(FbConnection& connection)
{
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = 0;
    fb_get_database_handle(status, &handle, Attachment(connection));
    Check(status);
    return handle;
}

// One sample as the plain fetch keeps it: the POZYCJE columns the analysis
// loads use.
struct RawSample {
    int32_t typ, obroty, accx, accy, gpsx, gpsy, gyro1, gyro2, sektor, dataSs, okrazenie, predkosc;
    double temp1, temp2;
};

// The plainest read of the samples of sessions: those columns of the rows
// in DATA_SS order, one statement prepared once and opened per session in
// one read-only read-committed transaction, each row fetched into one
// message of exactly those types (a struct of the message's own layout)
// and copied into a plain array of structs.  The array keeps its capacity
// from run to run, so that after the first the fetch pays for no growth at
// all.  Gives the number of rows.
inline size_t FetchSamples(const std::vector<int>& ids, std::vector<RawSample>& samples)
{
    using namespace Firebird;
    samples.clear();
    IAttachment* att = Attachment(DM->TransBrowse.Database());
    Status st;
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                        isc_tpb_nowait};
    ITransaction* tr = att->startTransaction(&st, sizeof tpb, tpb);
    st.Check();
    IStatement* stmt = att->prepare(&st, tr, 0,
                                    "select TYP_PROBKI, OBROTY, ACCX, ACCY, GPSX, GPSY, GYRO1, GYRO2, SEKTOR, DATA_SS, "
                                    "OKRAZENIE, PREDKOSC_GPS, TEMP1, TEMP2 from POZYCJE where ID_NAGLOWKA = ? "
                                    "order by data_ss",
                                    SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
    st.Check();

    // The messages as structs: each value followed by its NULL flag, at
    // the places the engine lays them out (checked below).
    struct Int {
        int32_t value;
        int16_t null;
    };
    struct Real {
        double value;
        int16_t null;
    };
    struct Row {
        Int ints[12];
        Real temps[2];
    } row{};
    struct Param {
        Int id;
    } param{};
    // The statement's own messages: on the program's schema exactly the
    // types the struct holds (INTEGER and DOUBLE PRECISION).
    constexpr unsigned kColumns = 14;
    IMessageMetadata* outMeta = stmt->getOutputMetadata(&st);
    IMessageMetadata* inMeta = stmt->getInputMetadata(&st);
    st.Check();
    if (outMeta->getCount(&st) != kColumns)
        throw std::runtime_error("the message is not laid out as the struct");
    for (unsigned c = 0; c < kColumns; ++c) {
        if (outMeta->getType(&st, c) != (c < 12 ? unsigned(SQL_LONG) : unsigned(SQL_DOUBLE)))
            throw std::runtime_error("the columns are not of the program's own schema");
        const char* value = c < 12 ? reinterpret_cast<const char*>(&row.ints[c].value)
                                   : reinterpret_cast<const char*>(&row.temps[c - 12].value);
        const char* null = c < 12 ? reinterpret_cast<const char*>(&row.ints[c].null)
                                  : reinterpret_cast<const char*>(&row.temps[c - 12].null);
        const char* base = reinterpret_cast<const char*>(&row);
        if (outMeta->getOffset(&st, c) != unsigned(value - base) || outMeta->getNullOffset(&st, c) != unsigned(null - base))
            throw std::runtime_error("the message is not laid out as the struct");
    }
    if (outMeta->getMessageLength(&st) > sizeof row || inMeta->getMessageLength(&st) > sizeof param)
        throw std::runtime_error("the message is not laid out as the struct");

    auto v = [&](int c) { return row.ints[c].null ? 0 : row.ints[c].value; };
    auto t = [&](int c) { return row.temps[c].null ? 0.0 : row.temps[c].value; };
    for (int id : ids) {
        param.id = {id, 0};
        IResultSet* rs = stmt->openCursor(&st, tr, inMeta, &param, outMeta, 0);
        st.Check();
        while (rs->fetchNext(&st, &row) == IStatus::RESULT_OK)
            samples.push_back({v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9), v(10), v(11), t(0), t(1)});
        st.Check();
        rs->close(&st);
        st.Check();
    }
    inMeta->release();
    outMeta->release();
    stmt->free(&st);
    tr->commit(&st);
    st.Check();
    return samples.size();
}

}  // namespace bench
