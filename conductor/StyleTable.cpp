/*
 * Holds the built-in style rows as constant data for styleRecordFor. In each row the six pattern
 * strings and the six mask strings follow Track order, KICK first, and the patterns are written as
 * step strings, so a pattern's length is its loop length. Every row gives KICK the shared
 * kickPattern and an empty mask, and an empty mask lets toggleStep add no hit on that track.
 */
#include "conductor/StyleTable.h"

// The sixteen built-in styles. Texts are UTF-8. Field order follows StyleRecord:
// name, description, tempo, swing, looseness, patterns, masks, loop lengths,
// track weights, kind weights, mute chance, drive, stab echo, hat tone, bass resonance,
// intervals, neighbours.

namespace vemla
{

namespace
{
    // Four on the floor over 16 steps: 'X' puts an accented hit (velocity 124) on step 0 and 'x'
    // plain hits on steps 4, 8 and 12.
    constexpr const char* kickPattern = "X...x...x...x...";
}

// Patterns shorter or longer than 16 give loops that run against the bar: in row 1 the CLICK
// pattern has 12 characters and PERC has 5, and row 14's PERC has 17. Pitch letters set semitones,
// e.g. row 6's PERC "x.3x..5.7" is a 9-step loop with hits at +0, +3, +0, +7 and +10. The first
// track weight, KICK's, is 0 in every row. Rows 11, 13 and 15 also leave a mask empty (CLICK in
// 11, STAB in 13 and 15), so those tracks gain no hits from toggleStep.
const StyleRecord styleTable[styleRowCount] = {
    // 0
    { "LESS IS MORE", "126 BPM-reelen: luft mellan varje click",
      126, 0.1f, 0.2f,
      { kickPattern, "..x...x...x..xO.", "...x...x..x.....", "x....", ".x....x....x....", "......x........." },
      { "", "..x.x.x.x.x.xxx.", "...x...x..x.x..x", "x.x.x.x.x.x.x.x.", ".x.x..x..x.x.x.x", "...x..x...x...x." },
      { { 16, 15, 0, 0 }, { 16, 12, 0, 0 }, { 5, 7, 3, 9 } },
      { 0.0f, 3.0f, 2.5f, 2.5f, 1.2f, 0.6f },
      { 1.0f, 2.0f, 1.5f, 1.0f, 1.0f, 0.7f },
      0.0f, 0.35f, 0.5f, 0.5f, 0.4f,
      { 0, 0, 0, 3, 7, 10, 12, -2 },
      { 1, 5, 10, 3 } },

    // 1
    { "HYPNOS", "Rimshotcykler på 5 och 12 steg, lätt shuffle och korta effekter",
      128, 0.3f, 0.15f,
      { kickPattern, "..g...g...g...g.", "x....x...x..", "x.x..", "...x......x.....", "..........g....." },
      { "", "..x...x...x...x.", "x.xx.x.x.xx.x.x.", "xxxxxxxxxxxxxxxx", ".x.x..x..x.x.x.x", "..........x....." },
      { { 16, 0, 0, 0 }, { 12, 16, 10, 0 }, { 5, 12, 7, 0 } },
      { 0.0f, 1.5f, 3.0f, 3.0f, 0.8f, 0.3f },
      { 0.6f, 1.2f, 1.5f, 1.2f, 0.8f, 0.6f },
      0.5f, 0.2f, 0.7f, 0.35f, 0.4f,
      { 0, 0, 0, 7, 12, 3, 0, 10 },
      { 0, 15, 2, 14 } },

    // 2
    { "TRUMVERK", "Trummaskinens sextondelshats, var fjärde sen, och en tät virvel",
      127, 0.0f, 0.15f,
      { kickPattern, "xxxlxxxOxxxlxxxO", "x.xx..x.xx.x.xxx", "x..x...", ".......x........", "................" },
      { "", "xxxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxx", "x.x.x.x.x.x.x.x.", ".x....x....x....", "................" },
      { { 16, 0, 0, 0 }, { 16, 12, 0, 0 }, { 7, 5, 3, 0 } },
      { 0.0f, 2.0f, 3.5f, 2.0f, 0.4f, 0.0f },
      { 0.8f, 2.0f, 1.5f, 0.5f, 1.5f, 0.3f },
      0.25f, 0.45f, 0.2f, 0.7f, 0.4f,
      { 0, 0, 0, 0, 12, 0, 0, 0 },
      { 1, 4, 9, 8 } },

    // 3
    { "BARA GROOVE", "Bara trummor, bas och funk: hitta groovet och stanna där",
      132, 0.2f, 0.1f,
      { kickPattern, "g.Og.gO.g.Og.gO.", "....x.......x...", "x..x.x", ".x.o..x..5.x..x.", "......g........." },
      { "", "xxx.xxx.xxx.xxx.", "....x...x...x..x", "x.x.x.x.x.x.x.x.", ".xxx.xxx.xxx.xxx", "......x.....x..." },
      { { 16, 0, 0, 0 }, { 16, 0, 0, 0 }, { 6, 3, 5, 0 } },
      { 0.0f, 2.5f, 1.5f, 2.0f, 2.0f, 0.4f },
      { 0.4f, 1.5f, 1.0f, 0.6f, 1.0f, 1.5f },
      0.1f, 0.4f, 0.3f, 0.55f, 0.4f,
      { 0, 0, 12, 3, 7, 10, 0, -2 },
      { 0, 4, 8, 6 } },

    // 4
    { "LOOPMASKIN", "Loopkänsla: öppen hat och ride på offbeat, rullande tom, ingen swing",
      136, 0.0f, 0.05f,
      { kickPattern, "..O...O...O...O.", "..g...g...g...g.", "xx.", ".x...x...x...x..", "................" },
      { "", "..x...x...x...x.", "x.x.x.x.x.x.x.x.", "xxxxxxxxxxxxxxxx", ".x.x.x.x.x.x.x.x", "................" },
      { { 16, 0, 0, 0 }, { 16, 0, 0, 0 }, { 3, 6, 5, 0 } },
      { 0.0f, 1.0f, 1.5f, 3.5f, 1.0f, 0.0f },
      { 1.5f, 1.5f, 0.3f, 1.0f, 1.2f, 0.5f },
      0.15f, 0.6f, 0.2f, 0.75f, 0.4f,
      { 0, 0, 0, 0, 12, 7, 0, 0 },
      { 3, 8, 9, 2 } },

    // 5
    { "PUNKTERAD DUB", "Dub utan swing: hat på offbeat, clap på 2 och 4, synkoperad stab i punkterat eko",
      125, 0.0f, 0.05f,
      { kickPattern, "..O...O...O...O.", "....x.......x...", ".x.....x.x.....x", "..x.......x.....", "...x......x....." },
      { "", "..x...x...x...x.", "....x.......x...", ".x.x.x.x.x.x.x.x", ".xx..xx..xx..xx.", "..xx..x...xx..x." },
      { { 16, 0, 0, 0 }, { 16, 0, 0, 0 }, { 16, 0, 0, 0 } },
      { 0.0f, 0.5f, 0.5f, 2.0f, 1.0f, 2.5f },
      { 0.3f, 1.0f, 0.8f, 0.0f, 0.8f, 2.5f },
      0.0f, 0.25f, 0.85f, 0.35f, 0.4f,
      { 0, 0, 0, 3, 7, 10, 0, 0 },
      { 12, 1, 6, 11 } },

    // 6
    { "TUNGT SVÄNG", "Slagverk som spelar melodier, med basen under en tung shuffle",
      124, 0.5f, 0.3f,
      { kickPattern, "..g..g.g..g...g.", "...x.....x....x.", "x.3x..5.7", ".x.3...x.5...x..", "...........g...." },
      { "", "xxxxxxxxxxxxxxxx", "x.xx.xx.xx.xx.xx", "xxxxxxxxxxxxxxxx", ".xxx.xxx.xxx.xxx", "...x.......x...x" },
      { { 16, 15, 0, 0 }, { 16, 10, 12, 0 }, { 9, 7, 11, 13 } },
      { 0.0f, 2.0f, 2.0f, 3.0f, 1.5f, 0.3f },
      { 0.8f, 1.5f, 2.0f, 1.0f, 1.0f, 1.5f },
      0.1f, 0.15f, 0.5f, 0.4f, 0.4f,
      { 0, 0, 3, 5, 7, 10, 12, -2 },
      { 5, 0, 3, 7 } },

    // 7
    { "FASFÖRSKJUTNING", "Loopar av olika längd som sakta glider isär",
      130, 0.0f, 0.05f,
      { kickPattern, "..x...x...x...x", "x..x.x..x...", "x..x.x.", ".x.....x..x.....", "......x........." },
      { "", "xxxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxx", ".x.x.x.x.x.x.x.x", "...x..x...x...x." },
      { { 15, 16, 17, 0 }, { 12, 10, 14, 0 }, { 7, 5, 9, 11 } },
      { 0.0f, 2.0f, 2.0f, 2.5f, 1.0f, 0.5f },
      { 0.5f, 1.0f, 0.5f, 2.5f, 0.5f, 0.5f },
      0.0f, 0.3f, 0.5f, 0.5f, 0.4f,
      { 0, 0, 0, 7, 3, 12, 0, 0 },
      { 1, 0, 5, 2 } },

    // 8
    { "SVENSK LOOP", "Stockholm 90-tal: tighta loopade hats, 3-stegs perc, rullande oktavbas",
      133, 0.15f, 0.1f,
      { kickPattern, "x.O.x.O.x.O.x.Ox", "....x.......x.x.", "x..", ".xo..xo..xo..xo.", "......x.....x..." },
      { "", "xxxxxxxxxxxxxxxx", "....x...x...x.xx", "xxxxxxxxxxxxxxxx", ".xx..xx..xx..xx.", "...x..x...x.x..." },
      { { 16, 0, 0, 0 }, { 16, 12, 0, 0 }, { 3, 6, 5, 0 } },
      { 0.0f, 2.0f, 2.0f, 2.5f, 1.5f, 0.8f },
      { 1.2f, 1.5f, 0.8f, 0.8f, 1.0f, 1.0f },
      0.15f, 0.55f, 0.4f, 0.6f, 0.4f,
      { 0, 0, 12, 0, 7, 10, 3, 0 },
      { 4, 3, 9, 2 } },

    // 9
    { "INDUSTRI", "Hamrande bas på offbeat, tät metallisk click och 3-stegs perc",
      138, 0.0f, 0.08f,
      { kickPattern, "..X...X...X...X.", "x.x.xxx.x.x.xx.x", "x.x", "..x...x...x...x.", "................" },
      { "", "..x.x.x.x.x.x.x.", "xxxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxx", ".xx..xx..xx..xx.", "..x.......x....." },
      { { 16, 0, 0, 0 }, { 16, 12, 0, 0 }, { 3, 5, 7, 0 } },
      { 0.0f, 1.5f, 3.0f, 3.0f, 1.0f, 0.2f },
      { 1.5f, 1.5f, 1.0f, 1.0f, 1.5f, 0.5f },
      0.2f, 0.95f, 0.3f, 0.8f, 0.4f,
      { 0, 0, 0, 0, 12, 0, 1, 0 },
      { 4, 13, 2, 7 } },

    // 10
    { "SPARSAM", "Spartanskt: nästan bara kick och en studsande subbas",
      128, 0.1f, 0.1f,
      { kickPattern, "..g.......g.....", "................", "x......", ".......x.x....x.", "................" },
      { "", "..x...x...x...x.", "....x.......x...", "x.x.x.x.x.x.x.x.", ".x.x..xx.x.x..xx", "......x........." },
      { { 16, 0, 0, 0 }, { 16, 0, 0, 0 }, { 7, 5, 9, 0 } },
      { 0.0f, 1.5f, 1.0f, 1.5f, 2.5f, 0.3f },
      { 0.4f, 1.5f, 1.0f, 0.5f, 0.8f, 1.5f },
      0.05f, 0.15f, 0.3f, 0.3f, 0.8f,
      { 0, 0, 0, 3, 7, -2, 12, 0 },
      { 0, 3, 1, 15 } },

    // 11
    { "DIMDUB", "Stadig kick under dova dubsvall och nästan inget annat",
      122, 0.0f, 0.05f,
      { kickPattern, "................", "................", "................", "................", "x.......x......." },
      { "", "..x...x...x...x.", "", "x...x...x...x...", ".x....x....x....", "x...x...x...x..." },
      { { 16, 0, 0, 0 }, { 16, 0, 0, 0 }, { 16, 0, 0, 0 } },
      { 0.0f, 0.5f, 0.0f, 0.5f, 0.3f, 3.0f },
      { 0.0f, 1.0f, 0.5f, 0.0f, 0.5f, 2.5f },
      0.0f, 0.1f, 0.95f, 0.2f, 0.3f,
      { 0, 0, 0, 0, 7, 0, 0, 0 },
      { 12, 5, 1, 0 } },

    // 12
    { "MJUK DUB", "Mjuk kick, svängande roll, dubackord och hats som kommer in med tiden",
      125, 0.3f, 0.12f,
      { kickPattern, "..x...x...x...x.", "......x.......x.", ".x..x.x.", "..x...x...x.....", "...x.......x...." },
      { "", "x.xxx.xxx.xxx.xx", "..x...x...x...xx", "xxxxxxxxxxxxxxxx", ".xx..xx..xx..xx.", "..xx..x...xx..x." },
      { { 16, 0, 0, 0 }, { 16, 12, 0, 0 }, { 8, 6, 10, 0 } },
      { 0.0f, 3.0f, 1.0f, 1.5f, 1.0f, 2.0f },
      { 0.4f, 2.0f, 1.0f, 0.6f, 0.8f, 2.0f },
      0.05f, 0.2f, 0.75f, 0.45f, 0.4f,
      { 0, 0, 0, 3, 7, 10, 0, 0 },
      { 5, 11, 3, 6 } },

    // 13
    { "BIRMINGHAM", "Loopdriven industritechno med hårda offbeats och rullande tom",
      136, 0.0f, 0.06f,
      { kickPattern, "..X...X...X...X.", "x.gx.gx.x.gx.gx.", "x.xx.x", "..x...x...x...x.", "................" },
      { "", "..x...x...x...x.", "xxxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxx", "..x...x...x...x.", "" },
      { { 16, 0, 0, 0 }, { 16, 12, 0, 0 }, { 6, 3, 5, 0 } },
      { 0.0f, 0.8f, 2.5f, 3.0f, 0.6f, 0.0f },
      { 1.5f, 1.5f, 0.8f, 1.0f, 1.5f, 0.2f },
      0.25f, 0.9f, 0.2f, 0.8f, 0.3f,
      { 0, 0, 0, 0, 12, 1, 0, 0 },
      { 9, 4, 8, 2 } },

    // 14
    { "SKIVSPELARE", "Samma skiva under två pickuper som glider ur fas",
      128, 0.0f, 0.2f,
      { kickPattern, "..x...x.x.x...x.", "..l...l.l.l...l.", "x..x..x..x..x..x.", ".x.....x.x......", "......x........." },
      { "", "..x.x.x.x.x.x.x.", "..x.x.x.x.x.x.x.", "xxxxxxxxxxxxxxxx", ".x.x..x..x.x.x.x", "...x..x...x...x." },
      { { 16, 15, 0, 0 }, { 16, 17, 15, 0 }, { 17, 15, 16, 0 } },
      { 0.0f, 1.5f, 2.0f, 2.0f, 1.0f, 0.5f },
      { 0.5f, 1.0f, 2.0f, 2.0f, 0.5f, 0.5f },
      0.1f, 0.3f, 0.4f, 0.5f, 0.4f,
      { 0, 0, 0, 7, 3, 12, 0, 0 },
      { 7, 1, 0, 10 } },

    // 15
    { "ACID MINIMAL", "Rullande acidbas med oktavhopp, accenter och resonans",
      130, 0.15f, 0.08f,
      { kickPattern, "..x...x...x...x.", "....x.......x...", "x....", ".xo..xox.ox..xo.", "................" },
      { "", "..x.x.x.x.x.x.x.", "....x...x...x..x", "x.x.x.x.x.x.x.x.", ".xxx.xxx.xxx.xxx", "" },
      { { 16, 0, 0, 0 }, { 16, 12, 0, 0 }, { 5, 7, 3, 0 } },
      { 0.0f, 1.0f, 1.0f, 1.5f, 3.5f, 0.0f },
      { 0.2f, 2.0f, 1.0f, 0.5f, 0.5f, 3.0f },
      0.1f, 0.55f, 0.2f, 0.5f, 0.9f,
      { 0, 0, 12, 3, 7, 10, -2, 12 },
      { 1, 10, 3, 13 } },
};

} // namespace vemla
