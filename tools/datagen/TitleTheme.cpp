// The title theme: F major, 100 beats a minute, 20 bars (48 s). Two bars of harp
// and bass, an eight-bar tune on vibraphone, an eight-bar answer, and a
// ii-V-I close on F that leads straight back to the opening F chord.
#include "Music.h"

namespace datagen {

music::Song TitleTheme() {
    using namespace music;
    constexpr int kBar = 4;
    Song song{"Zentrova title", 100, kBar, 20, 19 * kBar + 3, {}};

    const auto chords = Progression(0, kBar,
                                    "F | Bbmaj7 |"
                                    " F | Dm | Bb | C | F | Am | Bb | C7 |"
                                    " Dm | Am | Bb | F | Gm | C7 | Bb C | F |"
                                    " Gm7 C7 | F");

    Part melody{"Vibraphone", 0, 11, 100, 58, 50, {}};
    Add(melody, Melody(2 * kBar,
                       "C5:1 A4:.5 C5:.5 F5:1.5 E5:.5 | D5:1.5 C5:.5 A4:1 F4:1 |"
                       " F4:.5 G4:.5 Bb4:1 D5:1.5 C5:.5 | E5:1 D5:1 C5:2 |"
                       " C5:1 A4:.5 C5:.5 F5:1 G5:1 | A5:1.5 G5:.5 E5:1 C5:1 |"
                       " D5:1 F5:1 D5:.5 C5:.5 Bb4:1 | G4:1 Bb4:1 C5:1 E5:1 |"
                       " F5:2 E5:1 D5:1 | E5:2 C5:1 A4:1 |"
                       " D5:1.5 C5:.5 Bb4:1 D5:1 | C5:3 A4:1 |"
                       " Bb4:1 D5:1 G5:1.5 F5:.5 | E5:1 G5:1 C6:1 Bb5:1 |"
                       " A5:1 G5:1 F5:1 E5:1 | F5:3 r:1 |"
                       " D5:1 Bb4:1 C5:1 E5:1 | F5:3.5",
                       84));

    Part pad{"Strings", 1, 49, 72, 44, 70, {}};
    Add(pad, Pad(chords, 53, 46));

    // Harp and bass keep moving until the last chord, which they simply hold.
    const std::vector<Chord> moving(chords.begin(), chords.end() - 1);
    const Chord& last = chords.back();

    Part harp{"Harp", 2, 46, 80, 84, 60, {}};
    Add(harp, Arpeggio(moving, 53, {0, 1, 2, 3, 4, 3, 2, 1}, 0.5, 50));
    Add(harp, Rolled(last, 53, 0.12, 50));

    Part bass{"Bass", 3, 33, 96, 64, 30, {}};
    Add(bass, Bass(moving, 36, "R:1.5 R:.5 5:1.5 8:.5", 78));
    Add(bass, Bass({last}, 36, "R:4", 78));

    Part drums{"Drums", 9, 0, 70, 64, 40, {}};
    Add(drums, Drum(0, 2, kBar, "x...x...", 70, 34));          // shaker in the opening
    Add(drums, Drum(2, 17, kBar, "x.x.x.x.", 42, 30));         // closed hi-hat
    Add(drums, Drum(2, 17, kBar, "..x...x.", 37, 34));         // side stick on 2 and 4
    Add(drums, Drum(2, 17, kBar, "X.....x.", 36, 44));         // soft kick
    Add(drums, Drum(19, 1, kBar, "X.......", 36, 44));         // the last F, once

    song.parts = {melody, pad, harp, bass, drums};
    return song;
}

}  // namespace datagen
