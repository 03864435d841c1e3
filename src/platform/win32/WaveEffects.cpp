/*
 * Reads each effect at its first use, keeps its bytes or its failure by path, and hands the bytes
 * to the output.
 */
#include "platform/win32/WaveEffects.h"

#include <utility>

#include "platform/MissingFile.h"
#include "platform/RegularFile.h"
#include "platform/WaveHeader.h"

namespace platform::win32 {

WaveEffects::WaveEffects(std::unique_ptr<WaveOutput> output) : output_(std::move(output)) {}

const std::string* WaveEffects::Sound(const std::string& path) {
    auto known = sounds_.find(path);
    if (known == sounds_.end()) {
        std::optional<std::string> bytes = ReadRegularFile(path, kMaxWaveFileBytes);
        if (bytes && !InspectPcmWave(*bytes)) bytes.reset();
        if (!bytes) ReportMissingFileOnce("sound", path);
        // A failure is kept too, as an empty optional, so the file is not tried again.
        known = sounds_.emplace(path, std::move(bytes)).first;
    }
    // Entries are never erased or changed, so this pointer stays valid.
    return known->second ? &*known->second : nullptr;
}

void WaveEffects::PlayWave(const std::string& path, int mode) {
    const std::string* const sound = path.empty() ? nullptr : Sound(path);
    if (sound == nullptr) {
        output_->Stop();
        return;
    }
    output_->Play(*sound, mode == 0, mode < 0);
}

}  // namespace platform::win32
