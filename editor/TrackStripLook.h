#pragma once

#include "processor/VemlaProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vemla
{
    /** What a track strip's buttons reflect: the track's sound and what its two rack
        positions hold, with the instrument's knob maps and pending learn. */
    struct TrackStripState
    {
        int track = 0;
        bool instrumentLoaded = false;
        juce::String instrumentName;
        juce::String soundLabel;                 ///< the processor's label of the track's sound
        bool ownSound = false;                   ///< the sound source is not the kit's sample
        bool effectLoaded = false;
        juce::String effectName;
        int learnMacro = -1;                     ///< the map waiting for a knob, -1 none
        bool macroMapped[4] {};
        juce::String macroParameterNames[4];     ///< the mapped parameters' names (24 characters at most)
    };

    /** The captions, colours, enabling and tooltips the state gives the strip's buttons. */
    struct TrackStripLook
    {
        juce::String soundCaption;
        juce::Colour soundColour;
        bool showEnabled = false;
        juce::String effectCaption;
        juce::Colour effectColour;
        bool macroEnabled[4] {};
        juce::Colour macroColour[4];
        juce::String macroTooltip[4];
    };

    /** Reads one track's strip state from the processor and the rack. */
    TrackStripState readTrackStrip (const VemlaProcessor& processor, const HostRack& rack, int track);

    /** The look of a strip; a learning M button blinks every 8 timer ticks. */
    TrackStripLook trackStripLook (const TrackStripState& state, unsigned int tickCount);

    /** The buttons of one track strip that the look is written to. */
    struct TrackStripButtons
    {
        juce::TextButton& sound;
        juce::TextButton& show;
        juce::TextButton& effect;
        juce::TextButton* macros[4];
    };

    /** Writes the look into the buttons, repainting only the ones that change. */
    void applyTrackStripLook (const TrackStripLook& look, TrackStripButtons buttons);
}
