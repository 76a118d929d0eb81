#pragma once
// The import of key dump files into a test database as the intake runs it
// once the user accepted the check list.
#include <QString>
#include <QStringList>

#include <vector>

#include "intake/sessionimport.h"

// Sessions imported from the dump files of a folder.
struct FolderImport {
    std::vector<int> ids;  // ID_NAG given to each session, in import order
    ImportSummary summary;
    QStringList messages;  // what the list and the import told the user
};

// Lists the folder's dump files and imports every session not yet stored
// into DM's database, each confirmed with driver 1 and track 1.
FolderImport ImportFolder(const QString& folder);
