// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and recording the high score. Plain POSIX calls where Qt cannot say what we need: a
// write check made for the running user.
#include "HiScoreFile.h"

#include "BoundedRead.h"
#include "HiScoreParse.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// True when the file at Path may be replaced: it does not exist yet, or it is a regular file the
// running user may write. The rename that finishes a save only needs a writable folder, so the
// file's own permission is judged here, by the system and for the effective user, rather than
// left to whatever the Qt version at hand checks. Anything but a regular file (a FIFO, a device)
// is never replaced by a plain file.
bool MayReplace(const QByteArray& Path) {
    struct stat Info;
    if (::stat(Path.constData(), &Info) != 0) {
        return errno == ENOENT;
    }
    return S_ISREG(Info.st_mode) && ::faccessat(AT_FDCWD, Path.constData(), W_OK, AT_EACCESS) == 0;
}

} // namespace

std::optional<int32_t> ReadHiScore(const QString& Path) {
    const std::optional<std::string> Head =
        ReadRegularFile(QFile::encodeName(Path).constData(), HiScoreReadLimit, OverLimit::ReadHead);
    if (!Head) {
        return std::nullopt;
    }
    const HiScoreScan Scan = ScanHiScore(*Head);
    // Digits that run up to the end of a full read may go on past it: loading a cut-off number
    // would be worse than keeping the score we have.
    if (Head->size() == HiScoreReadLimit && Scan.End == Head->size()) {
        return std::nullopt;
    }
    return Scan.Value;
}

bool WriteHiScore(int32_t HiScore, const QString& Path) {
    if (!MayReplace(QFile::encodeName(Path))) {
        return false;
    }
    // The new file is written beside the old one and renamed over it only once complete. A
    // direct write would truncate the old file first, so the fallback stays off.
    QSaveFile File(Path);
    File.setDirectWriteFallback(false);
    // Unbuffered, so a failed write shows in write()'s result: QSaveFile's own flush at commit
    // does not stop the rename when the buffered bytes fail to reach the disk.
    if (!File.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    const QByteArray Digits = QByteArray::number(HiScore);
    // QSaveFile syncs before the rename too, but ignores a failure; this one must stop it.
    if (File.write(Digits) != Digits.size() || ::fsync(File.handle()) != 0) {
        File.cancelWriting();
        return false;
    }
    return File.commit();
}
