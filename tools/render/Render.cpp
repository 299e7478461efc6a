// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the playfield with the shipped artwork and writes it as pictures, to look at:
// the empty field, a frame of a round with moles rising, sinking and squashed, and game over.
//   pokkel_render OUTPUT_DIR
#include "MoleGame.h"
#include "Playfield.h"
#include "SilentHost.h"

#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <cstdio>

namespace {

// Saves the part Crop of the surface (all of it if Crop is empty), enlarged Zoom times.
bool Save(const Surface& S, const QDir& Dir, const char* Name, int Zoom = 1, QRect Crop = {}) {
    QImage Picture = Crop.isEmpty() ? S.View().copy() : S.View().copy(Crop);
    if (Zoom > 1)
        Picture = Picture.scaled(Picture.size() * Zoom);
    const QString Path = Dir.filePath(QString::fromLatin1(Name));
    if (!Picture.save(Path, "PNG")) {
        std::fprintf(stderr, "pokkel_render: cannot write %s\n", qPrintable(Path));
        return false;
    }
    std::printf("%s\n", qPrintable(Path));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pokkel_render OUTPUT_DIR\n");
        return 2;
    }
    const QDir Dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(Dir.path())) {
        std::fprintf(stderr, "pokkel_render: cannot create %s\n", argv[1]);
        return 1;
    }

    SilentHost Host;
    MoleGame Game(Host);
    Game.FillHoleTable();
    Playfield Field;
    Field.PaintHoles(Game.HoleX, Game.HoleY);
    Field.ReadyFrameBuffers();
    bool Ok = Save(Field.Image1, Dir, "field.png");

    // Rising (2, 4, 6), sinking (7, 9, 10), squashed (13), and holes left empty.
    struct MoleUp {
        int Hole, State;
    };
    const MoleUp Moles[] = {{0, 2}, {1, 4}, {2, 6}, {3, 7}, {5, 13}, {7, 9}, {9, 10}, {11, 15}};
    Field.RestoreBackBuffer();
    for (const MoleUp& M : Moles)
        Field.DrawMole(Game.HoleX[M.Hole], Game.HoleY[M.Hole], M.State);
    Field.PresentBackBuffer();
    Ok = Save(Field.Image1, Dir, "frame.png") && Ok;
    // Close-ups: the squashed mole at hole 5, a whole mole at hole 2.
    Ok = Save(Field.Image1, Dir, "frame-hit-x4.png", 4,
              QRect(Game.HoleX[5] - 60, Game.HoleY[5] - 30, 120, 60)) &&
         Ok;
    Ok = Save(Field.Image1, Dir, "frame-up-x4.png", 4,
              QRect(Game.HoleX[2] - 50, Game.HoleY[2] - 50, 100, 80)) &&
         Ok;

    Field.DrawGameOver();
    Ok = Save(Field.Image1, Dir, "gameover.png") && Ok;
    Ok = Save(Field.Image1, Dir, "gameover-text-x3.png", 3, QRect(220, 170, 210, 55)) && Ok;

    Ok = Save(Field.Image4, Dir, "sprite-x4.png", 4) && Ok;
    Ok = Save(Field.Image5, Dir, "mask-x4.png", 4) && Ok;
    return Ok ? 0 : 1;
}
