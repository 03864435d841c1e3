/*
 * Opens the MIDI mapper and wraps its handle in an output that sends short messages and closes the
 * device when destroyed. Without a device, or when opening fails, the caller gets null after one
 * line on stderr.
 */
#include "platform/win32/WinMidiOutput.h"

#include "platform/win32/WindowsApi.h"

#include <mmsystem.h>

#include <cstdio>
#include <string>

namespace platform::win32 {

namespace {

class WindowsMidiOutput final : public MidiOutput {
public:
    explicit WindowsMidiOutput(HMIDIOUT handle) : handle_(handle) {}
    ~WindowsMidiOutput() override {
        // Ends the notes still sounding before the handle goes.
        midiOutReset(handle_);
        midiOutClose(handle_);
    }
    WindowsMidiOutput(const WindowsMidiOutput&) = delete;
    WindowsMidiOutput& operator=(const WindowsMidiOutput&) = delete;

    void Send(std::uint32_t message) override { midiOutShortMsg(handle_, message); }
    void Silence() override { midiOutReset(handle_); }

private:
    HMIDIOUT handle_;
};

std::string ErrorText(MMRESULT result) {
    char text[MAXERRORLENGTH] = {};
    // A code Windows has no text for is given as its bare number.
    if (midiOutGetErrorTextA(result, text, sizeof text) != MMSYSERR_NOERROR) return "error " + std::to_string(result);
    return text;
}

}  // namespace

std::unique_ptr<MidiOutput> OpenWindowsMidiOutput() {
    if (midiOutGetNumDevs() == 0) {
        std::fprintf(stderr, "zentrova: no MIDI output device, music is silent\n");
        return nullptr;
    }
    HMIDIOUT handle = nullptr;
    // With CALLBACK_NULL the device reports nothing back, so the callback and its data are 0.
    const MMRESULT result = midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL);
    if (result != MMSYSERR_NOERROR) {
        std::fprintf(stderr, "zentrova: cannot open the MIDI output (%s), music is silent\n", ErrorText(result).c_str());
        return nullptr;
    }
    return std::make_unique<WindowsMidiOutput>(handle);
}

}  // namespace platform::win32
