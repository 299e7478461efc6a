// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the game back from a real X server, for the end-to-end tests and the screenshot tool.
// SCREEN is the X window grabbed: the game's own window, the root window under a window
// manager, or a nested compositor's output window; everything is found in that picture by its
// pixels and answered in its coordinates. -s SCALE reads a window scaled by that factor.
//
//   field SCREEN REFERENCE.png     finds the empty field by its twelve holes, prints "X Y" (its
//                                  device origin) and saves its 620 x 400 pixels
//   locate SCREEN REFERENCE.png    finds the field by its ground, moles or not: "X Y"
//   look SCREEN X Y REFERENCE.png [PICTURE.png]
//                                  one letter per hole (. empty, m mole up, M mole well out
//                                  of its hole, s squashed), "over" or "play", and a
//                                  fingerprint of the field's pixels; saves the picture it
//                                  looked at when asked
//   serve SCREEN X Y REFERENCE.png the same as look, once for each line "look [PICTURE.png]"
//                                  read, without starting anew each time
//   frame SCREEN X Y               "LEFT TOP WIDTH HEIGHT" of the light window frame around
//                                  the field at (X, Y)
//   menubar SCREEN LEFT TOP RIGHT BOTTOM
//                                  "left right" per title on the bar in that rectangle
//   light SCREEN X Y               "LEFT TOP WIDTH HEIGHT" of the light area (a pulled-down
//                                  menu, say) around (X, Y)
//   frames SCREEN WIDTH HEIGHT     "LEFT TOP" of every light-edged rectangle of that size
//   band SCREEN X Y                "ROWS": how many rows from (X, Y) down are of its colour
//   changed SCREEN BEFORE.png LEFT TOP WIDTH HEIGHT
//                                  "LEFT TOP WIDTH HEIGHT" around every pixel that differs
//                                  from the picture saved before, outside the given rectangle;
//                                  status 1 when nothing changed, 2 when there is no picture
//   scaled SCREEN X Y REFERENCE.png [COLUMNS]
//                                  whether the field at (X, Y) is the reference enlarged by
//                                  SCALE pixel for pixel, or with columns moved by at most
//                                  COLUMNS device pixels; prints what differs
//   cut SCREEN LEFT TOP WIDTH HEIGHT PICTURE.png
//                                  saves that rectangle of the screen
//   shows SCREEN PICTURE.png LEFT TOP
//                                  whether the screen shows that picture with its top left
//                                  corner at (LEFT, TOP), pixel for pixel
//   save SCREEN PICTURE.png
//   holes                          "X Y" per hole: its centre in field pixels, in the game's
//                                  order (needs no screen)
//   client-areas                   "WIDTH HEIGHT" of the main window's client area, then of the
//                                  version dialog's, as the game's headers give them (needs no
//                                  screen)
//   qt-version                     the version of the Qt libraries that the probe, and so the
//                                  game, runs with (needs no screen)
//
// The exit status is 0 when the answer could be given (for scaled: the field matched; for shows:
// the picture is there), 1 when not (for example while the window is not yet painted), 2 on a
// usage error.
#include "ClientAreas.h"
#include "FieldLook.h"
#include "ScaledField.h"
#include "WindowShapes.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

std::optional<QImage> Grab(WId Window) {
    QScreen* Screen = QGuiApplication::primaryScreen();
    if (!Screen)
        return std::nullopt;
    QImage Image = Screen->grabWindow(Window).toImage().convertToFormat(QImage::Format_RGB32);
    if (Image.isNull() || Image.width() < 100 || Image.height() < 100)
        return std::nullopt;
    return Image;
}

QImage LoadReference(const QString& File) {
    QImage Image = QImage(File).convertToFormat(QImage::Format_RGB32);
    if (Image.width() != FieldWidth || Image.height() != FieldHeight)
        return {};
    return Image;
}

int Field(WId Window, double Scale, const QString& Reference) {
    const auto Picture = Grab(Window);
    if (!Picture)
        return 1;
    const auto Origin = FindEmptyField(*Picture, Scale);
    if (!Origin) {
        std::fprintf(stderr, "no empty field of twelve holes on the screen\n");
        return 1;
    }
    if (!CutField({&*Picture, Origin->x(), Origin->y(), Scale}).save(Reference))
        return 1;
    std::printf("%d %d\n", Origin->x(), Origin->y());
    return 0;
}

int Locate(WId Window, double Scale, const QString& Reference) {
    const QImage Ref = LoadReference(Reference);
    const auto Picture = Grab(Window);
    if (Ref.isNull() || !Picture)
        return 1;
    const auto Origin = FindFieldByGround(*Picture, {&Ref, 0, 0, 1.0}, Scale);
    if (!Origin)
        return 1;
    std::printf("%d %d\n", Origin->x(), Origin->y());
    return 0;
}

int LookWith(WId Window, int X, int Y, double Scale, const QImage& Ref, const QString& Keep) {
    const auto Picture = Grab(Window);
    if (!Picture || Ref.isNull())
        return 1;
    if (!Keep.isEmpty() && !Picture->save(Keep))
        return 1;
    const FieldView Now{&*Picture, X, Y, Scale};
    std::printf("%s %s %016llx\n", HoleLetters(Now, {&Ref, 0, 0, 1.0}).constData(),
                GameOverShown(Now) ? "over" : "play",
                static_cast<unsigned long long>(FieldFingerprint(Now)));
    std::fflush(stdout);
    return 0;
}

// Starting a program and connecting to the X server takes longer than a squashed mole stays
// on the screen on a busy machine, so a round is watched by one process.
int Serve(WId Window, int X, int Y, double Scale, const QString& Reference) {
    const QImage Ref = LoadReference(Reference);
    if (Ref.isNull())
        return 1;
    char Request[4096];
    while (std::fgets(Request, sizeof Request, stdin)) {
        const QStringList Words = QString::fromLocal8Bit(Request).split(' ', Qt::SkipEmptyParts);
        if (Words.value(0).trimmed() != "look")
            return 2;
        if (LookWith(Window, X, Y, Scale, Ref, Words.value(1).trimmed()) != 0) {
            std::printf("none\n");
            std::fflush(stdout);
        }
    }
    return 0;
}

void PrintRect(const QRect& R) {
    std::printf("%d %d %d %d\n", R.x(), R.y(), R.width(), R.height());
}

int Frame(WId Window, int X, int Y, double Scale) {
    const auto Picture = Grab(Window);
    if (!Picture)
        return 1;
    PrintRect(WindowFrame(*Picture, X, Y, Scale));
    return 0;
}

int MenuBar(WId Window, int Left, int Top, int Right, int Bottom) {
    const auto Picture = Grab(Window);
    if (!Picture)
        return 1;
    const auto Titles = MenuBarTitles(*Picture, Left, Top, Right, Bottom);
    for (const auto& [L, R] : Titles)
        std::printf("%d %d\n", L, R);
    return Titles.empty() ? 1 : 0;
}

int Light(WId Window, int X, int Y) {
    const auto Picture = Grab(Window);
    if (!Picture)
        return 1;
    const auto Area = LightArea(*Picture, X, Y);
    if (!Area)
        return 1;
    PrintRect(*Area);
    return 0;
}

int Frames(WId Window, int W, int H) {
    const auto Picture = Grab(Window);
    if (!Picture)
        return 1;
    const auto Found = LightFrames(*Picture, W, H);
    for (const QPoint& P : Found)
        std::printf("%d %d\n", P.x(), P.y());
    return Found.empty() ? 1 : 0;
}

int Band(WId Window, int X, int Y) {
    const auto Picture = Grab(Window);
    if (!Picture)
        return 1;
    std::printf("%d\n", SameColourRows(*Picture, X, Y));
    return 0;
}

int ChangedArea(WId Window, const QString& Before, const QRect& Ignored) {
    const QImage Old = QImage(Before).convertToFormat(QImage::Format_RGB32);
    const auto Picture = Grab(Window);
    if (Old.isNull() || !Picture || Old.size() != Picture->size())
        return 2; // not "nothing changed"
    QRect Area;
    for (int y = 0; y < Old.height(); ++y)
        for (int x = 0; x < Old.width(); ++x)
            if (!Ignored.contains(x, y) && Changed(Old.pixel(x, y), Picture->pixel(x, y)))
                Area |= QRect(x, y, 1, 1);
    if (Area.isEmpty())
        return 1;
    PrintRect(Area);
    return 0;
}

int Scaled(WId Window, int X, int Y, double Scale, const QString& Reference, int ShiftedColumns) {
    const QImage Ref = LoadReference(Reference);
    const auto Picture = Grab(Window);
    if (Ref.isNull() || !Picture)
        return 1;
    const ScaledFieldReport R = CompareScaledField(*Picture, {X, Y}, Scale, Ref, ShiftedColumns);
    std::printf("compared %ld, mismatched %ld (black %ld, colours not in the field %ld), "
                "equal to nearest-neighbour sampling %ld, a column off %ld\n",
                R.Compared, R.Mismatched, R.Black, R.Foreign, R.ExactNearest, R.Shifted);
    if (R.Mismatched > 0) {
        const QRect& B = R.MismatchBounds;
        std::printf("mismatches within device pixels (%d, %d)-(%d, %d) of the field\n", B.left(),
                    B.top(), B.right(), B.bottom());
    }
    return R.Compared > 0 && R.Mismatched == 0 ? 0 : 1;
}

int Cut(WId Window, const QRect& Area, const QString& File) {
    const auto Picture = Grab(Window);
    if (!Picture || !Picture->rect().contains(Area))
        return 1;
    return Picture->copy(Area).save(File) ? 0 : 1;
}

int Shows(WId Window, const QString& File, int Left, int Top) {
    const QImage Wanted = QImage(File).convertToFormat(QImage::Format_RGB32);
    const auto Picture = Grab(Window);
    if (Wanted.isNull() || !Picture)
        return 1;
    const QRect Area(QPoint(Left, Top), Wanted.size());
    return Picture->rect().contains(Area) && Picture->copy(Area) == Wanted ? 0 : 1;
}

int Save(WId Window, const QString& File) {
    const auto Picture = Grab(Window);
    return Picture && Picture->save(File) ? 0 : 1;
}

int PrintHoles() {
    for (const Hole& H : Holes)
        std::printf("%d %d\n", H.x, H.y);
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: pokkel_screenprobe [-s SCALE] field SCREEN REFERENCE.png\n"
                 "       pokkel_screenprobe [-s SCALE] locate SCREEN REFERENCE.png\n"
                 "       pokkel_screenprobe [-s SCALE] look SCREEN X Y REFERENCE.png "
                 "[PICTURE.png]\n"
                 "       pokkel_screenprobe [-s SCALE] serve SCREEN X Y REFERENCE.png\n"
                 "       pokkel_screenprobe [-s SCALE] frame SCREEN X Y\n"
                 "       pokkel_screenprobe menubar SCREEN LEFT TOP RIGHT BOTTOM\n"
                 "       pokkel_screenprobe light SCREEN X Y\n"
                 "       pokkel_screenprobe frames SCREEN WIDTH HEIGHT\n"
                 "       pokkel_screenprobe band SCREEN X Y\n"
                 "       pokkel_screenprobe changed SCREEN BEFORE.png LEFT TOP WIDTH "
                 "HEIGHT\n"
                 "       pokkel_screenprobe -s SCALE scaled SCREEN X Y REFERENCE.png [COLUMNS]\n"
                 "       pokkel_screenprobe cut SCREEN LEFT TOP WIDTH HEIGHT "
                 "PICTURE.png\n"
                 "       pokkel_screenprobe shows SCREEN PICTURE.png LEFT TOP\n"
                 "       pokkel_screenprobe save SCREEN PICTURE.png\n"
                 "       pokkel_screenprobe holes\n"
                 "       pokkel_screenprobe client-areas\n"
                 "       pokkel_screenprobe qt-version\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Before any connection to a display, which neither needs.
    if (argc == 2 && std::strcmp(argv[1], "holes") == 0)
        return PrintHoles();
    if (argc == 2 && std::strcmp(argv[1], "client-areas") == 0)
        return PrintClientAreas();
    if (argc == 2 && std::strcmp(argv[1], "qt-version") == 0) {
        std::printf("%s\n", qVersion());
        return 0;
    }
    if (argc < 4) // every other command has at least three words
        return Usage();
    QGuiApplication App(argc, argv);
    QStringList Args = App.arguments().mid(1);
    double Scale = 1.0;
    if (Args.value(0) == "-s") {
        bool Ok = false;
        Scale = Args.value(1).toDouble(&Ok);
        if (!Ok || Scale < 1.0 || Scale > 4.0)
            return Usage();
        Args = Args.mid(2);
    }
    if (Args.size() < 2)
        return Usage();
    bool Ok = false;
    const WId Window = Args[1].toULongLong(&Ok, 0);
    if (!Ok)
        return Usage();
    const QString& Command = Args[0];
    const auto N = [&](int I) { return Args[I].toInt(); };
    const qsizetype Count = Args.size();
    if (Command == "field" && Count == 3)
        return Field(Window, Scale, Args[2]);
    if (Command == "locate" && Count == 3)
        return Locate(Window, Scale, Args[2]);
    if (Command == "look" && (Count == 5 || Count == 6))
        return LookWith(Window, N(2), N(3), Scale, LoadReference(Args[4]), Args.value(5));
    if (Command == "serve" && Count == 5)
        return Serve(Window, N(2), N(3), Scale, Args[4]);
    if (Command == "frame" && Count == 4)
        return Frame(Window, N(2), N(3), Scale);
    if (Command == "menubar" && Count == 6)
        return MenuBar(Window, N(2), N(3), N(4), N(5));
    if (Command == "light" && Count == 4)
        return Light(Window, N(2), N(3));
    if (Command == "frames" && Count == 4)
        return Frames(Window, N(2), N(3));
    if (Command == "band" && Count == 4)
        return Band(Window, N(2), N(3));
    if (Command == "changed" && Count == 7)
        return ChangedArea(Window, Args[2], QRect(N(3), N(4), N(5), N(6)));
    if (Command == "scaled" && (Count == 5 || Count == 6))
        return Scaled(Window, N(2), N(3), Scale, Args[4], Count == 6 ? N(5) : 0);
    if (Command == "cut" && Count == 7)
        return Cut(Window, QRect(N(2), N(3), N(4), N(5)), Args[6]);
    if (Command == "shows" && Count == 5)
        return Shows(Window, Args[2], N(3), N(4));
    if (Command == "save" && Count == 3)
        return Save(Window, Args[2]);
    return Usage();
}
