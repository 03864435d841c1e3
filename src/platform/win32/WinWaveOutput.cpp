/*
 * Plays wave bytes held in memory through PlaySoundW, one sound at a time for the process. Play
 * picks the flags and Stop silences what is left, also on destruction.
 */
#include "platform/win32/WinWaveOutput.h"

#include "platform/win32/WindowsApi.h"

#include <mmsystem.h>

#include <cstdio>

namespace platform::win32 {

namespace {

class PlaySoundOutput final : public WaveOutput {
public:
    ~PlaySoundOutput() override { Stop(); }

    // With loop true and wait false the flags include SND_ASYNC and SND_LOOP: the call returns at
    // once and the sound repeats until Stop or another sound.
    void Play(const std::string& wave, bool loop, bool wait) override {
        if (!checked_) {
            checked_ = true;
            if (waveOutGetNumDevs() == 0) std::fprintf(stderr, "zentrova: no sound device, playing silently\n");
        }
        // SND_MEMORY takes the file's bytes in place of its name; they outlive the sound.
        const DWORD flags = SND_MEMORY | SND_NODEFAULT | (wait ? SND_SYNC : SND_ASYNC) | (loop ? SND_LOOP : 0);
        PlaySoundW(reinterpret_cast<LPCWSTR>(wave.data()), nullptr, flags);
    }

    void Stop() override { PlaySoundW(nullptr, nullptr, 0); }

private:
    bool checked_ = false;
};

}  // namespace

std::unique_ptr<WaveOutput> MakeWindowsWaveOutput() { return std::make_unique<PlaySoundOutput>(); }

}  // namespace platform::win32
