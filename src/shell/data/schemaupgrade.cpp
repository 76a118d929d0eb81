#include "shell/data/schemaupgrade.h"

#include "shell/data/ubazy.h"

namespace {

struct UpgradeStep {
    const char* probe;     // nullptr: no probe, the change always runs
    const char* change;
    const char* update;    // run after the change when set
    // How the probe tells that the change is due: by failing (the column or
    // index it reads is missing), or, when set, by finding a row (a state
    // read from the system tables).
    bool dueWhenFound = false;
};

// The statement texts are kept exactly as they have always been sent.
constexpr UpgradeStep kSteps[] = {
    {"select TEMPERATURA from  NAGLOWKI", "alter table NAGLOWKI add TEMPERATURA INTEGER ", nullptr},
    {"select WILGOTNOSC from  NAGLOWKI", "alter table NAGLOWKI add WILGOTNOSC INTEGER ", nullptr},
    {"select TOR_MOKRY from  NAGLOWKI", "alter table NAGLOWKI add TOR_MOKRY INTEGER ", nullptr},
    {"select CISNIENIE from  NAGLOWKI", "alter table NAGLOWKI add CISNIENIE INTEGER ", nullptr},
    {"select TOR_MOKRY from  NAGLOWKI", "alter table NAGLOWKI add TOR_MOKRY INTEGER ", nullptr},
    {"select TOR_SUCHY  from  NAGLOWKI", "alter table NAGLOWKI add TOR_SUCHY  INTEGER ", nullptr},
    {"select TOR_CZYSTY  from  NAGLOWKI", "alter table NAGLOWKI add TOR_CZYSTY INTEGER ", nullptr},
    {"select TOR_BRUDNY  from  NAGLOWKI", "alter table NAGLOWKI add TOR_BRUDNY INTEGER ", nullptr},
    {"select BYL_GPS  from  NAGLOWKI", "alter table NAGLOWKI add BYL_GPS INTEGER ", nullptr},
    {nullptr, "create index POZYCJE_IDX1 on POZYCJE (ID_NAGLOWKA,DATA_SS) ", nullptr},
    {"select NAZWA  from  POJAZDY", "alter table POJAZDY add NAZWA VARCHAR(100) ", nullptr},
    {"select USUNIETY  from KIEROWCY  where ID_KIEROWCY=0", "alter table KIEROWCY add USUNIETY INTEGER ",
     "update KIEROWCY set USUNIETY =0 "},
    {"select USUNIETY  from POJAZDY   where ID_POJAZDU=0", "alter table POJAZDY  add USUNIETY INTEGER ",
     "update POJAZDY  set USUNIETY =0 "},
    {"select USUNIETY  from TORY   where ID_TORU=0", "alter table TORY  add USUNIETY INTEGER ",
     "update TORY  set USUNIETY =0 "},
    {"select AVG_OBROTY  from  OKRAZENIA_REJ where ID_NAGLOWKA=0",
     "alter table OKRAZENIA_REJ add AVG_OBROTY INTEGER ", nullptr},
    {"select AVG_OBROTY  from  SEKTORY where ID_NAGLOWKA=0", "alter table SEKTORY add AVG_OBROTY INTEGER ",
     nullptr},
    {"select AVG_ACC_OBROTY  from  OKRAZENIA_REJ where ID_NAGLOWKA=0",
     "alter table OKRAZENIA_REJ add AVG_ACC_OBROTY FLOAT ", nullptr},
    {"select AVG_ACC_OBROTY  from  SEKTORY where ID_NAGLOWKA=0",
     "alter table SEKTORY add AVG_ACC_OBROTY FLOAT ", nullptr},
    {"select AVG_DEC_OBROTY  from  OKRAZENIA_REJ where ID_NAGLOWKA=0",
     "alter table OKRAZENIA_REJ add AVG_DEC_OBROTY FLOAT ", nullptr},
    {"select AVG_DEC_OBROTY  from  SEKTORY where ID_NAGLOWKA=0",
     "alter table SEKTORY add AVG_DEC_OBROTY FLOAT ", nullptr},
    {"select PREDKOSC_GPS  from  POZYCJE where ID_POZYCJI=0", "alter table POZYCJE add PREDKOSC_GPS INTEGER ",
     nullptr},
    // The largest session id (new row ids are the largest plus one) is read
    // from a descending index: the engine answers max() from nothing else,
    // and a table scan grows with the database.  The probe's plan names the
    // index, so it fails while the index is missing.
    {"select first 1 ID_NAG from NAGLOWKI plan (NAGLOWKI order NAGLOWKI_ID_DESC) order by ID_NAG desc",
     "create descending index NAGLOWKI_ID_DESC on NAGLOWKI (ID_NAG)", nullptr},
    // The largest sample id is found by reads in the order of an ascending
    // index on ID_POZYCJI (TDM::NextPositionId); the primary key gives one,
    // a file whose table has none gets one.
    {"select 1 from RDB$DATABASE where not exists (select 1 from RDB$INDICES i join RDB$INDEX_SEGMENTS s on "
     "s.RDB$INDEX_NAME = i.RDB$INDEX_NAME where i.RDB$RELATION_NAME = 'POZYCJE' and s.RDB$FIELD_NAME = 'ID_POZYCJI' "
     "and s.RDB$FIELD_POSITION = 0 and coalesce(i.RDB$INDEX_TYPE, 0) = 0 and coalesce(i.RDB$INDEX_INACTIVE, 0) = 0)",
     "create index POZYCJE_ID_ASC on POZYCJE (ID_POZYCJI)", nullptr, true},
    // A descending index on ID_POZYCJI, which earlier versions added for
    // max(), goes: every new sample has the largest id and lands at the
    // front of it, which costs each insert more work and page writes than
    // the index saves, and more the larger the table.
    {"select 1 from RDB$INDICES where RDB$INDEX_NAME = 'POZYCJE_ID_DESC'", "drop index POZYCJE_ID_DESC", nullptr,
     true},
    // Loading a session for the analysis reads its laps, and each lap's
    // sectors: without these indexes every read scans the whole table, which
    // grows with every imported session.
    {"select first 1 NR from OKRAZENIA_REJ plan (OKRAZENIA_REJ index (OKRAZENIA_REJ_IDX1)) where ID_NAGLOWKA = 0",
     "create index OKRAZENIA_REJ_IDX1 on OKRAZENIA_REJ (ID_NAGLOWKA, NR)", nullptr},
    {"select first 1 NR_SEKTORA from SEKTORY plan (SEKTORY index (SEKTORY_IDX1)) where ID_NAGLOWKA = 0",
     "create index SEKTORY_IDX1 on SEKTORY (ID_NAGLOWKA, NR_OKRAZENIA)", nullptr},
};

}  // namespace

void UpgradeSchema(TDM& dm)
{
    TIBQuery qSprBaze(dm.TransBrowse);
    TIBQuery qZmienBaze(dm.TransEdit);
    auto change = [&](const char* sql) {
        qZmienBaze.SetSQL(QString::fromLatin1(sql));
        dm.ExecEdit(qZmienBaze);  // a failure is not looked at: the next start tries again
    };
    for (const UpgradeStep& step : kSteps) {
        qSprBaze.Close();
        bool due = true;
        if (step.probe) {
            try {
                qSprBaze.SetSQL(QString::fromLatin1(step.probe));
                qSprBaze.Open();
                due = step.dueWhenFound && !qSprBaze.Eof();
            } catch (const std::exception&) {
                // The column is missing (or the probe failed otherwise); a
                // state that cannot be read asks for nothing.
                due = !step.dueWhenFound;
            }
        }
        qSprBaze.Close();
        if (!due)
            continue;
        try {
            change(step.change);
            if (step.update)
                change(step.update);
        } catch (const std::exception&) {
            // Starting the write transaction failed; go on with the next step.
        }
    }
    qSprBaze.Close();
}
