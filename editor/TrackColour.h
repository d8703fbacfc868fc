#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vemla
{
    /** The colour of a track, KICK to STAB: its level arc, its die and its painted row.
        Indices below 0 give KICK's colour, above 5 STAB's. */
    juce::Colour trackColour (int track);
}
