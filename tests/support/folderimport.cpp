#include "support/folderimport.h"

#include "intake/headerstore.h"
#include "intake/sessionlist.h"

FolderImport ImportFolder(const QString& folder)
{
    FolderImport out;
    auto tell = [&out](const QString& text) { out.messages.append(text); };
    BuildSessionList(folder, tell);
    ImportCallbacks cb;
    cb.confirmHeader = [&out](const QString& serial, const SessionHeaderRecord& header, int& driverId, int& trackId,
                              FbTransaction& session) {
        driverId = 1;
        trackId = 1;
        QString error;
        const int id = InsertHeader(serial, header, driverId, trackId, &error, &session);
        if (id > 0)
            out.ids.push_back(id);
        else if (id < 0)
            out.messages.append(error);
        return id < 0 ? -3 : id;
    };
    cb.message = tell;
    out.summary = ImportSessions(folder, cb);
    return out;
}
