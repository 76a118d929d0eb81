#include "profiles/catalogueeditor.h"

bool SaveEditedRow(const std::vector<fieldcheck::Field>& checks, const QByteArray& keptPhoto,
                   const PhotoWriter& writePhoto, const QString& what, const RowSaver& save, int& id)
{
    if (!fieldcheck::CheckFields(checks))
        return false;
    QString error;
    std::optional<QByteArray> photo;
    if (!keptPhoto.isEmpty()) {
        photo = keptPhoto;  // not shown, not replaced: stored back unchanged
    } else if (!writePhoto(photo, &error)) {
        platform::ShowErrorBox(error);
        return false;
    }
    const int saved = save(photo, &error);
    if (saved < 0) {
        platform::ShowMessage(QStringLiteral("The %1 could not be saved: ").arg(what) + error);
        return false;
    }
    id = saved;
    return true;
}
