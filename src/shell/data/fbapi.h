#pragma once
// The inside of the client layer (fbbulk.h), shared by its parts: the
// engine's status and errors, message buffers, and the conversions of its
// types.  Not for use outside the layer's own files.
#include <QString>

#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "shell/data/fbbulk.h"

namespace fbapi {

using namespace Firebird;

inline IMaster* Master()
{
    static IMaster* const master = fb_get_master_interface();
    return master;
}

// The error codes of a status vector, in order (the arguments between them
// skipped).
inline std::vector<long> StatusCodes(const intptr_t* status)
{
    std::vector<long> codes;
    for (const intptr_t* p = status; *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        if (kind == isc_arg_gds)
            codes.push_back(static_cast<long>(*p));
        p += kind == isc_arg_cstring ? 2 : 1;
    }
    return codes;
}

// The engine's message of a failed call: its lines joined by line breaks.
// A failure that lost the connection's attachment marks the connection, so
// that its next transaction attaches again, and says so first.
[[noreturn, gnu::cold]] inline void ThrowStatus(const intptr_t* status, FbConnection* connection = nullptr)
{
    std::vector<long> codes = StatusCodes(status);
    const ISC_STATUS* p = status;
    char buf[1024];
    QString text;
    while (fb_interpret(buf, sizeof buf, &p) > 0) {
        if (!text.isEmpty())
            text += u'\n';
        text += QString::fromUtf8(buf);
    }
    if (text.isEmpty())
        text = QStringLiteral("Database error");
    if (connection && std::any_of(codes.begin(), codes.end(), IsLostConnectionCode)) {
        connection->NoteLost();
        throw DatabaseConnectionLost(
            (QStringLiteral("The connection to the database server was lost; the next action connects again.\n") + text)
                .toStdString(),
            std::move(codes));
    }
    throw DatabaseError(text.toStdString(), std::move(codes));
}

[[noreturn, gnu::cold]] inline void Fail(const char* text) { throw DatabaseError(text); }
[[noreturn, gnu::cold]] inline void Fail(const QString& text) { throw DatabaseError(text.toStdString()); }

// A status object of the engine's interfaces, kept for one object's calls:
// every call clears it first.
// Its errors name the connection they were met on (see ThrowStatus).
class Status : public CheckStatusWrapper {
public:
    explicit Status(FbConnection* on = nullptr) : CheckStatusWrapper(Master()->getStatus()), connection(on) {}
    ~Status() { dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    bool Failed() const { return (getState() & IStatus::STATE_ERRORS) != 0; }
    void Check() const
    {
        if (Failed()) [[unlikely]]
            ThrowStatus(getErrors(), connection);
    }
    [[noreturn]] void Raise() const { ThrowStatus(getErrors(), connection); }

    FbConnection* connection;
};

// Day 0 of the program's date-time convention (30 December 1899) as a
// Modified Julian Day, the engine's day count.
constexpr int kDayZeroMjd = 15018;
constexpr double kTicksPerDay = 86400.0 * ISC_TIME_SECONDS_PRECISION;

inline ISC_TIMESTAMP ToIscTimestamp(TDateTime value)
{
    double whole = std::trunc(value);
    int64_t ticks = std::llround(std::fabs(value - whole) * kTicksPerDay);
    if (ticks >= int64_t(kTicksPerDay)) {  // rounding reached the next midnight
        ticks -= int64_t(kTicksPerDay);
        whole += 1;
    }
    ISC_TIMESTAMP ts;
    ts.timestamp_date = ISC_DATE(int64_t(whole) + kDayZeroMjd);
    ts.timestamp_time = ISC_TIME(ticks);
    return ts;
}

inline TDateTime FromIscTimestamp(ISC_DATE date, ISC_TIME time)
{
    const double days = double(int64_t(date) - kDayZeroMjd);
    const double frac = double(time) / kTicksPerDay;
    // Before day 0 the fraction is stored with the sign of the whole part.
    return days >= 0 ? days + frac : days - frac;
}

inline double Pow10(int e)
{
    static const double table[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    return e >= 0 && e <= 18 ? table[e] : std::pow(10.0, e);
}

template <class T>
T Load(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
void Store(char* p, const T& v)
{
    std::memcpy(p, &v, sizeof v);
}

// Releases an interface whose closing call failed (a successful close,
// commit, free or detach releases it itself).
template <class I>
void Drop(I*& object)
{
    if (object)
        object->release();
    object = nullptr;
}

// A message buffer, aligned for every type a message holds.
struct MessageBuffer {
    std::vector<uint64_t> words;
    char* data() { return reinterpret_cast<char*>(words.data()); }
    const char* data() const { return reinterpret_cast<const char*>(words.data()); }
    void resize(unsigned bytes) { words.assign((std::max(bytes, 8u) + 7) / 8, 0); }
};

// Metadata held by reference.
class Metadata {
public:
    Metadata() = default;
    explicit Metadata(IMessageMetadata* m) : m_(m) {}
    ~Metadata() { reset(); }
    Metadata(const Metadata&) = delete;
    Metadata& operator=(const Metadata&) = delete;
    Metadata& operator=(IMessageMetadata* m)
    {
        reset();
        m_ = m;
        return *this;
    }
    void reset() { Drop(m_); }
    IMessageMetadata* get() const { return m_; }
    IMessageMetadata* operator->() const { return m_; }

private:
    IMessageMetadata* m_ = nullptr;
};

}  // namespace fbapi
