// zentrova_render_bgm FILE.mid: plays the file once through SDL2_mixer (FluidSynth
// with Debian's default GM soundfont), as the game does. Run it with
// SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw SDL_DISKAUDIODELAY=0 to capture
// 44.1 kHz 16-bit stereo PCM for sox.
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdio>

namespace {

// Frames mixed while the piece is playing: how long the game hears it, tail included.
std::atomic<long> playedFrames{0};

void CountFrames(void*, Uint8*, int bytes) {
    if (Mix_PlayingMusic()) playedFrames += bytes / 4;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zentrova_render_bgm FILE.mid\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_Init(MIX_INIT_MID) == 0 ||
        Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "audio: %s\n", Mix_GetError());
        return 1;
    }
    Mix_SetSoundFonts("/usr/share/sounds/sf2/default-GM.sf2");
    Mix_Music* music = Mix_LoadMUS(argv[1]);
    if (!music || Mix_PlayMusic(music, 0) != 0) {
        std::fprintf(stderr, "music: %s\n", Mix_GetError());
        return 1;
    }
    Mix_SetPostMix(CountFrames, nullptr);
    while (Mix_PlayingMusic()) SDL_Delay(5);
    std::printf("played %.2f s\n", static_cast<double>(playedFrames) / 44100.0);
    Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
    return 0;
}
