// The game's two pieces of background music.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Song.h"

namespace datagen {

struct Piece {
    std::string path;  // relative to the data folder
    std::function<std::vector<std::uint8_t>()> compose;
};

music::Song TitleTheme();  // bgm/bgm2.mid, the title screen
music::Song MenuTheme();   // bgm/bgm1.mid, the menus and result screens

std::vector<Piece> AllPieces();

}  // namespace datagen
