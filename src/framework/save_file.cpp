/*
 * Constructs a SaveFile, keeping the Qt path for fileName() and giving SafeSave the path as fromQt
 * returns it.
 */
#include "framework/save_file.h"

#include "framework/convert.h"

namespace fw {

SaveFile::SaveFile(const QString& path) : fileName_(path), file_(fromQt(path)) {}

}  // namespace fw
