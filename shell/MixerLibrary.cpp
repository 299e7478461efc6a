// SPDX-License-Identifier: GPL-3.0-or-later
#include "MixerLibrary.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

namespace {

// ALSA reports a missing device on the terminal, eight lines for each attempt, through a
// handler of its own; SDL's error code says all the game needs.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// SDL opens ALSA itself when it looks for a device; the handler is set in the same library
// beforehand. Without ALSA there is nothing to quiet.
void QuietAlsaMessages() {
    void* Alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!Alsa)
        return;
    if (const auto SetHandler = reinterpret_cast<decltype(&snd_lib_error_set_handler)>(
            dlsym(Alsa, "snd_lib_error_set_handler")))
        SetHandler(QuietAlsa);
}

template <class Function>
bool Resolve(void* Handle, const char* Name, Function& Entry) {
    Entry = reinterpret_cast<Function>(dlsym(Handle, Name));
    return Entry != nullptr;
}

} // namespace

bool OpenMixerLibrary(const char* Soname, MixerLibrary& Library) {
    void* Handle = dlopen(Soname, RTLD_NOW | RTLD_LOCAL);
    if (!Handle)
        return false;
    MixerLibrary Found;
    // SDL's own entry points are found through the mixer, which depends on it.
    const bool Complete = Resolve(Handle, "SDL_SetHint", Found.SetHint) &&
                          Resolve(Handle, "SDL_InitSubSystem", Found.InitSubSystem) &&
                          Resolve(Handle, "SDL_QuitSubSystem", Found.QuitSubSystem) &&
                          Resolve(Handle, "SDL_Quit", Found.Quit) &&
                          Resolve(Handle, "SDL_RWFromConstMem", Found.RWFromConstMem) &&
                          Resolve(Handle, "Mix_OpenAudioDevice", Found.OpenAudioDevice) &&
                          Resolve(Handle, "Mix_CloseAudio", Found.CloseAudio) &&
                          Resolve(Handle, "Mix_LoadWAV_RW", Found.LoadWAV_RW) &&
                          Resolve(Handle, "Mix_FreeChunk", Found.FreeChunk) &&
                          Resolve(Handle, "Mix_PlayChannel", Found.PlayChannel) &&
                          Resolve(Handle, "Mix_HaltChannel", Found.HaltChannel) &&
                          Resolve(Handle, "Mix_Playing", Found.Playing);
    if (!Complete) {
        dlclose(Handle);
        return false;
    }
    QuietAlsaMessages();
    Library = Found;
    return true;
}
