// Pictures that decode only in part, or with a warning, in place of a picture or of
// its 2x drawing: the game says its one line and draws nothing of them (the 1x
// drawing scaled, for a 2x file), and nothing of Qt's or libpng's reaches stderr.
#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "FileFixtures.h"
#include "HostileFileBytes.h"
#include "platform/qt/DoubleSizePicture.h"
#include "platform/qt/ImageSurfaces.h"

namespace {

using platform::Surface;

// Builds small PNGs byte by byte, spoils them and some GIFs in known ways, and loads each through
// ImageSurfaces while stderr is captured. Crc32, Big32, Chunk and Zlib feed Png, which fills the
// kPictures table before the tests run; `drawn` there says whether a load should succeed. The
// first test loads every entry as the picture itself, the second puts the undrawn ones where the
// 2x drawing of a good GIF belongs.
std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // Without the cast, a byte such as 0x89 could be sign-extended where char is signed and
        // flip the upper 24 bits of the sum too.
        crc ^= static_cast<unsigned char>(byte);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Big32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

std::string Chunk(const char* type, const std::string& data) {
    std::string chunk;
    Big32(chunk, static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    // The checksum covers the type and the data but not the length. `chunk += body` is evaluated
    // before Big32 runs, so the checksum lands behind the body.
    Big32(chunk += body, Crc32(body));
    return chunk;
}

// A zlib stream of the bytes (qCompress puts their length in front of one).
std::string Zlib(const std::string& bytes) {
    const QByteArray packed = qCompress(QByteArray::fromStdString(bytes));
    return packed.mid(4).toStdString();
}

// A width x height PNG of opaque red pixels (8-bit RGB), with `extra` chunks before its
// image data and that data made of `rows` rows.
std::string Png(int width, int height, const std::string& extra = {}, int rows = -1) {
    std::string header;
    Big32(header, static_cast<std::uint32_t>(width));
    Big32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string pixels;
    // The header keeps claiming `height` whatever `rows` says. For 3x2 a row is 1 + 3 * 3 = 10
    // bytes, so the decoder expects 20: rows = 40 gives it 400, rows = 1 only 10.
    for (int y = 0; y < (rows < 0 ? height : rows); ++y) {
        pixels.push_back('\0');  // no filter
        for (int x = 0; x < width; ++x) pixels += std::string("\xff\x00\x00", 3);
    }
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + extra + Chunk("IDAT", Zlib(pixels)) +
           Chunk("IEND", "");
}

// 16 MiB of zeros, packed into a few kilobytes.
const std::string kBomb = Zlib(std::string(16 << 20, '\0'));

// kBomb has to stay above this table, since both are built at start-up in the order they are
// written. The PNG cuts follow from the layout: 8 signature bytes and a 25-byte IHDR chunk put the
// IDAT data at offset 41, so 50 bytes keep 9 of it; IEND is the last 12 bytes, and the byte before
// it ends the IDAT checksum.
const struct OddPicture {
    const char* name;
    std::string bytes;
    bool drawn;
} kPictures[] = {
    {"a whole PNG", Png(3, 2), true},
    {"a PNG with an iCCP bomb", Png(3, 2, Chunk("iCCP", std::string("bomb\0\0", 6) + kBomb)), false},
    {"a PNG with a zTXt bomb", Png(3, 2, Chunk("zTXt", std::string("Comment\0\0", 9) + kBomb)), false},
    {"a PNG with too much image data", Png(3, 2, {}, 40), false},
    {"a PNG with too little image data", Png(3, 2, {}, 1), false},
    {"a PNG cut inside its image data", Png(3, 2).substr(0, 50), false},
    {"a PNG cut before its end chunk", Png(3, 2).substr(0, Png(3, 2).size() - 12), false},
    {"a PNG whose image data fails its checksum", Png(3, 2).replace(Png(3, 2).size() - 13, 1, "\x01"), false},
    {"a whole GIF", hostile::Gif(3, 2, 3, 2), true},
    {"a GIF with nothing after its image", hostile::Gif(3, 2, 3, 2).substr(0, hostile::Gif(3, 2, 3, 2).size() - 1),
     true},
    {"a GIF cut inside its image data", hostile::Gif(3, 2, 3, 2).substr(0, hostile::Gif(3, 2, 3, 2).size() - 3),
     false},
    {"a GIF whose image data has no end", hostile::Gif(3, 2, 3, 2).substr(0, hostile::Gif(3, 2, 3, 2).size() - 2),
     false},
};

class OddPictureTest : public ::testing::Test {
protected:
    FileFixtures files;
};

TEST_F(OddPictureTest, InPlaceOfAPictureOnlyTheGamesLineAndNothingDrawn) {
    int number = 0;
    for (const OddPicture& picture : kPictures) {
        SCOPED_TRACE(picture.name);
        // The GIFs get a .png name as well, and the whole ones must still be drawn: the content
        // decides, not the ending.
        const std::string name = "picture-" + std::to_string(number++) + ".png";
        const std::string path =
            files.Write(name.c_str(), picture.bytes.data(), static_cast<qint64>(picture.bytes.size()));
        platform::ImageSurfaces surfaces;
        testing::internal::CaptureStderr();
        // An EXPECT, not an ASSERT: leaving the test here would skip the call that ends the
        // capture.
        EXPECT_EQ(surfaces.LoadPicture(path), picture.drawn);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, picture.drawn ? "" : "zentrova: cannot read picture file: " + path + "\n");
        if (picture.drawn) {
            EXPECT_EQ(surfaces.LogicalSize(Surface::PicBack), QSize(3, 2));
            if (picture.bytes.starts_with("\x89PNG")) {
                // The last pixel of the last row, so an image filled only in part would show.
                EXPECT_EQ(surfaces.Image(Surface::PicBack).pixel(2, 1), qRgb(255, 0, 0));
            }
        } else {
            EXPECT_EQ(surfaces.LogicalSize(Surface::PicBack), QSize(40, 30));  // as it was
        }
    }
}

TEST_F(OddPictureTest, InPlaceOfA2xDrawingOnlyTheGamesLineAndThe1xScaled) {
    const std::string single = hostile::Gif(3, 2, 3, 2);
    int number = 0;
    for (const OddPicture& picture : kPictures) {
        if (picture.drawn) continue;
        SCOPED_TRACE(picture.name);
        const std::string name = "double-" + std::to_string(number++) + ".gif";
        const std::string path = files.Write(name.c_str(), single.data(), static_cast<qint64>(single.size()));
        const std::string alone = "alone-" + name;
        // The same 1x picture under a second name, without a 2x file beside it, serves as the
        // reference for the scaled drawing.
        const std::string alonePath = files.Write(alone.c_str(), single.data(), static_cast<qint64>(single.size()));
        const std::string doublePath = platform::DoubleSizePath(path);
        // Write takes a name within the folder, so the folder and the slash after it are cut off
        // the full path.
        files.Write(doublePath.substr(files.Folder().size() + 1).c_str(), picture.bytes.data(),
                    static_cast<qint64>(picture.bytes.size()));
        platform::ImageSurfaces surfaces(2);
        testing::internal::CaptureStderr();
        // The load still succeeds, because the 1x file is good; only the line on stderr tells of
        // the refused 2x file.
        EXPECT_TRUE(surfaces.LoadPicture(path));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "zentrova: cannot read picture file: " + doublePath + "\n");
        platform::ImageSurfaces withoutIt(2);
        ASSERT_TRUE(withoutIt.LoadPicture(alonePath));
        EXPECT_EQ(surfaces.Image(Surface::PicBack).size(), QSize(6, 4));
        // Size alone would not tell the scaled 1x drawing from a partly decoded 2x one, so the
        // pixels are compared too.
        EXPECT_TRUE(surfaces.Image(Surface::PicBack) == withoutIt.Image(Surface::PicBack));
    }
}

}  // namespace
