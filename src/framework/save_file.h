#pragma once
// A file saved whole or not at all: the Qt face of fw::SafeSave (see
// framework/core/safe_save.h for its rules on links, modes and read-only targets),
// for the callers that hold their bytes in Qt's types.
#include <QByteArrayView>
#include <QString>

#include <string>

#include "framework/core/safe_save.h"

namespace fw {

class SaveFile {
public:
    explicit SaveFile(const QString& path);
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Each answers false on failure, with the reason in error(); after a failure
    // nothing more is written and commit() fails.
    bool open() { return file_.open(); }
    bool write(QByteArrayView bytes)
    {
        return file_.write(std::string_view(bytes.data(), std::size_t(bytes.size())));
    }
    // Syncs the data to the disk and puts the file in the target's place.
    bool commit() { return file_.commit(); }
    // Drops what was written; the target stays as it was.
    void cancel() { file_.cancel(); }

    QString fileName() const { return fileName_; }
    // The system's reason for the first failure ("No space left on device").
    const std::string& error() const { return file_.error(); }
    bool failed() const { return file_.failed(); }

private:
    QString fileName_;
    SafeSave file_;
};

}  // namespace fw
