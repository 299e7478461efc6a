// SPDX-License-Identifier: GPL-3.0-or-later
// Test doubles for the rules: a host that records every call in order, a host that only counts,
// a scripted random source, and a rig that sets a game up the way window creation does.
#pragma once

#include "MoleGame.h"

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

enum class Op { Restore, Draw, Present, GameOver, Status, Caption, Sound, Pause, Install };

// One host call. Draw: A = hole, B = state. Pause: A = ms. Status: a snapshot of what the status
// line would show (A = HiScore, B = Score, C = AppearedCount). Sound: A = Score. Caption: Text.
struct Call {
    Op What;
    int A = 0, B = 0, C = 0;
    std::string Text = {};

    bool operator==(const Call&) const = default;
};

// How GoogleTest prints calls, so that a failed comparison of call lists reads Draw(5, 3).
// (The game's flags are uint8_t, which it would print as characters: the tests compare them as
// int{Flag}.)
inline void PrintTo(Op What, std::ostream* Out) {
    constexpr const char* Names[] = {"Restore", "Draw",  "Present", "GameOver", "Status",
                                     "Caption", "Sound", "Pause",   "Install"};
    *Out << Names[static_cast<int>(What)];
}

inline void PrintTo(const Call& C, std::ostream* Out) {
    PrintTo(C.What, Out);
    switch (C.What) {
    case Op::Draw:
        *Out << "(hole " << C.A << ", state " << C.B << ")";
        break;
    case Op::Status:
        *Out << "(hi " << C.A << ", score " << C.B << ", appeared " << C.C << ")";
        break;
    case Op::Caption:
        *Out << "(\"" << C.Text << "\")";
        break;
    case Op::Sound:
        *Out << "(score " << C.A << ")";
        break;
    case Op::Pause:
        *Out << "(" << C.A << " ms)";
        break;
    default:
        break;
    }
}

class RecordingHost final : public GameHost {
public:
    const MoleGame* Game = nullptr; // read by UpdateStatus, as the real status line does
    std::vector<Call> Calls;

    void RestoreBackBuffer() override { Calls.push_back({Op::Restore}); }
    void DrawMole(int Hole, int State) override { Calls.push_back({Op::Draw, Hole, State}); }
    void PresentBackBuffer() override { Calls.push_back({Op::Present}); }
    void DrawGameOver() override { Calls.push_back({Op::GameOver}); }
    void UpdateStatus() override {
        Calls.push_back({Op::Status, Game->HiScore, Game->Score, Game->AppearedCount});
    }
    void SetButtonCaption(std::string_view Caption) override {
        Calls.push_back({Op::Caption, 0, 0, 0, std::string(Caption)});
    }
    // The sound starts before the point is scored.
    void StartHitSound() override { Calls.push_back({Op::Sound, Game->Score}); }
    void Pause(int Milliseconds) override { Calls.push_back({Op::Pause, Milliseconds}); }
    void InstallIdleHandler() override { Calls.push_back({Op::Install}); }

    int Count(Op What, std::size_t From = 0) const {
        int N = 0;
        for (std::size_t i = From; i < Calls.size(); ++i)
            N += Calls[i].What == What;
        return N;
    }
    std::vector<Call> Since(std::size_t Mark) const {
        return {Calls.begin() + static_cast<std::ptrdiff_t>(Mark), Calls.end()};
    }
};

// Counts calls in fixed storage: for soaks and for the allocation check.
class CountingHost final : public GameHost {
public:
    int Restores = 0, Draws = 0, Presents = 0, GameOvers = 0, Statuses = 0, Captions = 0,
        Sounds = 0, Pauses = 0, Installs = 0;
    int LastPause = 0;
    std::string_view LastCaption; // the rules pass literals

    void RestoreBackBuffer() override { ++Restores; }
    void DrawMole(int, int) override { ++Draws; }
    void PresentBackBuffer() override { ++Presents; }
    void DrawGameOver() override { ++GameOvers; }
    void UpdateStatus() override { ++Statuses; }
    void SetButtonCaption(std::string_view Caption) override {
        ++Captions;
        LastCaption = Caption;
    }
    void StartHitSound() override { ++Sounds; }
    void Pause(int Milliseconds) override {
        ++Pauses;
        LastPause = Milliseconds;
    }
    void InstallIdleHandler() override { ++Installs; }
};

// Hands out the given numbers in order, then Fallback forever.
class ScriptedRandom final : public RandomSource {
public:
    std::vector<int32_t> Values;
    std::size_t Used = 0;
    int32_t Fallback = 0;

    int32_t Next31() override { return Used < Values.size() ? Values[Used++] : Fallback; }
};

// A schedule spelt out as the draws that produce it: one hole draw per mole (valid, so no redraws)
// followed by one spread draw (0..9, added to the decade's base gap) per mole after the first.
struct Schedule {
    std::array<int32_t, MoleCount> Holes;
    std::array<int32_t, MoleCount - 1> Spreads; // Spreads[i - 1] belongs to mole i

    Schedule() {
        for (int i = 0; i < MoleCount; ++i)
            Holes[static_cast<std::size_t>(i)] = i % HoleCount;
        Spreads.fill(0);
    }
    std::vector<int32_t> Draws() const {
        std::vector<int32_t> V(Holes.begin(), Holes.end());
        V.insert(V.end(), Spreads.begin(), Spreads.end());
        return V;
    }
};

inline std::vector<int32_t> States(const MoleGame& Game) {
    return {Game.MoleState, Game.MoleState + MoleCount};
}

// A game as the main window holds it right after creation, with a recording host.
struct Rig {
    RecordingHost Host;
    MoleGame Game{Host};
    ScriptedRandom Script;

    explicit Rig(uint32_t Seed = 1) {
        Host.Game = &Game;
        Game.SeedRandom(Seed);
        Game.InitMembers();
        Game.FillHoleTable();
    }

    void Start(const Schedule& S) {
        Script.Values = S.Draws();
        Script.Used = 0;
        Game.SetRandomSource(&Script);
        Game.StartRound();
    }
    // One idle call; returns Done.
    bool Idle(bool DoneIn = true) {
        bool Done = DoneIn;
        Game.AppIdle(Done);
        return Done;
    }
    // A round lasts at most 686 + 17 frames; a broken rule must fail a test, not hang it.
    static constexpr int FrameLimit = 1000;
    void StepUntil(int Frame) {
        while (Game.Playing == 1 && Game.FrameCount < Frame && Game.FrameCount < FrameLimit)
            Idle();
    }
    void RunToEnd() { StepUntil(FrameLimit); }
    // A press on the centre of a hole's hit box.
    void PressHole(int Hole) {
        Game.Image1MouseDown(Game.HoleX[Hole], Game.HoleY[Hole] - HitBoxRaise);
    }
    // A press that lies in no hit box.
    void PressNowhere() { Game.Image1MouseDown(0, 399); }
    std::size_t Mark() const { return Host.Calls.size(); }
};
