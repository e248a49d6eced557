#include "framework/save_file.h"

#include <QFileInfo>

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "framework/convert.h"
#include "framework/core/file_bytes.h"

namespace fw {

SaveFile::SaveFile(const QString& path) : file_(path) {}

SaveFile::~SaveFile() { cancel(); }

bool SaveFile::fail(const QString& reason)
{
    if (error_.empty()) error_ = fromQt(reason.isEmpty() ? QStringLiteral("Write error") : reason);
    file_.cancelWriting();
    return false;
}

bool SaveFile::failWithErrno(int error)
{
    return fail(toQt(std::generic_category().message(error)));
}

bool SaveFile::open()
{
    // QSaveFile would put a plain file in the place of a link that loops, a named
    // pipe or a device.
    if (const std::string refused = saveTargetError(fromQt(file_.fileName())); !refused.empty())
        return fail(toQt(refused));
    // QSaveFile would rename over a file the user made read-only; that file is
    // meant to stay as it is.
    const QFileInfo target(file_.fileName());
    if (target.exists() && target.isFile() && !target.isWritable()) return failWithErrno(EACCES);
    // Unbuffered: a write the disk cannot take shows at the write, with its reason.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(file_.errorString());
    return true;
}

bool SaveFile::write(QByteArrayView bytes)
{
    if (failed() || !file_.isOpen()) return false;
    // A short write leaves the reason unsaid; writing the rest brings it out.
    while (!bytes.isEmpty()) {
        const qint64 written = file_.write(bytes.data(), bytes.size());
        if (written <= 0) return fail(file_.errorString());
        bytes = bytes.sliced(written);
    }
    return true;
}

bool SaveFile::commit()
{
    if (failed() || !file_.isOpen()) return false;
    if (!file_.flush() || file_.error() != QFileDevice::NoError) return fail(file_.errorString());
    const int handle = file_.handle();
    if (handle >= 0 && ::fsync(handle) != 0 && errno != EINVAL && errno != EROFS)
        return failWithErrno(errno);
    if (!file_.commit()) return fail(file_.errorString());
    return true;
}

void SaveFile::cancel()
{
    if (file_.isOpen()) file_.cancelWriting();
}

}  // namespace fw
