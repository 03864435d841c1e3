// The fake-platform tests draw through the real window's surface code, which needs a
// QGuiApplication. Everything that could make a pixel depend on the machine is pinned
// before it starts: Qt's offscreen screen at scale 1 and a fontconfig set-up of our own.
#include <QByteArray>
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    qputenv("FONTCONFIG_FILE", QByteArrayLiteral(ZENTROVA_TEST_DIR "/fonts/fonts.conf"));
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME",
                             "QT_USE_PHYSICAL_DPI"}) {
        qunsetenv(name);
    }
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
