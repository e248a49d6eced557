/*
 * Encodes and decodes the line a later start sends the running copy: its startup id and the lock
 * file (device, inode, whether files can be told apart) it found held. idLine builds "file=D:I:M
 * id", readIdLine splits it back, and asksForThisCopy judges whether that file is this copy's own.
 */
#include "framework/one_copy/socket_request.h"

#include <QList>

#include <algorithm>

namespace fw {

bool instance_request::sendable(const QByteArray& id)
{
    // Control bytes and DEL are refused, so an id can never break the newline-ended request line.
    return id.size() <= kLongestStartupId && std::all_of(id.cbegin(), id.cend(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return byte >= 0x20 && byte != 0x7f;
           });
}

QByteArray instance_request::fileText(const LockPlace& file)
{
    const bool mayMirror = !file.tellsFilesApart();
    return "file=" + QByteArray::number(file.fileDevice) + ':' + QByteArray::number(file.inode) +
           ':' + (mayMirror ? '1' : '0');
}

bool instance_request::readFileText(const QByteArray& text, LockPlace& file)
{
    if (!text.startsWith("file=")) return false;
    const QList<QByteArray> numbers = text.mid(5).split(':');
    bool device = false, inode = false;
    file.fileDevice = numbers.value(0).toULongLong(&device);
    file.inode = numbers.value(1).toULongLong(&inode);
    const QByteArray mirror = numbers.value(2);
    // Any malformed part empties `file` and fails, so readIdLine takes the whole line as the id.
    if (numbers.size() != 3 || !device || !inode || (mirror != "0" && mirror != "1")) {
        file = {};
        return false;
    }
    file.locksListedHere = file.ownFilesOnly = mirror == "0";
    return true;
}

QByteArray instance_request::idLine(const QByteArray& startupId, const LockPlace& file)
{
    const QByteArray id = sendable(startupId) ? startupId : QByteArray();
    if (file.inode == 0) return id;
    const QByteArray line = fileText(file);
    // The file text always goes. The id is dropped when both together would pass
    // kLongestStartupId.
    return line.size() + 1 + id.size() > kLongestStartupId || id.isEmpty() ? line
                                                                            : line + ' ' + id;
}

void instance_request::readIdLine(const QByteArray& line, QByteArray& startupId, LockPlace& file)
{
    const qsizetype space = line.indexOf(' ');
    if (readFileText(space < 0 ? line : line.left(space), file))
        startupId = space < 0 ? QByteArray() : line.mid(space + 1);
    else startupId = line;
}

bool instance_request::asksForThisCopy(const LockPlace& start, const LockPlace& own)
{
    const auto tells = [](const LockPlace& file) { return file.inode != 0 && file.tellsFilesApart(); };
    // Where either side cannot tell files apart, the request is taken as meant for this copy.
    if (!tells(start) || !tells(own)) return true;
    return start.fileDevice == own.fileDevice && start.inode == own.inode;
}

}  // namespace fw
