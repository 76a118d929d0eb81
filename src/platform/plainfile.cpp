#include "platform/plainfile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString CannotRead(int error)
{
    return QStringLiteral("it cannot be read: ") + QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

FileRead ReadPlainFile(const QString& path, qint64 cap, QByteArray& bytes, QString& why)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        const int e = errno;
        why = CannotRead(e);
        return e == ENOENT ? FileRead::Missing : FileRead::Failed;
    }
    if (S_ISLNK(st.st_mode)) {
        why = QStringLiteral("it is a link, not a plain file");
        return FileRead::Link;
    }
    if (!S_ISREG(st.st_mode)) {
        why = QStringLiteral("it is not a plain file");
        return FileRead::NotPlain;
    }
    // Opened without following a link and without waiting, then checked
    // again: the entry may have been replaced since it was looked at.
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        why = e == ELOOP ? QStringLiteral("it is a link, not a plain file") : CannotRead(e);
        return e == ELOOP ? FileRead::Link : e == ENOENT ? FileRead::Missing : FileRead::Failed;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = QStringLiteral("it is not a plain file");
        return FileRead::NotPlain;
    }
    const QString tooLarge = QStringLiteral("it is larger than %1 MB").arg(cap / (1024 * 1024));
    if (st.st_size > cap) {
        why = tooLarge;
        return FileRead::TooLarge;
    }
    // Read to the end, however the file grows meanwhile, but never past cap.
    bytes.resize(qsizetype(st.st_size) + 1);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > cap) {
                why = tooLarge;
                bytes.clear();
                return FileRead::TooLarge;
            }
            bytes.resize(qsizetype(std::min<qint64>(cap + 1, qint64(got) * 2 + 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            why = CannotRead(e);
            bytes.clear();
            return FileRead::Failed;
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got > cap) {
        why = tooLarge;
        bytes.clear();
        return FileRead::TooLarge;
    }
    bytes.resize(got);
    return FileRead::Ok;
}

bool BareFileName(const QString& name)
{
    return !name.isEmpty() && name != u'.' && name != QLatin1String("..") && !name.contains(u'/') &&
           !name.contains(u'\\') && !QDir::isAbsolutePath(name);
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit())
        return true;
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), f.errorString());
    return false;
}
