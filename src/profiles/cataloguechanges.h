#pragma once
// Word that rows of a catalogue table were written (an editor's save, a
// track import), for the windows that show the table's rows: an open list
// window reads its rows again.
#include <QObject>

#include "profiles/catalogue.h"

class CatalogueChanges : public QObject {
    Q_OBJECT
public:
    // The one object the writers announce on and the windows listen to.
    static CatalogueChanges& Instance();
    // Rows of the kind's table were written.
    static void Announce(CatalogueKind kind);

signals:
    void Changed(CatalogueKind kind);
};
