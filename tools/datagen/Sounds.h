// The game's four sound effects.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace datagen {

struct Sound {
    std::string path;  // relative to the data folder
    std::function<std::vector<std::uint8_t>()> synthesise;
};

std::vector<Sound> AllSounds();

}  // namespace datagen
