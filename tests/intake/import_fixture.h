#pragma once
// The fixture of the session import's tests: hand-made sessions of sample
// records written into a dump file and imported into a test database.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>

#include <stdio.h>

#include "intake/headerstore.h"
#include "intake/sessionimport.h"
#include "intake/sessionlist.h"
#include "kromsim.h"
#include "shell/common/stale.h"
#include "shell/data/fbbulk.h"
#include "shell/data/ubazy.h"
#include "stored_rows.h"
#include "support/testdb.h"
#include "support/timetexts.h"

namespace importtest {


using Rpms = std::array<uint16_t, 10>;
using kromsim::SampleRecordBuilder;

inline Rpms Flat(uint16_t v)
{
    Rpms r;
    r.fill(v);
    return r;
}

inline SampleRecordBuilder Rec(uint8_t type, uint8_t line, uint8_t lap, uint8_t sector, const Rpms& rpm,
                        SampleFormat format = SampleFormat::Plain, uint8_t race = 0)
{
    SampleRecordBuilder b(format);
    b.Type(type).LineHundredths(line).Lap(lap).Sector(sector).Rpms(rpm).Race(race);
    return b;
}

inline SampleRecordBuilder EndRec(uint8_t race = 0)
{
    SampleRecordBuilder b;
    b.Type(5).Race(race);
    return b;
}

struct HandSession {
    int entry = 1;
    uint8_t race = 0;
    SampleFormat format = SampleFormat::Plain;
    int startRecord = kRingFirstRecord;
    int hour = 10;  // session end: 2024-06-20 hour:00:00
    std::vector<SampleRecordBuilder> samples;
};

struct Pos {
    int dataSs, obroty, okrazenie, sektor, typ, gyro1, gyro2, gpsx, accx, accy, predkosc;
    QString data;
    double temp1, temp2, ambient;
    int wilgotnosc;
};

using stored::LapRow;
using stored::Row;
using stored::SameRows;
using stored::SectorRow;

class ImportTest : public ::testing::Test {
protected:
    TestDatabase db;
    QTemporaryDir folder;
    QStringList messages;
    int confirmations = 0;
    std::vector<std::pair<int, int>> progress;

    // Dates in the messages as a user in this locale reads them, whatever
    // the machine's.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    void WriteDump(const QString& name, int records, const std::vector<HandSession>& sessions)
    {
        kromsim::DumpImage image(records);
        for (const HandSession& s : sessions) {
            SessionHeaderRecord h;
            h.SetByte(0, s.race);
            h.SetByte(1, static_cast<uint8_t>(s.hour));
            h.SetByte(4, 20);
            h.SetByte(5, 6);
            h.SetWord(6, 2024);
            h.SetWord(10, static_cast<uint16_t>(s.startRecord - kRingFirstRecord));
            h.SetDWord(132, static_cast<uint32_t>(s.samples.size() * 100));
            h.SetWord(220, s.format == SampleFormat::Gps ? 1 : 0);
            image.SetHeader(s.entry, h);
            int r = s.startRecord, half = 0;
            for (const SampleRecordBuilder& b : s.samples) {
                image.SetSample(r, half, b.Data());
                if (++half == 2) {
                    half = 0;
                    if (++r >= records)
                        r = kRingFirstRecord;
                }
            }
        }
        ASSERT_TRUE(image.Save(folder.filePath(name)));
    }

    void List()
    {
        BuildSessionList(folder.path(), [this](const QString& m) { messages.append(m); });
    }

    // Lists and imports, confirming every header with driver 1 and track 1
    // unless a confirmation of its own is given.
    using Confirm = std::function<int(const QString&, const SessionHeaderRecord&, int&, int&, FbTransaction&)>;
    ImportSummary Import(Confirm confirm = {})
    {
        List();
        ImportCallbacks cb;
        cb.confirmHeader = [&](const QString& serial, const SessionHeaderRecord& h, int& d, int& t,
                               FbTransaction& session) {
            ++confirmations;
            if (confirm)
                return confirm(serial, h, d, t, session);
            d = 1;
            t = 1;
            QString error;
            const int id = InsertHeader(serial, h, d, t, &error, &session);
            EXPECT_GE(id, 0) << error.toStdString();
            return id;
        };
        cb.message = [this](const QString& m) { messages.append(m); };
        cb.progress = [this](int done, int expected) { progress.emplace_back(done, expected); };
        return ImportSessions(folder.path(), cb);
    }

    int HeaderId(int hour)
    {
        return db
            .Scalar(QStringLiteral("select ID_NAG from NAGLOWKI where DATA_KONIEC = '2024-06-20 %1:00:00'").arg(hour))
            .toInt();
    }
    int Count(const QString& table)
    {
        return db.Scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
    }

    std::vector<Pos> Positions(int idNag)
    {
        TIBQuery q(db.dm().TransBrowse);
        q.SetSQL(QStringLiteral("select * from POZYCJE where ID_NAGLOWKA = :N order by ID_POZYCJI"));
        q.ParamByName(QStringLiteral("N"), idNag);
        q.Open();
        std::vector<Pos> out;
        for (; !q.Eof(); q.Next()) {
            auto i = [&](const char* f) { return q.FieldByName(QString::fromLatin1(f)).AsInteger(); };
            auto d = [&](const char* f) { return q.FieldByName(QString::fromLatin1(f)).AsFloat(); };
            out.push_back({i("DATA_SS"), i("OBROTY"), i("OKRAZENIE"), i("SEKTOR"), i("TYP_PROBKI"), i("GYRO1"),
                           i("GYRO2"), i("GPSX"), i("ACCX"), i("ACCY"), i("PREDKOSC_GPS"),
                           q.FieldByName(QStringLiteral("DATA")).AsString(), d("TEMP1"), d("TEMP2"),
                           d("TEMP_OTOCZENIA"), i("WILGOTNOSC")});
        }
        return out;
    }

    // Every column of the session's lap and sector rows.
    static stored::Table Laps(int idNag) { return stored::Laps(idNag, stored::kLapColumns); }
    static stored::Table Sectors(int idNag) { return stored::Sectors(idNag, stored::kSectorColumns); }

    // Session i of several in one file, without samples: entry i + 1, race
    // index i, ending 2024-06-20 at hour 10 + i, its samples recordsApart
    // records after those of session i - 1.
    static HandSession Numbered(int i, int recordsApart)
    {
        HandSession s;
        s.entry = i + 1;
        s.hour = 10 + i;
        s.race = static_cast<uint8_t>(i);
        s.startRecord = kRingFirstRecord + recordsApart * i;
        return s;
    }

    // n sessions of one sample record each.
    static std::vector<HandSession> OneRecordSessions(int n)
    {
        std::vector<HandSession> sessions;
        for (int i = 0; i < n; ++i) {
            HandSession s = Numbered(i, 1);
            s.samples = {Rec(1, 0, 0, 1, Flat(5000), SampleFormat::Plain, s.race), EndRec(s.race)};
            sessions.push_back(s);
        }
        return sessions;
    }

    QVariant HeaderColumn(int id, const char* column)
    {
        return db.Scalar(QStringLiteral("select %1 from NAGLOWKI where ID_NAG = %2").arg(QString::fromLatin1(column)).arg(id));
    }
};

// The closing message with its counts.
inline QString Finished(int stored, int skipped, int failed)
{
    return QStringLiteral("Finished\nSessions stored: %1\nSkipped as already stored: %2\nFailed: %3")
        .arg(stored)
        .arg(skipped)
        .arg(failed);
}

}  // namespace importtest
