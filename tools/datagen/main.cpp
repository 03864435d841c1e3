// zentrova_datagen OUTDIR                   writes OUTDIR/pic, bgm, wav and icon
// zentrova_datagen --check DATADIR           makes everything afresh in a temporary
//                                            folder and names each file of DATADIR that differs
// zentrova_datagen --fuzz-corpus DIR         writes the fuzzers' seeds, DIR/<fuzzer>/
// zentrova_datagen --check-fuzz-corpus DIR   the same comparison for those seeds
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "DataSet.h"

namespace {

int Usage() {
    std::cerr << "usage: zentrova_datagen OUTDIR\n"
                 "       zentrova_datagen --check DATADIR\n"
                 "       zentrova_datagen --fuzz-corpus DIR\n"
                 "       zentrova_datagen --check-fuzz-corpus DIR\n";
    return 2;
}

// The fuzz corpus is derived from the full data set, so that is made first in either case.
datagen::DataSet Made(bool corpus) {
    const datagen::DataSet data = datagen::MakeDataSet();
    return corpus ? datagen::MakeFuzzCorpus(data) : data;
}

// Returns the process exit code: 0 when everything matches, 1 when a file differs or no temporary
// folder can be had. Exceptions from making or writing the files pass up to main, which also turns
// them into 1.
int Check(const std::string& dataDir, bool corpus) {
    // Removes its folder when it goes out of scope, so every return below cleans up.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::cerr << "zentrova_datagen: no temporary folder\n";
        return 1;
    }
    const std::filesystem::path made = scratch.path().toStdString();
    datagen::WriteDataSet(Made(corpus), made);
    // The corpus lives in other folders than the game data, so its folder list has to be passed
    // in; the data check relies on the default.
    const auto differing = corpus ? datagen::DifferingFiles(made, dataDir, datagen::kFuzzCorpusFolders)
                                  : datagen::DifferingFiles(made, dataDir);
    for (const std::string& name : differing) std::cerr << "differs: " << dataDir << '/' << name << '\n';
    if (!differing.empty()) {
        std::cerr << differing.size() << " file(s) differ; rebuild them with the '"
                  << (corpus ? "fuzz_corpus" : "data") << "' target\n";
        return 1;
    }
    std::cout << "all data files match\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QGuiApplication, which picks its platform plugin while being
    // constructed. Offscreen lets the tool run without a display, and a value already set by the
    // user is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt is shown only the program name, so it cannot take any of the tool's own options out of
    // argv. It holds this variable by reference, so qtArgc has to outlive app.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    const std::string first = argc > 1 ? argv[1] : "";
    try {
        if (argc == 3 && first == "--check") return Check(argv[2], false);
        if (argc == 3 && first == "--check-fuzz-corpus") return Check(argv[2], true);
        if (argc == 3 && first == "--fuzz-corpus") {
            datagen::WriteDataSet(Made(true), argv[2]);
            return 0;
        }
        // A lone argument starting with a dash falls through to the usage text, so "--check"
        // without a folder does not create a folder of that name.
        if (argc == 2 && !first.empty() && first[0] != '-') {
            datagen::WriteDataSet(datagen::MakeDataSet(), first);
            return 0;
        }
    } catch (const std::exception& error) {
        std::cerr << "zentrova_datagen: " << error.what() << '\n';
        return 1;
    }
    return Usage();
}
