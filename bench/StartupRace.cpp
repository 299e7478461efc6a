// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up race: starts the game and the bare window by turns on the X display in $DISPLAY
// (a private Xvfb without a window manager), each in a new empty folder, and reports for each
// start the time from fork and exec until the black bar shows its caption in yellow, the peak
// memory, the CPU time, and the shared objects mapped when the bar showed; at the end the
// medians and the game's figures over the bare window's.
//
//   startup_race GAME_COMMAND BARE_COMMAND [RUNS]
//
// The commands are split into words at spaces (no quoting). RUNS defaults to 9. Not a test:
// run it on a quiet machine and read the medians.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long a program may take to show its bar before the race gives up on it.
constexpr auto StartLimit = 30s;
// After the bar showed, the program runs on this long before it is ended, so that what it does
// right after its first paint (the game reads the high-score file) counts in its memory and CPU.
constexpr auto Settle = 1s;
// The rows watched from the top of the window: the menu bar and the black bar below it.
constexpr int WatchedRows = 100;
// The black bar is 561 pixels wide and its caption about 500.
constexpr int BarBlackPixels = 300;
constexpr int CaptionWidth = 200;
constexpr int CaptionPixels = 40;

volatile std::sig_atomic_t StopAsked = 0;

void AskStop(int) {
    StopAsked = 1;
}

struct Stopped : std::runtime_error {
    Stopped() : std::runtime_error("stopped") {}
};

void CheckStop() {
    if (StopAsked)
        throw Stopped();
}

std::vector<std::string> Words(const std::string& Line) {
    std::vector<std::string> Result;
    std::istringstream Stream(Line);
    for (std::string Word; Stream >> Word;)
        Result.push_back(Word);
    return Result;
}

double Milliseconds(Clock::duration Span) {
    return std::chrono::duration<double, std::milli>(Span).count();
}

// The distinct shared objects in a process's memory map at this moment.
int SharedObjects(pid_t Pid) {
    std::ifstream Maps("/proc/" + std::to_string(Pid) + "/maps");
    std::set<std::string> Paths;
    for (std::string Line; std::getline(Maps, Line);) {
        const size_t Slash = Line.find('/');
        if (Slash == std::string::npos)
            continue;
        std::string Path = Line.substr(Slash);
        if (const size_t Deleted = Path.find(" (deleted)"); Deleted != std::string::npos)
            Path.erase(Deleted);
        // libfoo.so, libfoo.so.6, ld-linux-x86-64.so.2
        const std::string Name = Path.substr(Path.rfind('/') + 1);
        const size_t So = Name.find(".so");
        if (So != std::string::npos && (So + 3 == Name.size() || Name[So + 3] == '.'))
            Paths.insert(Path);
    }
    return int(Paths.size());
}

// What the watched rows show: the bar is there once a row of it (several hundred pure black
// pixels) carries pure yellow text spread over most of its width. The game first shows only "0"
// and the whole caption from its first activation on; the narrow "0" does not count.
struct BarLook {
    int MostBlack = 0;
    int YellowPixels = 0;
    int YellowWidth = 0;
    bool Shows() const {
        return MostBlack >= BarBlackPixels && YellowPixels >= CaptionPixels &&
               YellowWidth >= CaptionWidth;
    }
};

BarLook Look(const uint8_t* Pixels, int Width, int Rows) {
    BarLook Result;
    int Left = Width, Right = -1;
    for (int Y = 0; Y < Rows; ++Y) {
        const uint8_t* Row = Pixels + size_t(Y) * Width * 4;
        int Black = 0;
        for (int X = 0; X < Width; ++X)
            Black += (Row[4 * X] | Row[4 * X + 1] | Row[4 * X + 2]) == 0;
        Result.MostBlack = std::max(Result.MostBlack, Black);
        if (Black < BarBlackPixels)
            continue;
        for (int X = 0; X < Width; ++X) {
            // Blue, green, red in memory: 0x00ffff00 read as a little-endian word.
            if (Row[4 * X] == 0 && Row[4 * X + 1] == 255 && Row[4 * X + 2] == 255) {
                ++Result.YellowPixels;
                Left = std::min(Left, X);
                Right = std::max(Right, X);
            }
        }
    }
    Result.YellowWidth = Right >= Left ? Right - Left + 1 : 0;
    return Result;
}

class Display {
public:
    Display() {
        Connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(Connection))
            throw std::runtime_error("cannot open the X display in DISPLAY");
        // The programs started from here must not inherit the connection.
        fcntl(xcb_get_file_descriptor(Connection), F_SETFD, FD_CLOEXEC);
        const xcb_setup_t* Setup = xcb_get_setup(Connection);
        if (Setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
            throw std::runtime_error("the display's images are not little-endian");
        bool ThirtyTwoBits = false;
        for (auto Format = xcb_setup_pixmap_formats_iterator(Setup); Format.rem;
             xcb_format_next(&Format))
            if (Format.data->depth == 24)
                ThirtyTwoBits = Format.data->bits_per_pixel == 32;
        if (!ThirtyTwoBits)
            throw std::runtime_error("the display has no 24-bit depth in 32-bit pixels "
                                     "(start Xvfb with -screen 0 1024x768x24)");
        Root = xcb_setup_roots_iterator(Setup).data->root;
        const uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(Connection, Root, XCB_CW_EVENT_MASK, &Mask);
        const char Name[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t* Atom = xcb_intern_atom_reply(
            Connection, xcb_intern_atom(Connection, 0, sizeof Name - 1, Name), nullptr);
        if (!Atom)
            throw std::runtime_error("the display does not answer");
        WmPid = Atom->atom;
        free(Atom);
        xcb_flush(Connection);
    }
    ~Display() { xcb_disconnect(Connection); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    void DropEvents() {
        while (xcb_generic_event_t* Event = xcb_poll_for_event(Connection))
            free(Event);
    }

    // A top-level window mapped since the last call that belongs to Pid (or does not say whose
    // it is), waiting up to WaitMs milliseconds for one.
    std::optional<xcb_window_t> MappedWindow(pid_t Pid, int WaitMs) {
        pollfd Fd{xcb_get_file_descriptor(Connection), POLLIN, 0};
        poll(&Fd, 1, WaitMs);
        std::optional<xcb_window_t> Found;
        while (xcb_generic_event_t* Event = xcb_poll_for_event(Connection)) {
            if ((Event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto* Map = reinterpret_cast<xcb_map_notify_event_t*>(Event);
                if (!Found && !Map->override_redirect && Map->event == Root &&
                    OwnedBy(Map->window, Pid))
                    Found = Map->window;
            }
            free(Event);
        }
        if (xcb_connection_has_error(Connection))
            throw std::runtime_error("lost the X display");
        return Found;
    }

    // The top rows of a window, or nothing while it cannot be read.
    std::optional<BarLook> TopRows(xcb_window_t Window) {
        xcb_get_geometry_reply_t* Geometry =
            xcb_get_geometry_reply(Connection, xcb_get_geometry(Connection, Window), nullptr);
        if (!Geometry)
            return std::nullopt;
        const int Width = Geometry->width;
        const int Rows = std::min<int>(WatchedRows, Geometry->height);
        free(Geometry);
        xcb_get_image_reply_t* Image =
            xcb_get_image_reply(Connection,
                                xcb_get_image(Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, Window, 0, 0,
                                              uint16_t(Width), uint16_t(Rows), ~0u),
                                nullptr);
        if (!Image)
            return std::nullopt;
        std::optional<BarLook> Result;
        if (xcb_get_image_data_length(Image) >= Width * Rows * 4)
            Result = Look(xcb_get_image_data(Image), Width, Rows);
        free(Image);
        return Result;
    }

private:
    bool OwnedBy(xcb_window_t Window, pid_t Pid) {
        xcb_get_property_reply_t* Property = xcb_get_property_reply(
            Connection, xcb_get_property(Connection, 0, Window, WmPid, XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        if (!Property)
            return false;
        bool Owned = true;
        if (xcb_get_property_value_length(Property) == 4)
            Owned = *static_cast<uint32_t*>(xcb_get_property_value(Property)) == uint32_t(Pid);
        free(Property);
        return Owned;
    }

    xcb_connection_t* Connection;
    xcb_window_t Root;
    xcb_atom_t WmPid;
};

// A new empty folder for one start, removed with all the program left in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string Template = (std::filesystem::temp_directory_path() / "startup-race-XXXXXX");
        if (!mkdtemp(Template.data()))
            throw std::runtime_error("cannot make a scratch folder: " +
                                     std::string(std::strerror(errno)));
        Path = Template;
    }
    ~ScratchFolder() {
        std::error_code Ignored;
        std::filesystem::remove_all(Path, Ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string Path;
};

// A started program; one still running when this goes is killed and reaped. No signal is ever
// sent to a pid that is not a started child's (kill(-1) would reach every process).
class Child {
public:
    Child(const std::vector<std::string>& Command, const std::string& Folder) {
        std::vector<char*> Argv;
        for (const std::string& Word : Command)
            Argv.push_back(const_cast<char*>(Word.c_str()));
        Argv.push_back(nullptr);
        Pid = fork();
        if (Pid < 0)
            throw std::runtime_error("fork failed");
        if (Pid == 0) {
            // Only async-signal-safe calls from here to exec.
            const int Null = open("/dev/null", O_RDWR);
            if (chdir(Folder.c_str()) != 0 || Null < 0)
                _exit(126);
            dup2(Null, STDIN_FILENO);
            dup2(Null, STDOUT_FILENO);
            dup2(Null, STDERR_FILENO);
            execvp(Argv[0], Argv.data());
            _exit(127);
        }
    }
    ~Child() {
        Signal(SIGKILL);
        Reap(EndLimit);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // How the program ended, or nothing while it runs.
    std::optional<std::string> Ended() {
        if (Pid <= 0)
            return "earlier";
        int Status;
        if (waitpid(Pid, &Status, WNOHANG) != Pid)
            return std::nullopt;
        Pid = -1;
        if (WIFSIGNALED(Status))
            return "killed by signal " + std::to_string(WTERMSIG(Status));
        return "with exit status " + std::to_string(WEXITSTATUS(Status));
    }

    // Asks the program to end, kills it when it has not after EndLimit (a program may catch
    // SIGTERM and carry on), and returns what it used.
    rusage Terminate() {
        Signal(SIGTERM);
        std::optional<rusage> Usage = Reap(EndLimit);
        if (!Usage) {
            Signal(SIGKILL);
            Usage = Reap(EndLimit);
        }
        if (!Usage)
            throw std::runtime_error("a program did not end on SIGTERM nor on SIGKILL");
        return *Usage;
    }

    pid_t Pid;

private:
    // How long a program may take to end once asked.
    static constexpr auto EndLimit = 10s;

    void Signal(int Number) {
        if (Pid > 0)
            kill(Pid, Number);
    }

    // Waits up to Limit for the program to end; its resource use once it has.
    std::optional<rusage> Reap(Clock::duration Limit) {
        const Clock::time_point End = Clock::now() + Limit;
        while (Pid > 0) {
            rusage Usage{};
            int Status;
            const pid_t Got = wait4(Pid, &Status, WNOHANG, &Usage);
            if (Got == Pid) {
                Pid = -1;
                return Usage;
            }
            if (Got < 0 && errno != EINTR) {
                Pid = -1; // not our child any more: nothing left to wait for or to signal
                return std::nullopt;
            }
            if (Clock::now() >= End)
                return std::nullopt;
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }
};

struct Figures {
    double StartMs = 0;
    double PeakKb = 0;
    double CpuMs = 0;
    double Libraries = 0;
};

Figures Measure(Display& Screen, const std::vector<std::string>& Command) {
    ScratchFolder Folder;
    Screen.DropEvents();
    const Clock::time_point Start = Clock::now();
    Child Program(Command, Folder.Path);
    const std::string Name = Command[0];
    auto CheckRunning = [&](const char* Stage) {
        CheckStop();
        if (const std::optional<std::string> How = Program.Ended())
            throw std::runtime_error(Name + " ended " + *How + " " + Stage);
        if (Clock::now() - Start > StartLimit)
            throw std::runtime_error(Name + " took too long " + Stage);
    };

    std::optional<xcb_window_t> Window;
    while (!Window) {
        CheckRunning("before its window was mapped");
        Window = Screen.MappedWindow(Program.Pid, 1);
    }
    BarLook Best;
    for (;;) {
        if (const std::optional<BarLook> Seen = Screen.TopRows(*Window)) {
            if (Seen->Shows())
                break;
            Best.MostBlack = std::max(Best.MostBlack, Seen->MostBlack);
            Best.YellowPixels = std::max(Best.YellowPixels, Seen->YellowPixels);
            Best.YellowWidth = std::max(Best.YellowWidth, Seen->YellowWidth);
        }
        try {
            CheckRunning("before its bar showed");
        } catch (const std::runtime_error& Error) {
            if (StopAsked)
                throw;
            throw std::runtime_error(
                std::string(Error.what()) + " (seen at most: " + std::to_string(Best.MostBlack) +
                " black pixels in a row, " + std::to_string(Best.YellowPixels) +
                " yellow pixels spread over " + std::to_string(Best.YellowWidth) + ")");
        }
        std::this_thread::sleep_for(1ms);
    }
    Figures Result;
    Result.StartMs = Milliseconds(Clock::now() - Start);
    Result.Libraries = SharedObjects(Program.Pid);

    const Clock::time_point SettleEnd = Clock::now() + Settle;
    while (Clock::now() < SettleEnd) {
        CheckRunning("while it settled");
        std::this_thread::sleep_for(10ms);
    }
    const rusage Usage = Program.Terminate();
    Result.PeakKb = double(Usage.ru_maxrss);
    Result.CpuMs = (Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) * 1e3 +
                   (Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e3;
    return Result;
}

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    const size_t Middle = Values.size() / 2;
    return Values.size() % 2 ? Values[Middle] : (Values[Middle - 1] + Values[Middle]) / 2;
}

Figures Medians(const std::vector<Figures>& Runs) {
    auto Of = [&](double Figures::*Field) {
        std::vector<double> Values;
        for (const Figures& Run : Runs)
            Values.push_back(Run.*Field);
        return Median(Values);
    };
    return {Of(&Figures::StartMs), Of(&Figures::PeakKb), Of(&Figures::CpuMs),
            Of(&Figures::Libraries)};
}

void PrintRow(const char* Run, const char* Program, const Figures& Row) {
    std::printf("%6s  %-7s %10.1f %9.0f %8.0f %8.0f\n", Run, Program, Row.StartMs, Row.PeakKb,
                Row.CpuMs, Row.Libraries);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s GAME_COMMAND BARE_COMMAND [RUNS]\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> Commands[2] = {Words(argv[1]), Words(argv[2])};
    const int Runs = argc == 4 ? std::atoi(argv[3]) : 9;
    if (Commands[0].empty() || Commands[1].empty() || Runs < 1) {
        std::fprintf(stderr, "%s: two commands and a positive number of runs, please\n", argv[0]);
        return 2;
    }
    struct sigaction Action {};
    Action.sa_handler = AskStop;
    for (int Signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(Signal, &Action, nullptr);

    // The race is run on X: a program that would choose Wayland is kept on the display here.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");

    const char* Names[2] = {"game", "bare"};
    try {
        Display Screen;
        std::printf("start-up until the bar shows its caption, %d runs, each start followed by "
                    "%lld ms before SIGTERM\n",
                    Runs, static_cast<long long>(std::chrono::milliseconds(Settle).count()));
        std::printf("%6s  %-7s %10s %9s %8s %8s\n", "run", "program", "start ms", "peak kB",
                    "CPU ms", "shared");
        std::vector<Figures> Results[2];
        for (int Run = 0; Run < Runs; ++Run) {
            // Each program goes first in every other run, so neither always finds the caches
            // just warmed by the other.
            for (int Turn = 0; Turn < 2; ++Turn) {
                const int Which = (Run + Turn) % 2;
                Results[Which].push_back(Measure(Screen, Commands[Which]));
                PrintRow(std::to_string(Run + 1).c_str(), Names[Which], Results[Which].back());
            }
        }
        const Figures Game = Medians(Results[0]);
        const Figures Bare = Medians(Results[1]);
        PrintRow("median", Names[0], Game);
        PrintRow("median", Names[1], Bare);
        std::printf(
            "game/bare: start-up %.2f, peak memory %.2f, CPU %.2f, shared objects %.0f/%.0f\n",
            Game.StartMs / Bare.StartMs, Game.PeakKb / Bare.PeakKb, Game.CpuMs / Bare.CpuMs,
            Game.Libraries, Bare.Libraries);
    } catch (const Stopped&) {
        std::fprintf(stderr, "%s: stopped\n", argv[0]);
        return 130;
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], Error.what());
        return 1;
    }
    return 0;
}
