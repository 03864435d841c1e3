// The game's pictures and window icons.
#pragma once

#include <QImage>

class QPainter;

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
    std::function<void(QPainter&)> paint;  // in width x height units, whatever the scale
};

// Every picture is made at these scales, the 2x one for high-density screens.
inline constexpr int kPictureScales[] = {1, 2};
// "pic/title.gif" at 2 -> "pic/title@2x.gif", the name the game looks for.
std::string ScaledPath(const std::string& path, int scale);
// The picture painted at scale times its size, antialiased, RGB32.
QImage Render(const Picture& picture, int scale);

Picture TitlePicture();   // pic/title.gif, the title screen's canvas
Picture ResultPicture();  // pic/result.gif, the band behind a game's result figures
Picture FramePicture();   // pic/frame.gif, the frame of the comment band

std::vector<Picture> AllPictures();

// The window icon: a rounded green tile with a cream Z and a gold spark.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
QImage DrawIcon(int size);  // ARGB32, transparent outside the tile
std::string IconSvg();

}  // namespace datagen
