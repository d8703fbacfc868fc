#pragma once

namespace vemla
{
    /** One knob map M1..M4 of a hosted instrument: macro value x (0..1) drives the
        plug-in parameter to low + (high - low) * x. */
    struct MacroMapping
    {
        int parameterIndex = -1;  ///< index into the plug-in's parameter list; -1 = unmapped
        float low = 0.0f;         ///< normalised parameter value at macro 0
        float high = 1.0f;        ///< normalised parameter value at macro 1
        float lastSent = -1.0f;   ///< value last written; -1 = write at the next block

        bool isMapped() const noexcept { return parameterIndex >= 0; }
    };

    /** A note-off owed to a hosted instrument beyond the end of the piece it was played in. */
    struct PendingNoteOff
    {
        int samplePosition = 0;   ///< counted from the start of the next piece
        int note = 0;             ///< MIDI note 0..127
    };
}
