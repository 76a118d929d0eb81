#pragma once
// Bringing a database file up to the columns and the indexes the program
// needs.  Runs at every start, silently and idempotently: each step probes
// whether its change is due (its column or index is missing, or an index
// that must go is there) and changes the table only then.
class TDM;

void UpgradeSchema(TDM& dm);
