// Download of the data key's session slots into key dump files.
#include "intake/keydownload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>
#include <vector>

#include "intake/keylink.h"
#include "intake/keymemory.h"
#include "intake/sessionlist.h"

namespace {

const QString kCommunicationError = QStringLiteral("Communication error");

template <typename F, typename... A>
void Call(const F& f, A&&... args)
{
    if (f)
        f(std::forward<A>(args)...);
}

void ShowFileError(const DownloadCallbacks& callbacks, const QString& text)
{
    if (callbacks.showError)
        callbacks.showError(text);
    else
        Call(callbacks.showMessage, text);
}

QString InFolder(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

}  // namespace

QString DumpFileName(int k, std::uint32_t serial)
{
    return QStringLiteral("dane%1_%2.bin").arg(k).arg(serial);
}

QString StaleDumpFileName(int k)
{
    return QStringLiteral("dane%1.bin").arg(k);
}

SlotOutcome DownloadSlot(platform::UsbHandle& handle, const QString& folder, int k,
                         std::uint32_t serial, const DownloadCallbacks& callbacks,
                         std::unique_ptr<QSaveFile>* pending)
{
    const QString path = InFolder(folder, DumpFileName(k, serial));
    // Written under a temporary name and renamed when complete, so neither
    // a failure nor a crash leaves a complete-looking partial dump file.
    auto owned = std::make_unique<QSaveFile>(path);
    QSaveFile& file = *owned;
    auto fail = [&](SlotOutcome outcome) {
        file.cancelWriting();  // the temporary file goes with the object
        return outcome;
    };
    if (!file.open(QIODevice::WriteOnly)) {
        ShowFileError(callbacks, QStringLiteral("Cannot create file %1: %2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString()));
        return fail(SlotOutcome::FileFailed);
    }
    Call(callbacks.setProgress, 0);
    std::uint8_t data[kKeyBlockSize];
    int position = 0;
    for (std::uint32_t b = SessionSlotFirstReadBlock(k); b <= SessionSlotLastBlock(k); ++b) {
        if (!ReadKeyBlockSucceeded(ReadKeyBlock(handle, b, data)))
            return fail(SlotOutcome::ReadFailed);
        if (file.write(reinterpret_cast<const char*>(data), kKeyBlockSize) != kKeyBlockSize) {
            ShowFileError(callbacks, QStringLiteral("Cannot write file %1: %2")
                                         .arg(QDir::toNativeSeparators(path), file.errorString()));
            return fail(SlotOutcome::FileFailed);
        }
        Call(callbacks.setProgress, ++position);
        Call(callbacks.processEvents);
    }
    if (pending) {
        *pending = std::move(owned);
        return SlotOutcome::Written;
    }
    if (!file.commit()) {
        ShowFileError(callbacks, QStringLiteral("Cannot write file %1: %2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString()));
        return SlotOutcome::FileFailed;
    }
    return SlotOutcome::Written;
}

namespace {

// A key in messages: its place among the keys found and, once its directory
// is known, the serials of the loggers whose sessions it holds.
QString KeyName(int number, const KeyDirectory* directory)
{
    QString name = QStringLiteral("key %1").arg(number);
    QStringList serials;
    for (int k = 1; directory && k <= kSessionSlotCount; ++k) {
        const QString serial = QString::number(directory->Serial(k));
        if (directory->Serial(k) != 0 && !serials.contains(serial))
            serials.append(serial);
    }
    if (serials.isEmpty())
        return name;
    return name + (serials.size() == 1 ? QStringLiteral(" (logger %1)") : QStringLiteral(" (loggers %1)"))
                      .arg(serials.join(QStringLiteral(", ")));
}

// What a failed key leaves of the earlier dump files: every one stays, as
// a file of another logger may hold sessions never stored; named, so the
// user knows what the next "Read from files" still offers.
QString KeptFilesText(const QStringList& earlier)
{
    if (earlier.isEmpty())
        return QStringLiteral("There were no earlier dump files to keep.");
    return QStringLiteral("All earlier dump files were kept: ") + earlier.join(QStringLiteral(", "));
}

// A key that could not be opened or whose directory could not be read.
QString KeyUnreadMessage(int number, const QString& what, const QStringList& earlier)
{
    return kCommunicationError + QStringLiteral(" on ") + KeyName(number, nullptr) + QStringLiteral(": ") + what +
           QStringLiteral(".\n") + KeptFilesText(earlier);
}

// A key whose slot failedSlot could not be read: its loggers and the slot.
QString SlotFailedMessage(int keyNumber, const KeyDirectory& directory, int failedSlot, const QStringList& earlier)
{
    return kCommunicationError + QStringLiteral(" on ") + KeyName(keyNumber, &directory) +
           QStringLiteral(": slot %1 could not be read, so nothing read from this key was kept.\n").arg(failedSlot) +
           KeptFilesText(earlier);
}

}  // namespace

DownloadOutcome DownloadFromKeys(platform::UsbBackend& usb, const QString& folder,
                                 const DownloadCallbacks& callbacks, QStringList* deviceList,
                                 QStringList* written, QStringList* kept)
{
    bool complete = true;
    QStringList placed;  // dump files this download has put in place
    QStringList stale;
    // The earlier dump files in the folder now, those not read anew.
    auto earlier = [&] {
        QStringList names = DumpFileNames(folder);
        names.removeIf([&placed](const QString& name) { return placed.contains(name); });
        return names;
    };
    auto finish = [&](DownloadOutcome outcome) {
        if (kept)
            *kept = complete ? QStringList() : DumpFileNames(folder);
        return outcome;
    };
    int number = 0;
    for (const platform::UsbDevice& device :
         FindKeys(usb, KeyMatch::VendorAndProduct, deviceList)) {
        ++number;
        std::unique_ptr<platform::UsbHandle> handle = OpenKey(usb, device);
        if (!handle) {
            complete = false;
            Call(callbacks.showMessage, KeyUnreadMessage(number, QStringLiteral("it could not be opened"), earlier()));
            continue;
        }
        std::uint8_t block[kKeyBlockSize];
        // A directory that was not read would pass for an empty key.
        if (!ReadKeyBlockSucceeded(ReadKeyBlock(*handle, kDirectoryBlock, block))) {
            handle->Close();
            complete = false;
            Call(callbacks.showMessage,
                 KeyUnreadMessage(number, QStringLiteral("its directory could not be read"), earlier()));
            continue;
        }
        const KeyDirectory directory = KeyDirectory::FromBlock(block);
        const int used = directory.UsedSlotCount();
        int current = 0;
        // The key's complete files wait here until every used slot is read.
        std::vector<std::pair<int, std::unique_ptr<QSaveFile>>> pending;
        int failedSlot = 0;
        for (int k = 1; k <= kSessionSlotCount; ++k) {
            const std::uint32_t serial = directory.Serial(k);
            if (serial == 0) {
                const QString path = InFolder(folder, StaleDumpFileName(k));
                if (QFile::exists(path))
                    stale.append(path);
                continue;
            }
            // After a failed slot the key's download is over.
            if (failedSlot != 0)
                continue;
            ++current;
            Call(callbacks.setLabel, QStringLiteral("%1/%2").arg(current).arg(used));
            std::unique_ptr<QSaveFile> file;
            const SlotOutcome outcome = DownloadSlot(*handle, folder, k, serial, callbacks, &file);
            if (outcome == SlotOutcome::FileFailed) {
                handle->Close();
                complete = false;
                return finish(DownloadOutcome::Failed);
            }
            if (outcome == SlotOutcome::ReadFailed)
                failedSlot = k;  // the slots read before are dropped below with it
            else
                pending.emplace_back(k, std::move(file));
        }
        handle->Close();
        if (failedSlot != 0) {
            complete = false;
            Call(callbacks.showMessage, SlotFailedMessage(number, directory, failedSlot, earlier()));
            continue;  // pending files are dropped unplaced
        }
        for (auto& [k, file] : pending) {
            if (!file->commit()) {
                ShowFileError(callbacks, QStringLiteral("Cannot write file %1: %2")
                                             .arg(QDir::toNativeSeparators(file->fileName()), file->errorString()));
                complete = false;
                return finish(DownloadOutcome::Failed);
            }
            placed.append(QFileInfo(file->fileName()).fileName());
            if (written)
                written->append(placed.last());
        }
    }
    if (!complete)
        return finish(DownloadOutcome::Failed);
    for (const QString& path : stale)
        QFile::remove(path);
    return finish(DownloadOutcome::Finished);
}
