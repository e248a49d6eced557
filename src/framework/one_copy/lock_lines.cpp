#include "framework/one_copy/lock_lines.h"

#include <QFile>
#include <QList>

namespace fw::lock_file {

namespace {

// An older version's lines whole, without an end: number, host, then one of socket, nosocket
// or quitting=yes, and nothing else. A later version's cut short never are: pidns is third.
bool olderVersionsLines(const QByteArray& text)
{
    if (!text.endsWith('\n')) return false;
    const QList<QByteArray> lines = text.chopped(1).split('\n');
    const auto key = [](const QByteArray& line) {
        return line.contains('=') ? line.left(line.indexOf('=')) : QByteArray();
    };
    return lines.size() == 3 && key(lines[0]) == "pid" && key(lines[1]) == "host" &&
           (key(lines[2]) == "socket" || key(lines[2]) == "nosocket" ||
            lines[2] == "quitting=yes");
}

}  // namespace

QByteArray linesOfThisCopy(const ThisCopy& self, const QByteArray& told)
{
    QByteArray lines = "pid=" + QByteArray::number(self.number) + "\nhost=" + self.host.toUtf8() +
                       '\n';
    // Third, so lines cut short after three lines are never taken for an older version's.
    lines += "pidns=" + QByteArray::number(self.pidNamespace) + '\n';
    lines += told;
    if (self.started > 0 && !self.boot.isEmpty())
        lines += "started=" + QByteArray::number(self.started) + "\nboot=" + self.boot.toUtf8() +
                 '\n';
    return lines;
}

QByteArray textOf(const QByteArray& lines) { return lines + '\n'; }

HolderLines linesOfText(QByteArray text)
{
    HolderLines holder;
    // Every version's lines begin with the number. This version's end at an empty line; other
    // lines without an end (but an older version's) were cut short, by a mirror's cached size
    // or a write under way, and are not believed.
    const QByteArray first = "pid=";
    if (text.isEmpty() || !(text.startsWith(first) || first.startsWith(text))) return holder;
    const qsizetype end = text.indexOf("\n\n");
    holder.form = HolderLines::Form::Whole;
    if (end >= 0) text.truncate(end + 1);
    else if (olderVersionsLines(text)) holder.form = HolderLines::Form::Older;
    else {
        holder.form = HolderLines::Form::Cut;
        return holder;
    }
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty()) break;
        const qsizetype is = line.indexOf('=');
        if (is < 0) continue;
        const QByteArray key = line.left(is);
        const QByteArray value = line.mid(is + 1);
        if (key == "pid") holder.who.number = value.toLongLong();
        else if (key == "host") holder.who.host = QString::fromUtf8(value);
        else if (key == "socket") holder.socket = QFile::decodeName(value);
        else if (key == "nosocket") holder.noSocket = QString::fromUtf8(value);
        else if (key == "quitting") holder.quitting = value == "yes";
        else if (key == "started") holder.who.started = value.toLongLong();
        else if (key == "boot") holder.who.boot = QString::fromLatin1(value);
        else if (key == "pidns") holder.who.pidNamespace = value.toULongLong();
    }
    return holder;
}

}  // namespace fw::lock_file
