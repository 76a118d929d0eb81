#pragma once
// Files of a folder the program does not own (a transfer folder filled by
// another installation or by anyone): read only when they are what they
// claim to be, so that no entry can block the program, feed it without
// end or lead it out of the folder; and files written whole or not at all.
#include <QByteArray>
#include <QString>

// How reading a file went.
enum class FileRead { Ok, Missing, Link, NotPlain, TooLarge, Failed };

// Reads a file only when it is a plain file, not a link, of at most cap
// bytes.  A pipe, a device or a link is never opened for reading; a file
// that grows while it is read is read up to cap and refused beyond.  why
// says what kept the file out ("it is a link, not a plain file", "it is
// not a plain file", "it is larger than N MB", "it cannot be read: ...").
FileRead ReadPlainFile(const QString& path, qint64 cap, QByteArray& bytes, QString& why);

// Whether a name found in a file is a bare name of a file of the folder:
// no folder part, no "." or "..", not absolute.
bool BareFileName(const QString& name);

// Writes a file whole (through a temporary file renamed at the end), so
// that a failure leaves the file as it was; false with the reason.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error);
