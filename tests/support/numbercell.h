#pragma once
// Whether a value read from a query or an in-memory table is a number
// (whole or floating), as the row comparisons of the tests tell them from
// texts, dates and booleans.
#include <QMetaType>
#include <QVariant>

inline bool IsNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}
