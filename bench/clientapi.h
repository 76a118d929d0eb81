#pragma once
// Bare client API loops of the benchmarks, on the engine's object API (the
// fastest plain way here): a failed call ends the run with the engine's
// first message.
#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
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
// message of exactly those types and copied into a plain array of structs.
// The array keeps its capacity from run to run, so that after the first
// the fetch pays for no growth at all.  Gives the number of rows.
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
    constexpr unsigned kColumns = 14;
    IMetadataBuilder* out = Firebird::fb_get_master_interface()->getMetadataBuilder(&st, kColumns);
    for (unsigned c = 0; c < kColumns; ++c) {
        out->setType(&st, c, c < 12 ? SQL_LONG : SQL_DOUBLE);
        out->setLength(&st, c, c < 12 ? 4 : 8);
    }
    IMessageMetadata* outMeta = out->getMetadata(&st);
    out->release();
    IMetadataBuilder* in = Firebird::fb_get_master_interface()->getMetadataBuilder(&st, 1);
    in->setType(&st, 0, SQL_LONG);
    in->setLength(&st, 0, 4);
    IMessageMetadata* inMeta = in->getMetadata(&st);
    in->release();
    st.Check();
    std::vector<unsigned> offsets(kColumns), nulls(kColumns);
    for (unsigned c = 0; c < kColumns; ++c) {
        offsets[c] = outMeta->getOffset(&st, c);
        nulls[c] = outMeta->getNullOffset(&st, c);
    }
    std::vector<uint64_t> outWords((outMeta->getMessageLength(&st) + 7) / 8);
    std::vector<uint64_t> inWords((inMeta->getMessageLength(&st) + 7) / 8);
    char* msg = reinterpret_cast<char*>(outWords.data());
    char* param = reinterpret_cast<char*>(inWords.data());
    const unsigned paramNull = inMeta->getNullOffset(&st, 0);
    st.Check();
    auto value = [&](unsigned c) {
        int16_t null;
        std::memcpy(&null, msg + nulls[c], 2);
        int32_t v = 0;
        if (null == 0)
            std::memcpy(&v, msg + offsets[c], 4);
        return v;
    };
    auto real = [&](unsigned c) {
        int16_t null;
        std::memcpy(&null, msg + nulls[c], 2);
        double v = 0;
        if (null == 0)
            std::memcpy(&v, msg + offsets[c], 8);
        return v;
    };
    for (int id : ids) {
        std::memcpy(param + inMeta->getOffset(&st, 0), &id, 4);
        std::memset(param + paramNull, 0, 2);
        IResultSet* rs = stmt->openCursor(&st, tr, inMeta, param, outMeta, 0);
        st.Check();
        while (rs->fetchNext(&st, msg) == IStatus::RESULT_OK)
            samples.push_back({value(0), value(1), value(2), value(3), value(4), value(5), value(6), value(7),
                               value(8), value(9), value(10), value(11), real(12), real(13)});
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
