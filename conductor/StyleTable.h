#pragma once

#include "conductor/PatternRecords.h"

#include <cstdint>

namespace vemla
{

/** Kinds of change a mutation can make; `StyleRecord::kindWeights` is indexed by these. */
namespace ChangeKind
{
    enum : int { rotate = 0, toggle, nudge, loopLength, probability, melodic };
}

constexpr int styleRowCount = 16;
constexpr int learnedStyleIndex = 16;

/** One style: the conductor's whole vocabulary for one kind of techno. The sixteen rows of
    `styleTable` are fixed; a learned style fills the same layout at run time, with its
    texts pointing at buffers it owns.
*/
struct StyleRecord
{
    const char* name;                 // upper-case Swedish name (UTF-8)
    const char* description;          // one-line Swedish description (UTF-8)
    std::int32_t tempo;               // typical tempo, shown only
    float swing;                      // added to the user's swing on odd steps
    float looseness;                  // largest late nudge, and the STAB delay amplitude, in steps
    const char* patterns[trackCount]; // base step strings KICK..STAB
    const char* masks[trackCount];    // where a hit may be added ('x'); empty allows nothing
    std::int32_t loopLengths[3][4];   // candidate loop lengths of HAT, CLICK, PERC; < 3 = empty slot
    float trackWeights[trackCount];   // how often each track is chosen for a change
    float kindWeights[6];             // how often each kind of change is chosen
    float muteChance;                 // scales the chance of silencing a track for a phrase
    float drive;                      // macro bases of KICK 3, BAS 2 and CLICK 3
    float stabEcho;                   // macro bases of STAB 1 and 2
    float hatTone;                    // macro base of HAT 1
    float bassResonance;              // macro base of BAS 1
    std::int8_t intervals[8];         // semitone pool of melodic changes
    std::int32_t neighbours[4];       // rows this style may wander to
};

/** The sixteen fixed styles, in the order the style choice lists them. */
extern const StyleRecord styleTable[styleRowCount];

/** The record for a style index: the learned record for 16 when one is given, otherwise
    the table row (index mod 16, made non-negative).
*/
const StyleRecord& styleRecordFor (int styleIndex, const StyleRecord* learned) noexcept;

/** The row the seed picks when the style setting is automatic. */
int automaticStyleFor (std::int32_t seed) noexcept;

} // namespace vemla
