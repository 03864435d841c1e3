/*
 * Turns a path into the id of a decoded sound in the mixer, with sounds_ as the cache in front of
 * reading and decoding. Preload fills it through SoundId, so later calls must spell the path
 * identically, folder prefix included.
 */
#include "platform/audio/WaveBank.h"

#include <dirent.h>

#include <algorithm>
#include <utility>

#include "platform/MissingFile.h"
#include "platform/RegularFile.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/OutputMixer.h"
#include "platform/audio/WaveDecoder.h"

namespace platform::audio {

namespace {

// The game's sounds are under 100 KB each.
constexpr std::uintmax_t kMaxWaveBytes = 1u << 20;

bool IsWaveName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    // The size test turns away a bare ".wav"; "HIT.WAV" passes.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0;
}

}  // namespace

void WaveBank::PreloadFrom(const std::string& folder) {
    // An empty folder stays empty, which Preload takes as nothing to read; a slash added here
    // would name the root.
    folder_ = folder.empty() || folder.back() == '/' ? folder : folder + '/';
}

void WaveBank::Preload() {
    if (preloaded_) return;
    preloaded_ = true;
    DIR* folder = folder_.empty() ? nullptr : opendir(folder_.c_str());
    if (folder == nullptr) return;
    std::size_t taken = 0;
    while (const dirent* entry = readdir(folder)) {
        if (taken == OutputMixer::kMaxSounds / 2) break;  // room is left for sounds from elsewhere
        if (!IsWaveName(entry->d_name)) continue;
        SoundId(folder_ + entry->d_name);
        // Counts unplayable files too.
        ++taken;
    }
    closedir(folder);
}

std::uint32_t WaveBank::SoundId(const std::string& path) {
    const auto known = sounds_.find(path);
    if (known != sounds_.end()) return known->second.id;
    Wave wave;
    if (const auto bytes = ReadRegularFile(path, kMaxWaveBytes)) {
        if (auto sound = DecodeWave(*bytes)) {
            // Measured before the move gives the samples away; multiplying first keeps fractions
            // of a second.
            wave.lengthMs = sound->Frames() * std::uint64_t{1000} / kDeviceRate;
            wave.id = mixer_.AddSound(std::move(*sound));
        }
    }
    if (wave.id == 0) ReportMissingFileOnce("sound", path);
    // Failures are stored too, so the next call returns 0 without reading.
    sounds_.emplace(path, wave);
    return wave.id;
}

}  // namespace platform::audio
