#pragma once
// Which of Qt's value types hold numbers: whole numbers of any width and
// sign, and floating numbers.  One answer for every reader of values that
// tells numbers from texts, dates and booleans.
bool IsWholeNumberType(int metaTypeId);
bool IsFloatingType(int metaTypeId);
