#include "profiles/cataloguechanges.h"

CatalogueChanges& CatalogueChanges::Instance()
{
    static CatalogueChanges changes;
    return changes;
}

void CatalogueChanges::Announce(CatalogueKind kind) { emit Instance().Changed(kind); }
