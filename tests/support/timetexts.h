#pragma once
// Expected texts of times for checks whose times come from simulated data
// or from the screen, written out here instead of taken from the program's
// own formatting routines (whose tests pin them with literal texts): a
// check that formats its expectation with the routine under test cannot
// see that routine go wrong.
#include <QString>

// "mm:ss:cc" of a time in hundredths, from 0 to under 100 minutes.
inline QString MinutesSecondsHundredths(int hundredths)
{
    return QString::asprintf("%02d:%02d:%02d", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
}

// "hh:mm:ss:cc" of a time in hundredths, from 0 to under 100 hours.
inline QString HoursMinutesSecondsHundredths(long long hundredths)
{
    return QString::asprintf("%02lld:%02lld:%02lld:%02lld", hundredths / 360000, hundredths / 6000 % 60,
                             hundredths / 100 % 60, hundredths % 100);
}
