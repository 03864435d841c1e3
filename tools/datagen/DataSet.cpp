/*
 * Builds the game's data files in memory, writes them to disk and compares two folders of them.
 * MakeDataSet draws, composes and synthesises each file into a map keyed by relative path, which
 * WriteDataSet turns into a folder tree. DifferingFiles works on two trees on disk instead, and
 * MakeFuzzCorpus picks entries from a finished map and adds two made on the spot.
 */
#include "DataSet.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "GifWriter.h"
#include "Music.h"
#include "Pictures.h"
#include "SoundFontFile.h"
#include "Sounds.h"
#include "WaveFile.h"

namespace datagen {
namespace {

namespace fs = std::filesystem;

Bytes EncodePng(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw std::runtime_error("could not encode a PNG");
    return Bytes(png.begin(), png.end());
}

// A file that cannot be opened reads as empty, so DifferingFiles checks that a name is present
// before comparing contents.
Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> FilesUnder(const fs::path& root, const std::vector<std::string>& folders) {
    std::set<std::string> files;
    for (const std::string& folder : folders) {
        // The directory iterator throws on a missing folder. Skipping it leaves its files out of
        // the set, so they show up as differing.
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
    }
    return files;
}

}  // namespace

DataSet MakeDataSet() {
    DataSet data;
    for (const Picture& picture : AllPictures())
        for (int scale : kPictureScales)
            data[ScaledPath(picture.path, scale)] = EncodeGif(MapToPalette(Render(picture, scale), picture.palette),
                                                             picture.palette);
    for (int size : kIconSizes) data["icon/zentrova-" + std::to_string(size) + ".png"] = EncodePng(DrawIcon(size));
    const std::string svg = IconSvg();
    data["icon/zentrova.svg"] = Bytes(svg.begin(), svg.end());
    for (const Piece& piece : AllPieces()) data[piece.path] = piece.compose();
    for (const Sound& sound : AllSounds()) data[sound.path] = sound.synthesise();
    return data;
}

void WriteDataSet(const DataSet& data, const fs::path& root) {
    for (const auto& [name, bytes] : data) {
        const fs::path path = root / name;
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so the check after it also catches a write that
        // fails only then.
        out.close();
        if (!out) throw std::runtime_error("could not write " + path.string());
        // The mode is set outright, so it does not depend on the umask.
        fs::permissions(path,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    }
}

std::vector<std::string> DifferingFiles(const fs::path& made, const fs::path& root,
                                        const std::vector<std::string>& folders) {
    const std::set<std::string> expected = FilesUnder(made, folders);
    const std::set<std::string> present = FilesUnder(root, folders);
    std::set<std::string> differing;
    for (const std::string& name : expected)
        if (!present.count(name) || ReadFile(made / name) != ReadFile(root / name)) differing.insert(name);
    for (const std::string& name : present)
        if (!expected.count(name)) differing.insert(name);
    // The set gives the names sorted and without repeats.
    return {differing.begin(), differing.end()};
}

DataSet MakeFuzzCorpus(const DataSet& data) {
    DataSet corpus;
    // at() throws when a name is absent, so data has to be the complete set.
    corpus["wave/wave04.wav"] = data.at("wav/wave04.wav");
    // Stereo at half the device rate, which goes through the converter.
    wave::Pcm stereo{.sampleRate = 22050, .channels = 2};
    // The values climb from -8000 to 7000 in steps of 1000, four times over. Taken in turn by the
    // two channels, they make 32 frames.
    for (int i = 0; i < 64; ++i) stereo.samples.push_back(static_cast<std::int16_t>((i % 16 - 8) * 1000));
    corpus["wave/stereo22k.wav"] = wave::Encode(stereo);
    for (const char* piece : {"bgm1.mid", "bgm2.mid"}) corpus[std::string("midi/") + piece] = data.at(std::string("bgm/") + piece);
    corpus["picture_header/frame.gif"] = data.at("pic/frame.gif");
    corpus["picture_header/zentrova-16.png"] = data.at("icon/zentrova-16.png");
    corpus["soundfont/tiny.sf2"] = TinySoundFont();
    return corpus;
}

std::vector<Picture> AllPictures() { return {TitlePicture(), ResultPicture(), FramePicture()}; }

std::string ScaledPath(const std::string& path, int scale) {
    if (scale == 1) return path;
    const std::size_t dot = path.rfind('.');
    return path.substr(0, dot) + "@" + std::to_string(scale) + "x" + path.substr(dot);
}

QImage Render(const Picture& picture, int scale) {
    // A new QImage has undefined pixels, so paint must cover the whole area.
    QImage image(picture.width * scale, picture.height * scale, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // paint keeps to unscaled coordinates: a 460 x 110 picture at scale 2 fills 920 x 440 / 2
    // pixels, that is 920 x 220.
    p.scale(scale, scale);
    picture.paint(p);
    return image;
}

}  // namespace datagen
