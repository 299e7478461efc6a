// SPDX-License-Identifier: GPL-3.0-or-later
// Plain POSIX calls: an open that cannot block on a FIFO, and the file's type and size asked
// of the descriptor that is then read, so nothing can be swapped in between.
#include "BoundedRead.h"

#include <cerrno>
#include <fcntl.h>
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

} // namespace

std::optional<std::string> ReadRegularFile(const char* Path, std::size_t Limit, OverLimit Larger) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const int Fd = ::open(Path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0) {
        return std::nullopt;
    }
    const FdCloser Closer(Fd);
    struct stat Info;
    if (::fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode)) {
        return std::nullopt;
    }
    const auto Size = static_cast<std::size_t>(Info.st_size);
    if (Larger == OverLimit::Refuse && Size > Limit) {
        return std::nullopt;
    }

    // A refused larger file has been turned away above, so its buffer is its size; a head is
    // read up to the limit, as a file may say it is shorter than it reads (one in /proc).
    std::string Bytes(Larger == OverLimit::Refuse ? Size : Limit, '\0');
    std::size_t Got = 0;
    while (Got < Bytes.size()) {
        const ssize_t Read = ::read(Fd, Bytes.data() + Got, Bytes.size() - Got);
        if (Read < 0 && errno == EINTR) {
            continue;
        }
        if (Read < 0) {
            return std::nullopt;
        }
        if (Read == 0) {
            break;
        }
        Got += static_cast<std::size_t>(Read);
    }
    Bytes.resize(Got);
    return Bytes;
}
