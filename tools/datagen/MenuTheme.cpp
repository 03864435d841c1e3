// The menu theme: G major, 84 beats a minute, 20 bars (57 s), quiet enough to
// think over. Nylon guitar picks the chords, marimba carries a stepwise tune, and
// the piece closes ii-V-I on a low G that hands over to the opening G chord.
#include "Music.h"

namespace datagen {

music::Song MenuTheme() {
    using namespace music;
    constexpr int kBar = 4;
    Song song{"Zentrova menu", 84, kBar, 20, 19 * kBar + 3, {}};

    const auto chords = Progression(0, kBar,
                                    "G | Cmaj7 |"
                                    " G | Em | C | D | G | Bm | C | D7 |"
                                    " Em | Bm | C | G | Am | D | C D | G |"
                                    " Am7 D7 | G");

    Part melody{"Marimba", 0, 12, 104, 70, 45, {}};
    Add(melody, Melody(2 * kBar,
                       "D5:1.5 B4:.5 G4:1 A4:1 | B4:2 G4:1 E4:1 |"
                       " E4:.5 G4:.5 C5:1.5 B4:.5 A4:1 | A4:3 r:1 |"
                       " D5:1.5 B4:.5 G4:1 D5:1 | F#5:2 D5:1 B4:1 |"
                       " E5:1 D5:1 C5:1 B4:1 | A4:1 F#4:.5 A4:.5 C5:1 D5:1 |"
                       " G5:1.5 F#5:.5 E5:1 B4:1 | D5:2 B4:1 F#4:1 |"
                       " G4:.5 A4:.5 C5:1 E5:1 G5:1 | D5:3 B4:1 |"
                       " C5:1 E5:1 A5:1.5 G5:.5 | F#5:2 E5:1 D5:1 |"
                       " E5:1 C5:1 D5:1 F#5:1 | G5:3 r:1 |"
                       " E5:1 C5:1 A4:1 F#4:1 | G4:3.5",
                       80));

    // Guitar and bass keep moving until the last chord, which they simply hold.
    const std::vector<Chord> moving(chords.begin(), chords.end() - 1);
    const Chord& last = chords.back();

    Part guitar{"Nylon guitar", 1, 24, 92, 48, 50, {}};
    Add(guitar, Arpeggio(moving, 50, {0, 2, 1, 2, 3, 2, 1, 2}, 0.5, 54));
    Add(guitar, Rolled(last, 50, 0.1, 54));

    Part pad{"Warm pad", 2, 89, 58, 80, 70, {}};
    Add(pad, Pad(chords, 55, 40));

    Part bass{"Bass", 3, 32, 96, 64, 30, {}};
    Add(bass, Bass(moving, 33, "R:2 5:1 3:1", 74));
    Add(bass, Bass({last}, 33, "R:4", 74));

    Part drums{"Drums", 9, 0, 64, 64, 40, {}};
    Add(drums, Drum(0, 19, kBar, "x.x.x.x.", 82, 26));         // shaker throughout
    Add(drums, Drum(2, 17, kBar, "X.......", 36, 36));         // soft kick on the bar
    Add(drums, Drum(2, 17, kBar, "....x...", 75, 30));         // claves on beat 3
    Add(drums, Drum(19, 1, kBar, "X.......", 36, 36));

    song.parts = {melody, guitar, pad, bass, drums};
    return song;
}

std::vector<Piece> AllPieces() {
    return {
        {"bgm/bgm1.mid", [] { return music::Encode(MenuTheme()); }},
        {"bgm/bgm2.mid", [] { return music::Encode(TitleTheme()); }},
    };
}

}  // namespace datagen
