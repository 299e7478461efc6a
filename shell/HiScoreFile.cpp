// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and recording the high score. Plain POSIX calls where Qt cannot say what we need: an
// open that cannot block on a FIFO, and a write check made for the running user.
#include "HiScoreFile.h"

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

class FdCloser {
public:
    explicit FdCloser(int Fd) : Fd(Fd) {}
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    ~FdCloser() { ::close(Fd); }

private:
    int Fd;
};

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
    const QByteArray NativePath = QFile::encodeName(Path);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const int Fd = ::open(NativePath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0) {
        return std::nullopt;
    }
    const FdCloser Closer(Fd);
    struct stat Info;
    if (::fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode)) {
        return std::nullopt;
    }

    std::string Head(HiScoreReadLimit, '\0');
    std::size_t Size = 0;
    while (Size < Head.size()) {
        const ssize_t Got = ::read(Fd, Head.data() + Size, Head.size() - Size);
        if (Got < 0 && errno == EINTR) {
            continue;
        }
        if (Got < 0) {
            return std::nullopt;
        }
        if (Got == 0) {
            break;
        }
        Size += static_cast<std::size_t>(Got);
    }

    const HiScoreScan Scan = ScanHiScore(std::string_view(Head.data(), Size));
    // Digits that run up to the end of a full read may go on past it: loading a cut-off number
    // would be worse than keeping the score we have.
    if (Size == HiScoreReadLimit && Scan.End == Size) {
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
