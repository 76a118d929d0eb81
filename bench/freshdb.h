#pragma once
// A fresh embedded database with the program's schema in a temporary
// folder, opened as the global DM for the benchmark's lifetime; or a copy
// of a kept database file, opened as the program opens one.
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

#include "shell/data/dbcreate.h"
#include "shell/data/ibquery.h"
#include "shell/data/schemaupgrade.h"
#include "shell/data/ubazy.h"

struct FreshDatabase {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;

    // copyOf: a database file to work on a copy of; the copy is on disk
    // before it opens, so that no write-back of it runs beside the work.
    explicit FreshDatabase(const QString& copyOf = {})
    {
        const QString path = dir.filePath(QStringLiteral("KROMDB.GDB"));
        QString error;
        if (copyOf.isEmpty()) {
            if (!CreateDatabaseFile(path, &error))
                throw std::runtime_error(error.toStdString());
        } else {
            if (!QFile::copy(copyOf, path))
                throw std::runtime_error(("cannot copy " + copyOf).toStdString());
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
            if (fd < 0 || ::fsync(fd) != 0)
                throw std::runtime_error(("cannot write " + path).toStdString());
            ::close(fd);
        }
        dm = std::make_unique<TDM>();
        if (!dm->OpenDatabase(path))
            throw std::runtime_error(dm->LastOpenError().toStdString());
        UpgradeSchema(*dm);
        DM = dm.get();
    }
    ~FreshDatabase()
    {
        if (DM == dm.get())
            DM = nullptr;
    }

    void Exec(const QString& sql)
    {
        TIBQuery q(dm->TransEdit);
        q.SetSQL(sql);
        if (!dm->ExecEdit(q))
            throw std::runtime_error(dm->LastEditError().toStdString());
    }
    int Count(const char* table)
    {
        TIBQuery q(dm->TransBrowse);
        q.SetSQL(QStringLiteral("select count(*) as n from ") + QString::fromLatin1(table));
        q.Open();
        return q.FieldByName(QStringLiteral("n")).AsInteger();
    }
};
