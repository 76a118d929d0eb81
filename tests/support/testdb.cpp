#include "testdb.h"

#include <QFile>

#include <pwd.h>
#include <unistd.h>

#include <stdexcept>

#include "shell/data/dbcreate.h"

namespace {

// A copy of the template the build made (see testdb_template).  A missing
// template fails the test: making the database here instead would hide a
// build that lost its templates and give every test the schema run's cost.
bool MakeDatabaseFile(const QString& path, bool upgraded, QString* error)
{
    const QString templateFile = QStringLiteral(PITROVA_TESTDB_TEMPLATES "/%1")
                                     .arg(upgraded ? QStringLiteral("upgraded.fdb") : QStringLiteral("base.fdb"));
    if (!QFile::exists(templateFile)) {
        *error = QStringLiteral("the template %1 is missing; the target pitrova_testdb_templates makes it")
                     .arg(templateFile);
        return false;
    }
    if (!QFile::copy(templateFile, path)) {
        *error = QStringLiteral("cannot copy %1").arg(templateFile);
        return false;
    }
    return true;
}

}  // namespace

TestDatabase::TestDatabase(bool upgraded)
{
    EnsureFirebirdLockFolder();
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    QString error;
    if (!MakeDatabaseFile(Path(), upgraded, &error))
        throw std::runtime_error(("cannot create the test database: " + error).toStdString());
    dm_ = std::make_unique<TDM>();
    if (!dm_->OpenDatabase(Path()))
        throw std::runtime_error(("cannot open the test database: " + dm_->LastOpenError()).toStdString());
    previous_ = DM;
    DM = dm_.get();
}

TestDatabase::~TestDatabase()
{
    if (DM == dm_.get())
        DM = previous_;
    dm_.reset();
}

QString TestDatabase::Folder() const { return dir_.path() + u'/'; }

QString TestDatabase::Path() const { return dir_.filePath(QStringLiteral("KROMDB.GDB")); }

void TestDatabase::Exec(const QString& sql)
{
    TIBQuery q(dm_->TransEdit);
    q.SetSQL(sql);
    if (!dm_->ExecEdit(q))
        throw DatabaseError(dm_->LastEditError().toStdString());
}

QVariant TestDatabase::Scalar(const QString& sql)
{
    TIBQuery q(dm_->TransBrowse);
    q.SetSQL(sql);
    q.Open();
    if (q.Eof())
        return {};
    return q.FieldValue(0);
}

QString MakeServerDatabaseFile(const QTemporaryDir& dir, QString* error)
{
    const passwd* pw = ::getpwnam("firebird");
    if (!pw) {
        *error = QStringLiteral("there is no user firebird");
        return {};
    }
    if (!dir.isValid()) {
        *error = QStringLiteral("cannot create a temporary folder");
        return {};
    }
    const QString path = dir.filePath(QStringLiteral("KROMDB.GDB"));
    if (!CreateDatabaseFile(path, error))
        return {};
    for (const QString& p : {dir.path(), path}) {
        if (::chown(QFile::encodeName(p).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            *error = QStringLiteral("cannot give %1 to the user firebird").arg(p);
            return {};
        }
    }
    return path;
}
