// A small notation for the game's music: melodies written as note names and
// lengths in beats, chord progressions written bar by bar, and patterns that
// voice the chords for pads, arpeggios, bass lines and drums.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen::music {

struct Note {
    double beat;    // from the start of the piece
    double length;  // in beats
    int key;        // MIDI key number
    int velocity;
};

struct Part {
    std::string name;
    int channel;  // 0-based; 9 is the drum channel
    int program;  // General MIDI program, 0-based; ignored on the drum channel
    int volume;   // controller 7
    int pan;      // controller 10, 64 in the middle
    int reverb;   // controller 91
    std::vector<Note> notes;
};

struct Song {
    std::string title;
    int beatsPerMinute;
    int beatsPerBar;
    int bars;
    // Every note has ended by this beat; the rest of the last bar lets the final
    // chord die away before the file ends and the game starts it again.
    double releaseBeat;
    std::vector<Part> parts;
};

struct Chord {
    double beat;
    double length;
    int root;                    // pitch class, C = 0
    std::vector<int> intervals;  // semitones above the root, starting with 0
};

// "C5:1 A4:.5 Bb4:1.5 | F#5:2 r:2" from startBeat, which starts a bar; r is a
// rest. Bar lines are optional and must fall on bar boundaries.
std::vector<Note> Melody(double startBeat, const std::string& text, int velocity, int beatsPerBar = 4);

// "F | Dm | Bb C | C7" from startBeat: one bar per '|'-separated group, its
// chords sharing the bar equally. Qualities: (none), m, 7, maj7, m7, sus4.
std::vector<Chord> Progression(double startBeat, int beatsPerBar, const std::string& text);

// Each chord held as a close voicing whose root lies in [lowestRoot, lowestRoot + 11].
std::vector<Note> Pad(const std::vector<Chord>& chords, int lowestRoot, int velocity);

// Chord tones in the given order (indices into the voicing and its octave
// above), one every step beats, for the whole length of each chord.
std::vector<Note> Arpeggio(const std::vector<Chord>& chords, int lowestRoot, const std::vector<int>& order,
                           double step, int velocity);

// The chord rolled upwards, voicing and octave, spread beats between notes, all
// held to the chord's end: the final chord of a piece.
std::vector<Note> Rolled(const Chord& chord, int lowestRoot, double spread, int velocity);

// A bass line: for each chord, "R:2 5:1.5 R:.5" where R is the root, 3 the third,
// 5 the fifth and 8 the octave, repeated to fill the chord. The root lies in
// [lowestRoot, lowestRoot + 11].
std::vector<Note> Bass(const std::vector<Chord>& chords, int lowestRoot, const std::string& pattern, int velocity);

// A drum line over bars [firstBar, firstBar + bars): the grid has one character
// per step ('x' a hit, 'X' an accent, '.' silence) and spans one bar.
std::vector<Note> Drum(int firstBar, int bars, int beatsPerBar, const std::string& grid, int key, int velocity);

// Appends notes to a part.
void Add(Part& part, const std::vector<Note>& notes);

// The song as a format-1 Standard MIDI File; the file ends with the last bar,
// where every channel is silenced so no voice rings on after the end.
std::vector<std::uint8_t> Encode(const Song& song);

}  // namespace datagen::music
