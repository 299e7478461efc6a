// SPDX-License-Identifier: GPL-3.0-or-later
// SDL2_mixer opened at run time, the first time a round wants the hit sound: the program starts
// without a single audio library, and a system without the mixer plays silently.
#pragma once

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>

// The entry points the hit sound calls, resolved from the mixer and the SDL it brings along.
struct MixerLibrary {
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_Quit) Quit;
    decltype(&SDL_RWFromConstMem) RWFromConstMem;
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice;
    decltype(&Mix_CloseAudio) CloseAudio;
    // Given checked WAV bytes only: it reads any format the mixer knows, by content.
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannel) PlayChannel;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Playing) Playing;
};

// Opens the library and resolves every entry point; false (and nothing loaded) when the library
// or one of its entry points is missing. The library stays loaded for the rest of the run: the
// sound server's client code it brings in cannot be unloaded safely.
bool OpenMixerLibrary(const char* Soname, MixerLibrary& Library);
