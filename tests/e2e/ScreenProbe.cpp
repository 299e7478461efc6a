// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the game's window back from a real X server, for the end-to-end tests and
// the screenshot tool: finds the playfield by its twelve holes, tells which holes
// show a mole (up or squashed) against a picture of the empty field, sees the
// "GAME OVER" box, finds the menu bar's titles, and saves the window as a picture.
//
//   pokkel_screenprobe field WINDOW REFERENCE.png   prints "X Y", the playfield's
//                                                   origin in the window
//   pokkel_screenprobe look WINDOW X Y REFERENCE.png [PICTURE.png]
//                                                   prints one letter per hole
//                                                   (. empty, m mole up, M mole well
//                                                   out of its hole, s squashed)
//                                                   and "over" or "play"; saves the
//                                                   picture it looked at when asked
//   pokkel_screenprobe serve WINDOW X Y REFERENCE.png
//                                                   the same as look, once for each
//                                                   line "look [PICTURE.png]" read,
//                                                   without starting anew each time
//   pokkel_screenprobe menubar WINDOW HEIGHT        prints "left right" per title
//   pokkel_screenprobe save WINDOW PICTURE.png
//
// The exit status is 0 when the answer could be given, 1 when not (for example
// while the window is not yet painted), 2 on a usage error.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

struct Hole {
    int x, y;
};

// The game's hole centres, in playfield pixels.
constexpr std::array<Hole, 12> Holes{{{70, 100},
                                      {230, 50},
                                      {390, 50},
                                      {550, 100},
                                      {150, 200},
                                      {320, 140},
                                      {320, 260},
                                      {490, 200},
                                      {70, 300},
                                      {230, 350},
                                      {390, 350},
                                      {550, 300}}};

constexpr double Pi = 3.14159265358979323846;

bool IsBlack(QRgb p) {
    return qRed(p) + qGreen(p) + qBlue(p) < 90;
}

struct Picture {
    QImage image;
    QRgb at(int x, int y) const {
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
            return qRgb(128, 128, 128); // outside counts as neither black nor changed
        return image.pixel(x, y);
    }
};

std::optional<Picture> Grab(WId window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    QImage image = screen->grabWindow(window).toImage().convertToFormat(QImage::Format_RGB32);
    if (image.isNull() || image.width() < 100 || image.height() < 100)
        return std::nullopt;
    return Picture{image};
}

// The holes are 80 x 40 black ellipses: a candidate origin scores the black points
// just inside each ellipse and the ground points just outside it, so only the true
// origin (to a pixel) collects them all.
int OriginScore(const Picture& p, int ox, int oy) {
    for (const Hole& h : Holes) {
        const int x = ox + h.x, y = oy + h.y;
        if (!IsBlack(p.at(x, y)) || !IsBlack(p.at(x - 30, y)) || !IsBlack(p.at(x + 29, y)) ||
            !IsBlack(p.at(x, y - 12)) || !IsBlack(p.at(x, y + 11)))
            return -1;
    }
    int score = 0;
    for (const Hole& h : Holes) {
        for (int k = 0; k < 48; ++k) {
            const double a = 2 * Pi * k / 48;
            const double cx = ox + h.x - 0.5, cy = oy + h.y - 0.5;
            score += IsBlack(p.at(int(std::lround(cx + 37.5 * std::cos(a))),
                                  int(std::lround(cy + 17.5 * std::sin(a)))));
            score += !IsBlack(p.at(int(std::lround(cx + 43 * std::cos(a))),
                                   int(std::lround(cy + 23 * std::sin(a)))));
        }
    }
    return score;
}

int Field(WId window, const QString& reference) {
    auto p = Grab(window);
    if (!p)
        return 1;
    int best = -1;
    long sumX = 0, sumY = 0, count = 0;
    for (int oy = -4; oy <= 200; ++oy) {
        for (int ox = -4; ox <= 12; ++ox) {
            const int s = OriginScore(*p, ox, oy);
            if (s > best) {
                best = s;
                sumX = sumY = count = 0;
            }
            if (s == best && s >= 0) {
                sumX += ox;
                sumY += oy;
                ++count;
            }
        }
    }
    // Each hole must be clean black inside (no mole) with ground around most of it.
    if (best < 0 || count == 0) {
        std::fprintf(stderr, "no field of twelve holes on the window\n");
        return 1;
    }
    const int ox = int(std::lround(double(sumX) / count)),
              oy = int(std::lround(double(sumY) / count));
    if (best < 12 * (48 + 30)) {
        std::fprintf(stderr, "twelve dark places, but not the empty field (score %d)\n", best);
        return 1;
    }
    if (!p->image.save(reference))
        return 1;
    std::printf("%d %d\n", ox, oy);
    return 0;
}

bool Changed(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b)) >
           80;
}

// A rising or sinking mole is 60 pixels wide and stands on the line 15 below the
// hole's centre; a squashed one is 80 wide and lies in the 20 rows above that
// line. So the two are told apart by the columns only a squashed mole reaches.
char HoleLook(const Picture& now, const Picture& ref, int ox, int oy, const Hole& h) {
    int centre = 0, flanks = 0, high = 0;
    for (int dy = -45; dy < -25; ++dy)
        for (int dx = -28; dx < 28; ++dx)
            high +=
                Changed(now.at(ox + h.x + dx, oy + h.y + dy), ref.at(ox + h.x + dx, oy + h.y + dy));
    for (int dy = -3; dy < 14; ++dy) {
        const int y = oy + h.y + dy;
        for (int dx = -39; dx <= 38; ++dx) {
            const int x = ox + h.x + dx;
            if (!Changed(now.at(x, y), ref.at(x, y)))
                continue;
            if (dx >= -28 && dx < 28)
                ++centre;
            else if (dx <= -32 || dx >= 31)
                ++flanks;
        }
    }
    if (flanks >= 6)
        return 's';
    if (centre < 15)
        return '.';
    return high >= 100 ? 'M' : 'm';
}

// "GAME OVER" is yellow on a red box at (230, 180) of the playfield.
bool GameOverShown(const Picture& p, int ox, int oy) {
    int red = 0, yellow = 0;
    for (int y = oy + 176; y < oy + 216; ++y) {
        for (int x = ox + 226; x < ox + 420; ++x) {
            const QRgb c = p.at(x, y);
            if (qRed(c) > 170 && qGreen(c) < 90 && qBlue(c) < 90)
                ++red;
            else if (qRed(c) > 170 && qGreen(c) > 170 && qBlue(c) < 110)
                ++yellow;
        }
    }
    return red >= 400 && yellow >= 40;
}

int LookWith(WId window, int ox, int oy, const Picture& ref, const QString& keep) {
    auto now = Grab(window);
    if (!now || ref.image.isNull())
        return 1;
    if (!keep.isEmpty() && !now->image.save(keep))
        return 1;
    QByteArray line;
    for (const Hole& h : Holes)
        line += HoleLook(*now, ref, ox, oy, h);
    std::printf("%s %s\n", line.constData(), GameOverShown(*now, ox, oy) ? "over" : "play");
    std::fflush(stdout);
    return 0;
}

int Look(WId window, int ox, int oy, const QString& reference, const QString& keep) {
    return LookWith(window, ox, oy, {QImage(reference).convertToFormat(QImage::Format_RGB32)},
                    keep);
}

// Starting a program and connecting to the X server takes longer than a squashed
// mole stays on the screen on a busy machine, so a round is watched by one process.
int Serve(WId window, int ox, int oy, const QString& reference) {
    const Picture ref{QImage(reference).convertToFormat(QImage::Format_RGB32)};
    if (ref.image.isNull())
        return 1;
    char request[4096];
    while (std::fgets(request, sizeof request, stdin)) {
        const QStringList words = QString::fromLocal8Bit(request).split(' ', Qt::SkipEmptyParts);
        if (words.value(0).trimmed() != "look")
            return 2;
        if (LookWith(window, ox, oy, ref, words.value(1).trimmed()) != 0) {
            std::printf("none\n");
            std::fflush(stdout);
        }
    }
    return 0;
}

// Titles are dark text on the bar's plain background; a gap of more than a few
// columns without ink separates two titles.
int MenuBar(WId window, int height) {
    auto p = Grab(window);
    if (!p || height < 8)
        return 1;
    const QRgb background = p->at(p->image.width() - 3, height / 2);
    int left = -1, last = -1;
    auto flush = [&] {
        if (left >= 0)
            std::printf("%d %d\n", left, last);
    };
    for (int x = 0; x < p->image.width(); ++x) {
        bool ink = false;
        for (int y = 2; y < height - 2 && !ink; ++y)
            ink = Changed(p->at(x, y), background);
        if (!ink)
            continue;
        if (left < 0 || x - last > 6) {
            flush();
            left = x;
        }
        last = x;
    }
    flush();
    return left >= 0 ? 0 : 1;
}

int Save(WId window, const QString& file) {
    auto p = Grab(window);
    return p && p->image.save(file) ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr, "usage: pokkel_screenprobe field WINDOW REFERENCE.png\n"
                         "       pokkel_screenprobe look WINDOW X Y REFERENCE.png [PICTURE.png]\n"
                         "       pokkel_screenprobe serve WINDOW X Y REFERENCE.png\n"
                         "       pokkel_screenprobe menubar WINDOW HEIGHT\n"
                         "       pokkel_screenprobe save WINDOW PICTURE.png\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return Usage();
    bool ok = false;
    const WId window = args[2].toULongLong(&ok, 0);
    if (!ok)
        return Usage();
    const QString& command = args[1];
    if (command == "field" && args.size() == 4)
        return Field(window, args[3]);
    if (command == "look" && (args.size() == 6 || args.size() == 7))
        return Look(window, args[3].toInt(), args[4].toInt(), args[5], args.value(6));
    if (command == "serve" && args.size() == 6)
        return Serve(window, args[3].toInt(), args[4].toInt(), args[5]);
    if (command == "menubar" && args.size() == 4)
        return MenuBar(window, args[3].toInt());
    if (command == "save" && args.size() == 4)
        return Save(window, args[3]);
    return Usage();
}
