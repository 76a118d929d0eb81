// Files of a folder the program does not own: read only when they are
// plain files of a bounded size, whatever else the folder holds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/plainfile.h"

namespace {

class PlainFile : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void Write(const char* name, const QByteArray& bytes)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
};

TEST_F(PlainFile, OnlyAPlainFileWithinTheCapIsRead)
{
    constexpr qint64 kCap = 1000;
    Write("plain.txt", QByteArray("track"));
    Write("full.bin", QByteArray(kCap, 'x'));
    Write("over.bin", QByteArray(kCap + 1, 'x'));
    ASSERT_EQ(::symlink(QFile::encodeName(Path("plain.txt")).constData(), QFile::encodeName(Path("link.txt")).constData()), 0);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(Path("zero.txt")).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.txt")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));

    struct Case {
        const char* name;
        FileRead result;
        qint64 size;       // of the bytes read
        const char* why;   // begins the reason given
    } cases[] = {
        {"plain.txt", FileRead::Ok, 5, ""},
        {"full.bin", FileRead::Ok, kCap, ""},
        {"over.bin", FileRead::TooLarge, 0, "it is larger than"},
        {"missing.txt", FileRead::Missing, 0, "it cannot be read"},
        {"link.txt", FileRead::Link, 0, "it is a link, not a plain file"},
        {"zero.txt", FileRead::Link, 0, "it is a link, not a plain file"},
        {"fifo.txt", FileRead::NotPlain, 0, "it is not a plain file"},  // never opened: nothing blocks
        {"folder.txt", FileRead::NotPlain, 0, "it is not a plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes;
        QString why;
        EXPECT_EQ(ReadPlainFile(Path(c.name), kCap, bytes, why), c.result);
        EXPECT_EQ(bytes.size(), c.size);
        if (c.result == FileRead::Ok)
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        else
            EXPECT_TRUE(why.startsWith(QLatin1String(c.why))) << why.toStdString();
    }
}

TEST(PlainFileNames, OnlyABareNameOfAFileOfTheFolder)
{
    const std::pair<const char*, bool> cases[] = {
        {"2024_06_01.bin", true}, {"photo", true},    {"", false},        {".", false},
        {"..", false},            {"../a.bin", false}, {"sub/a.bin", false}, {"sub\\a.bin", false},
        {"/etc/passwd", false},
    };
    for (const auto& [name, bare] : cases)
        EXPECT_EQ(BareFileName(QString::fromLatin1(name)), bare) << name;
}

TEST_F(PlainFile, AFileIsWrittenWholeOrNotAtAll)
{
    QString error;
    ASSERT_TRUE(WriteWholeFile(Path("out.bin"), QByteArray("new"), &error)) << error.toStdString();
    QByteArray bytes;
    QString why;
    ASSERT_EQ(ReadPlainFile(Path("out.bin"), 100, bytes, why), FileRead::Ok);
    EXPECT_EQ(bytes, QByteArray("new"));

    // A folder that is not there: refused with the file named, nothing made.
    EXPECT_FALSE(WriteWholeFile(Path("none/out.bin"), QByteArray("x"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("out.bin"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(Path("none/out.bin")));
}

}  // namespace
