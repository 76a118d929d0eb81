#pragma once
// What the catalogue editors (driver, track, vehicle set-up profile)
// share: opening one on a row, and the save command of an editor with a
// photo, which stays open where the save cannot be done.
#include <QApplication>
#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "controls/fieldcheck.h"
#include "platform/dialogs.h"

// Opens an editor over the active window on the row of id (-1: a new
// row), the row loaded first by load (a row that cannot be read is said
// and the editor is not opened), modally; the id it ends with: the one a
// save of a new row allocated, or id.
template <class Editor>
int OpenCatalogueEditor(int id, void (Editor::*load)())
{
    Editor editor(QApplication::activeWindow());
    editor.SetId(id);
    if (id > 0) {
        try {
            (editor.*load)();
        } catch (const std::exception& e) {
            platform::ShowErrorBox(QString::fromUtf8(e.what()));
            return id;
        }
    }
    platform::ExecModal(editor);
    return editor.Id();
}

// The photo a save stores: the one read in, when it was kept as it was,
// or the picture shown as writePhoto gives its bytes (false with the
// reason when it cannot).
using PhotoWriter = std::function<bool(std::optional<QByteArray>& bytes, QString* error)>;
// Stores the row: the id stored under, or -1 with the reason.
using RowSaver = std::function<int(const std::optional<QByteArray>& photo, QString* error)>;

// The save command of an editor with a photo.  The fields are checked
// (the editor stays at the one to correct), the photo is had, the row
// saved; true with id the row's, and the editor closes.  Otherwise the
// reason is said ("The <what> could not be saved: ..." for a save the
// database refused; nothing was written) and the editor stays open with
// what was typed.
bool SaveEditedRow(const std::vector<fieldcheck::Field>& checks, const QByteArray& keptPhoto,
                   const PhotoWriter& writePhoto, const QString& what, const RowSaver& save, int& id);
