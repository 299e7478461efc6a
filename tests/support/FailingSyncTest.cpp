// SPDX-License-Identifier: GPL-3.0-or-later
// The failing disk the high-score tests lean on: where it works, every fsync fails and only
// fsync, for an unprivileged process too; where it cannot, only an emulator may be the reason.
#include "FailingSync.h"

#include <cerrno>
#include <cstdlib>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t NobodyId = 65534;

struct FilterCase {
    const char* Name;
    bool Unprivileged; // dropped to nobody before the filter, as the high-score tests' children
};

void PrintTo(const FilterCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// What the child saw, as its exit status.
enum Seen { AsPromised = 0, CouldNotDrop, NoFilter, SyncDidNotFail, DataSyncFailed, WriteFailed };

class FailSyncsTest : public testing::TestWithParam<FilterCase> {};

TEST_P(FailSyncsTest, FailsEveryFsyncWithEioAndNothingElse) {
    REQUIRE_FAILING_SYNCS();
    char Path[] = "/tmp/pokkel-sync-XXXXXX";
    const int Fd = ::mkstemp(Path);
    ASSERT_GE(Fd, 0);
    ::unlink(Path);
    const pid_t Pid = ::fork();
    if (Pid == 0) {
        if (GetParam().Unprivileged && ::geteuid() == 0 &&
            !(::setgroups(0, nullptr) == 0 && ::setgid(NobodyId) == 0 && ::setuid(NobodyId) == 0))
            ::_exit(CouldNotDrop);
        if (!FailSyncs())
            ::_exit(NoFilter);
        if (::write(Fd, "7", 1) != 1)
            ::_exit(WriteFailed);
        if (!(::fsync(Fd) == -1 && errno == EIO))
            ::_exit(SyncDidNotFail);
        ::_exit(::fdatasync(Fd) == 0 ? AsPromised : DataSyncFailed);
    }
    ::close(Fd);
    int Status = 0;
    ASSERT_GT(Pid, 0);
    ASSERT_EQ(::waitpid(Pid, &Status, 0), Pid);
    ASSERT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), AsPromised)
        << "1: could not drop to nobody, 2: FailSyncs() failed, 3: fsync did not fail with EIO, "
           "4: fdatasync failed, 5: write failed";
}

INSTANTIATE_TEST_SUITE_P(Filters, FailSyncsTest,
                         testing::Values(FilterCase{"AsThisUser", false},
                                         FilterCase{"Unprivileged", true}),
                         [](const testing::TestParamInfo<FilterCase>& Info) {
                             return std::string(Info.param.Name);
                         });

// The suite runs its programs under an emulator exactly where the build names one
// (CMAKE_CROSSCOMPILING_EMULATOR, passed on as POKKEL_EMULATOR); only there may the tests
// that need a failing fsync skip.
TEST(EmulatorTest, IsFoundExactlyWhereTheBuildRunsTestsUnderOne) {
    const char* Named = std::getenv("POKKEL_EMULATOR");
    const std::string Expected = Named == nullptr ? "" : Named;
    const std::string Found = Emulator();
    if (Expected.empty())
        EXPECT_EQ(Found, "") << "no emulator was named, yet the kernel runs " << Found;
    else
        EXPECT_NE(Found, "") << "the build runs the tests under " << Expected
                             << ", yet none was found";
}

} // namespace
