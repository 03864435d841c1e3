// The game's pictures and window icons.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Palette.h"

namespace datagen {

struct Picture {
    std::string path;  // relative to the data folder, e.g. "pic/title.gif"
    int width;
    int height;
    Palette palette;
    std::function<QImage()> draw;  // RGB32, width x height
};

Picture TitlePicture();   // pic/title.gif, the title screen's canvas
Picture ResultPicture();  // pic/result.gif, the band behind a game's result figures
Picture FramePicture();   // pic/frame.gif, the frame of the comment band

std::vector<Picture> AllPictures();

// The window icon: a rounded green tile with a cream Z and a gold spark.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
QImage DrawIcon(int size);  // ARGB32, transparent outside the tile
std::string IconSvg();

}  // namespace datagen
