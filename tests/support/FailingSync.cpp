// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailingSync.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The steps of installing the filter, each a way it can fail; a child's exit status carries
// the step that failed above the errno it failed with.
enum Step { Installed = 0, NoNewPrivileges = 1, Filter = 2, SyncStillWorks = 3 };
constexpr int ErrnoBits = 6; // every errno the steps can give (EPERM, EACCES, EINVAL...) fits

Step InstallFilter() {
    sock_filter Program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog Filtering{static_cast<unsigned short>(std::size(Program)), Program};
    // Without CAP_SYS_ADMIN the kernel takes a filter only from a process that can gain no
    // privileges (EACCES otherwise): as a user, and in the tests' children that drop to nobody.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return NoNewPrivileges;
    if (::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &Filtering) != 0)
        return Filter;
    return Installed;
}

std::string ReadLink(const std::string& Path) {
    char Target[PATH_MAX];
    const ssize_t Length = ::readlink(Path.c_str(), Target, sizeof Target);
    return Length < 0 ? std::string() : std::string(Target, static_cast<std::size_t>(Length));
}

} // namespace

bool FailSyncs() {
    return InstallFilter() == Installed;
}

std::string WhySyncsCannotFail() {
    const pid_t Pid = ::fork();
    if (Pid == 0) {
        Step Failed = InstallFilter();
        // The filter answers before the kernel looks at the descriptor: EIO, not EBADF.
        if (Failed == Installed && !(::fsync(-1) == -1 && errno == EIO))
            Failed = SyncStillWorks;
        ::_exit(Failed == Installed ? 0 : (Failed << ErrnoBits) | (errno & ((1 << ErrnoBits) - 1)));
    }
    int Status = 0;
    if (Pid < 0 || ::waitpid(Pid, &Status, 0) != Pid)
        return std::string("no child process to try the filter in: ") + std::strerror(errno);
    if (!WIFEXITED(Status))
        return "the child process that tried the filter did not exit";
    const int Code = WEXITSTATUS(Status);
    const std::string Error = std::strerror(Code & ((1 << ErrnoBits) - 1));
    switch (Code >> ErrnoBits) {
    case Installed:
        return {};
    case NoNewPrivileges:
        return "prctl(PR_SET_NO_NEW_PRIVS) failed: " + Error;
    case Filter:
        return "the seccomp filter was refused: " + Error;
    default:
        return "with the seccomp filter installed, fsync still did not fail with EIO: " + Error;
    }
}

std::string Emulator() {
    // qemu-user answers what a process asks of /proc about itself as the emulated program
    // would see it (/proc/self/exe names the test), but passes what it asks about another
    // process to the kernel, which names the program it really runs: the emulator. A child,
    // emulated alike, is such another process; it waits on a pipe until it has been looked at.
    int Pipe[2];
    if (::pipe(Pipe) != 0)
        return {};
    const pid_t Pid = ::fork();
    if (Pid == 0) {
        ::close(Pipe[1]);
        char Byte;
        while (::read(Pipe[0], &Byte, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ::close(Pipe[0]);
    std::string Seen;
    if (Pid > 0)
        Seen = ReadLink("/proc/" + std::to_string(Pid) + "/exe");
    ::close(Pipe[1]);
    int Status = 0;
    if (Pid > 0)
        ::waitpid(Pid, &Status, 0);
    const std::string Self = ReadLink("/proc/self/exe");
    return Seen.empty() || Seen == Self ? std::string() : Seen;
}
