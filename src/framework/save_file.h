#pragma once
// A file saved whole or not at all. The bytes go to a temporary file beside the
// target (Qt's QSaveFile) that replaces the target only once every byte has reached
// the disk. QSaveFile alone is not enough: a text small enough to stay in its
// buffer is first written when it commits, and a failure there (a full disk) is
// not seen, so the target is replaced by a cut file. Here every write goes to the
// system at once, a short write counts as a failure, and the data are synced and
// the device's error checked before the temporary file is renamed.
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <string>

namespace fw {

class SaveFile {
public:
    explicit SaveFile(const QString& path);
    ~SaveFile();  // without a commit, the temporary file goes and the target stays
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Each answers false on failure, with the reason in error(); after a failure
    // nothing more is written and commit() fails.
    bool open();
    bool write(QByteArrayView bytes);
    // Syncs the data to the disk and puts the file in the target's place.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();

    QString fileName() const { return file_.fileName(); }
    // The system's reason for the first failure ("No space left on device").
    const std::string& error() const { return error_; }
    bool failed() const { return !error_.empty(); }

private:
    bool fail(const QString& reason);
    bool failWithErrno(int error);

    QSaveFile file_;
    std::string error_;
};

}  // namespace fw
