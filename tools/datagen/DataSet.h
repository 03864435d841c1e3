// Every data file the game reads, made in memory, and the two things done with
// them: writing them out and comparing them with a data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace datagen {

using Bytes = std::vector<std::uint8_t>;
using DataSet = std::map<std::string, Bytes>;  // path under the data folder -> contents

// The four folders the game reads.
inline constexpr const char* kDataFolders[] = {"pic", "bgm", "wav", "icon"};

// Needs a QGuiApplication for the fonts.
DataSet MakeDataSet();

// Writes every file under root, creating the folders; files get mode 0644.
void WriteDataSet(const DataSet& data, const std::filesystem::path& root);

// The paths (under root) of files that are missing, differ, or are not made by
// the tool, in the given folders (the four data folders unless told).
std::vector<std::string> DifferingFiles(const std::filesystem::path& made, const std::filesystem::path& root,
                                        const std::vector<std::string>& folders = {std::begin(kDataFolders),
                                                                                   std::end(kDataFolders)});

// The seeds the fuzzers start from, one folder per fuzzer (fuzz/corpus/<name>): a few
// of the game's smallest files and some tiny ones of other shapes, taken from data
// (the data set).
DataSet MakeFuzzCorpus(const DataSet& data);
inline const std::vector<std::string> kFuzzCorpusFolders = {"wave", "midi", "picture_header", "soundfont"};

}  // namespace datagen
