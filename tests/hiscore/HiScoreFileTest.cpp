// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and recording the high score against real files, folders, FIFOs and permissions.
// Permission bits do not stop root, so the refusals are checked in a child process that has
// dropped to an unprivileged user first; the same child makes its writes or its syncs fail when
// asked, through the kernel, so the failures are real.
#include "HiScoreFile.h"

#include "FailingSync.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr uid_t NobodyId = 65534;

// A fresh folder, removed with all it holds at the end whatever its mode has become. Root's
// folders live in /tmp so that the unprivileged child can reach them.
class ScratchDir {
public:
    ScratchDir() {
        std::string Pattern =
            (::geteuid() == 0 ? "/tmp/"s : testing::TempDir()) + "pokkel-hiscore-XXXXXX";
        if (::mkdtemp(Pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
        }
        Path = Pattern;
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() {
        std::error_code Ignored;
        fs::permissions(Path, fs::perms::owner_all, fs::perm_options::add, Ignored);
        fs::remove_all(Path, Ignored);
    }
    std::string File() const { return Path + "/Pokkel.ini"; }
    QString QtFile() const { return QString::fromStdString(File()); }
    std::string Path;
};

void WriteBytes(const std::string& Path, const std::string& Bytes) {
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out << Bytes;
    ASSERT_TRUE(Out.good()) << Path;
}

std::string ReadBytes(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

std::vector<std::string> Entries(const std::string& Dir) {
    std::vector<std::string> Names;
    for (const fs::directory_entry& Entry : fs::directory_iterator(Dir)) {
        Names.push_back(Entry.path().filename().string());
    }
    std::sort(Names.begin(), Names.end());
    return Names;
}

// ---- Loading: one table of file contents ----

struct LoadCase {
    const char* Name;
    std::string Content;
    std::optional<int32_t> Expected;
};

void PrintTo(const LoadCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class LoadHiScoreTest : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadHiScoreTest, ReadsWhatPercentDWouldRead) {
    const ScratchDir Dir;
    WriteBytes(Dir.File(), GetParam().Content);
    EXPECT_EQ(ReadHiScore(Dir.QtFile()), GetParam().Expected);
}

constexpr std::size_t Limit = HiScoreReadLimit;

INSTANTIATE_TEST_SUITE_P(
    Contents, LoadHiScoreTest,
    testing::Values(
        LoadCase{"Digits", "42", 42}, LoadCase{"TrailingComma", "42,", 42},
        LoadCase{"SpacesAndLineEnd", "  42\n", 42}, LoadCase{"PlusSign", "+42", 42},
        LoadCase{"Negative", "-5", -5}, LoadCase{"MinusZero", "-0", 0},
        LoadCase{"EveryWhiteSpace", " \t\n\v\f\r7", 7},
        LoadCase{"LeadingZeros", "000000000000000000000042", 42},
        LoadCase{"HexReadsAsZero", "0x1F", 0}, LoadCase{"Letters", "abc", std::nullopt},
        LoadCase{"LettersThenDigits", "x42", std::nullopt}, LoadCase{"Empty", "", std::nullopt},
        LoadCase{"SignOnly", "-", std::nullopt}, LoadCase{"SpaceAfterSign", "- 5", std::nullopt},
        LoadCase{"DoubleSign", "+-5", std::nullopt}, LoadCase{"Largest", "2147483647", INT32_MAX},
        LoadCase{"Smallest", "-2147483648", INT32_MIN},
        LoadCase{"PastLargest", "2147483648", std::nullopt},
        LoadCase{"BelowSmallest", "-2147483649", std::nullopt},
        // 2^32 + 42: a 32-bit accumulator would wrap round to 42.
        LoadCase{"WrapsToFortyTwo", "4294967338", std::nullopt},
        LoadCase{"HundredsOfDigits", std::string(300, '9'), std::nullopt},
        LoadCase{"AfterSeventyKiBOfSpaces", std::string(70 * 1024, ' ') + "42", std::nullopt},
        LoadCase{"CutByTheReadLimit", std::string(Limit - 3, ' ') + "12345", std::nullopt},
        LoadCase{"EndsJustInsideTheReadLimit", std::string(Limit - 3, ' ') + "42\n", 42},
        LoadCase{"NulBeforeDigits",
                 "\0"s
                 "42",
                 std::nullopt},
        LoadCase{"JunkBeforeDigits", "\xFF\xFE\x80 42", std::nullopt},
        LoadCase{"NoBreakSpaceIsNotSpace",
                 "\xC2\xA0"
                 "42",
                 std::nullopt},
        LoadCase{"JunkAfterDigits", "42\0\xFF\x01"s, 42}),
    [](const testing::TestParamInfo<LoadCase>& Info) { return Info.param.Name; });

// ---- Loading: things named Pokkel.ini that are not regular files ----

struct OddFileCase {
    const char* Name;
    // Makes the thing at Path; returns a descriptor to keep open during the read, or -1.
    int (*Make)(const std::string& Path);
};

void PrintTo(const OddFileCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class LoadOddFileTest : public testing::TestWithParam<OddFileCase> {};

TEST_P(LoadOddFileTest, KeepsTheHighScoreAndReturns) {
    const ScratchDir Dir;
    const int Held = GetParam().Make(Dir.File());
    EXPECT_EQ(ReadHiScore(Dir.QtFile()), std::nullopt);
    if (Held >= 0) {
        ::close(Held);
    }
}

INSTANTIATE_TEST_SUITE_P(
    NotRegular, LoadOddFileTest,
    testing::Values(OddFileCase{"Missing", [](const std::string&) { return -1; }},
                    OddFileCase{"Directory",
                                [](const std::string& Path) {
                                    EXPECT_EQ(::mkdir(Path.c_str(), 0755), 0);
                                    return -1;
                                }},
                    // Opening this for reading blocks until a writer comes, unless told not to.
                    OddFileCase{"FifoWithoutWriter",
                                [](const std::string& Path) {
                                    EXPECT_EQ(::mkfifo(Path.c_str(), 0666), 0);
                                    return -1;
                                }},
                    // A number waits in the pipe and its writer has gone, so a reader would see
                    // "42" and then the end; only a regular file counts all the same. The
                    // descriptor kept open is a second reader, which keeps the bytes in the pipe.
                    OddFileCase{"FifoHoldingANumber",
                                [](const std::string& Path) {
                                    EXPECT_EQ(::mkfifo(Path.c_str(), 0666), 0);
                                    const int Reader =
                                        ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                                    const int Writer = ::open(Path.c_str(), O_WRONLY | O_CLOEXEC);
                                    EXPECT_GE(Reader, 0);
                                    EXPECT_GE(Writer, 0);
                                    EXPECT_EQ(::write(Writer, "42", 2), 2);
                                    ::close(Writer);
                                    return Reader;
                                }},
                    // Endless bytes: only a bounded read of a regular file keeps memory in check.
                    OddFileCase{"EndlessDevice",
                                [](const std::string& Path) {
                                    EXPECT_EQ(::symlink("/dev/zero", Path.c_str()), 0);
                                    return -1;
                                }}),
    [](const testing::TestParamInfo<OddFileCase>& Info) { return Info.param.Name; });

// ---- Recording: the exact bytes ----

struct SaveBytesCase {
    const char* Name;
    int32_t HiScore;
    std::optional<std::string> Previous;
    const char* Expected;
};

void PrintTo(const SaveBytesCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class SaveBytesTest : public testing::TestWithParam<SaveBytesCase> {};

TEST_P(SaveBytesTest, WritesTheDigitsOnly) {
    const SaveBytesCase& Case = GetParam();
    const ScratchDir Dir;
    if (Case.Previous) {
        WriteBytes(Dir.File(), *Case.Previous);
    }
    ASSERT_TRUE(WriteHiScore(Case.HiScore, Dir.QtFile()));
    EXPECT_EQ(ReadBytes(Dir.File()), Case.Expected);
    EXPECT_EQ(Entries(Dir.Path), std::vector<std::string>{"Pokkel.ini"});
    EXPECT_EQ(ReadHiScore(Dir.QtFile()), Case.HiScore);
}

INSTANTIATE_TEST_SUITE_P(Values, SaveBytesTest,
                         testing::Values(SaveBytesCase{"ZeroAfterClear", 0, "1234567\n", "0"},
                                         SaveBytesCase{"NewFile", 42, std::nullopt, "42"},
                                         SaveBytesCase{"Negative", -5, "9", "-5"},
                                         SaveBytesCase{"Largest", INT32_MAX, "1", "2147483647"},
                                         SaveBytesCase{"Smallest", INT32_MIN, "1", "-2147483648"}),
                         [](const testing::TestParamInfo<SaveBytesCase>& Info) {
                             return Info.param.Name;
                         });

// ---- Recording: refusals, as an unprivileged user ----

enum class Existing { Nothing, File, Directory, Fifo };

enum class Failing {
    Nothing,
    Writes, // a one-byte file size limit: the write fails with EFBIG
    Syncs,  // fsync fails with EIO, as when the disk lost what was written
};

struct SaveRefusalCase {
    const char* Name;
    mode_t DirMode;
    Existing Previous;
    mode_t FileMode; // of the previous file
    Failing Fails;
    bool ExpectSaved;
};

void PrintTo(const SaveRefusalCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

bool DropToNobody() {
    return ::setgroups(0, nullptr) == 0 && ::setgid(NobodyId) == 0 && ::setuid(NobodyId) == 0 &&
           ::geteuid() == NobodyId;
}

enum ChildExit {
    Saved = 0,
    Refused = 1,
    CouldNotDrop = 10,
    CouldNotLimit = 11,
    CouldNotFilter = 12
};

// Records 42 from a child process: unprivileged, and with writes or syncs failing if asked.
int SaveInChild(const std::string& Path, Failing Fails) {
    const pid_t Pid = ::fork();
    if (Pid == 0) {
        if (::geteuid() == 0 && !DropToNobody()) {
            ::_exit(CouldNotDrop);
        }
        if (Fails == Failing::Writes) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit OneByte{1, 1};
            if (::setrlimit(RLIMIT_FSIZE, &OneByte) != 0) {
                ::_exit(CouldNotLimit);
            }
        }
        if (Fails == Failing::Syncs && !FailSyncs()) {
            ::_exit(CouldNotFilter);
        }
        ::_exit(WriteHiScore(42, QString::fromStdString(Path)) ? Saved : Refused);
    }
    int Status = 0;
    if (Pid < 0 || ::waitpid(Pid, &Status, 0) != Pid) {
        return -1;
    }
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

class SaveRefusalTest : public testing::TestWithParam<SaveRefusalCase> {};

TEST_P(SaveRefusalTest, LeavesTheOldFileAsItWas) {
    const SaveRefusalCase& Case = GetParam();
    if (Case.Fails == Failing::Syncs)
        REQUIRE_FAILING_SYNCS();
    const ScratchDir Dir;
    const std::string Previous = "1234567";
    switch (Case.Previous) {
    case Existing::Nothing:
        break;
    case Existing::File:
        WriteBytes(Dir.File(), Previous);
        ASSERT_EQ(::chmod(Dir.File().c_str(), Case.FileMode), 0);
        break;
    case Existing::Directory:
        ASSERT_EQ(::mkdir(Dir.File().c_str(), 0777), 0);
        break;
    case Existing::Fifo:
        ASSERT_EQ(::mkfifo(Dir.File().c_str(), 0666), 0);
        break;
    }
    ASSERT_EQ(::chmod(Dir.Path.c_str(), Case.DirMode), 0);

    const int Result = SaveInChild(Dir.File(), Case.Fails);
    ASSERT_TRUE(Result == Saved || Result == Refused) << "child exit " << Result;
    EXPECT_EQ(Result == Saved, Case.ExpectSaved);

    struct stat Info {};
    const bool Exists = ::lstat(Dir.File().c_str(), &Info) == 0;
    // Nothing beside the file: no temporary left behind.
    EXPECT_EQ(Entries(Dir.Path),
              Exists ? std::vector<std::string>{"Pokkel.ini"} : std::vector<std::string>{});
    switch (Case.Previous) {
    case Existing::Nothing:
        EXPECT_EQ(Exists, Case.ExpectSaved);
        if (Case.ExpectSaved) {
            EXPECT_EQ(ReadBytes(Dir.File()), "42");
        }
        break;
    case Existing::File:
        ASSERT_TRUE(Exists && S_ISREG(Info.st_mode));
        EXPECT_EQ(ReadBytes(Dir.File()), Case.ExpectSaved ? "42" : Previous);
        EXPECT_EQ(Info.st_mode & 07777, Case.FileMode);
        break;
    case Existing::Directory:
        EXPECT_TRUE(Exists && S_ISDIR(Info.st_mode));
        break;
    case Existing::Fifo:
        EXPECT_TRUE(Exists && S_ISFIFO(Info.st_mode));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Unprivileged, SaveRefusalTest,
    testing::Values(
        // The control: the same child can record where it may, so the refusals are real.
        SaveRefusalCase{"WritableFile", 0777, Existing::File, 0666, Failing::Nothing, true},
        SaveRefusalCase{"WritableFolder", 0777, Existing::Nothing, 0, Failing::Nothing, true},
        // The folder would allow the rename; the file itself must refuse.
        SaveRefusalCase{"ReadOnlyFile", 0777, Existing::File, 0444, Failing::Nothing, false},
        // A writable file in a folder where no new file can be made: never written in place.
        SaveRefusalCase{"ReadOnlyFolderWritableFile", 0555, Existing::File, 0666, Failing::Nothing,
                        false},
        SaveRefusalCase{"ReadOnlyFolderNoFile", 0555, Existing::Nothing, 0, Failing::Nothing,
                        false},
        SaveRefusalCase{"WriteFails", 0777, Existing::File, 0666, Failing::Writes, false},
        SaveRefusalCase{"WriteFailsNoFile", 0777, Existing::Nothing, 0, Failing::Writes, false},
        // Written, but not known to be on the disk: the old file must stay.
        SaveRefusalCase{"SyncFails", 0777, Existing::File, 0666, Failing::Syncs, false},
        SaveRefusalCase{"SyncFailsNoFile", 0777, Existing::Nothing, 0, Failing::Syncs, false},
        SaveRefusalCase{"DirectoryInTheWay", 0777, Existing::Directory, 0, Failing::Nothing, false},
        SaveRefusalCase{"FifoInTheWay", 0777, Existing::Fifo, 0, Failing::Nothing, false}),
    [](const testing::TestParamInfo<SaveRefusalCase>& Info) { return Info.param.Name; });

// ---- The file the window uses: "Pokkel.ini" in the current directory ----

class CurrentDirGuard {
public:
    explicit CurrentDirGuard(const std::string& Dir) : Saved(fs::current_path()) {
        fs::current_path(Dir);
    }
    CurrentDirGuard(const CurrentDirGuard&) = delete;
    CurrentDirGuard& operator=(const CurrentDirGuard&) = delete;
    ~CurrentDirGuard() { fs::current_path(Saved); }

private:
    fs::path Saved;
};

TEST(HiScoreFileTest, DefaultsToPokkelIniInTheCurrentDirectory) {
    const ScratchDir Dir;
    {
        const CurrentDirGuard Guard(Dir.Path);
        EXPECT_EQ(ReadHiScore(), std::nullopt);
        ASSERT_TRUE(WriteHiScore(1234));
        EXPECT_EQ(ReadHiScore(), 1234);
    }
    EXPECT_EQ(ReadBytes(Dir.File()), "1234");
}

} // namespace
