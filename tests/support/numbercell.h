#pragma once
// Whether a value read from a query or an in-memory table is a number
// (whole or floating), as the row comparisons of the tests tell them from
// texts, dates and booleans.
#include <QMetaType>
#include <QVariant>

#include "platform/numbertypes.h"

inline bool IsNumber(const QVariant& v) { return IsWholeNumberType(v.typeId()) || IsFloatingType(v.typeId()); }
