#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's fixed colours: one dark theme with an orange accent. All painting code
    draws with these names.
*/
namespace vemla::palette
{
    /** Orange accent: toggled buttons, arrows, value arcs, highlights, the title. */
    inline const juce::Colour accent { 0xFFFF8A1Fu };

    /** Secondary text, captions, section headers, disabled arcs. */
    inline const juce::Colour dim { 0xFF8B8E91u };

    /** Outlines, knob rims, scroll bar thumbs. */
    inline const juce::Colour line { 0xFF34383Bu };
}
