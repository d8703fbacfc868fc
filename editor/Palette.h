#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's fixed colours: one dark theme with an orange accent. All painting code
    draws with these names; the look and feel maps them onto the framework's colour ids.
*/
namespace vemla::palette
{
    /** Window and panel background; text on orange. */
    inline const juce::Colour background { 0xFF121314u };

    /** Buttons, combo boxes, slider text boxes, knob bodies, empty meter bars. */
    inline const juce::Colour surface { 0xFF232527u };

    /** Secondary text, captions, section headers, disabled arcs. */
    inline const juce::Colour dim { 0xFF8B8E91u };

    /** Orange accent: toggled buttons, arrows, value arcs, highlights, the title. */
    inline const juce::Colour accent { 0xFFFF8A1Fu };

    /** Primary text. */
    inline const juce::Colour text { 0xFFD9D6CFu };

    /** Second accent: lane bar sliders, the load meter. */
    inline const juce::Colour teal { 0xFF2EA7B5u };

    /** Third accent: style name, status line, some knob arcs. */
    inline const juce::Colour cyan { 0xFF4FD1E0u };

    /** Outlines, knob rims, scroll bar thumbs. */
    inline const juce::Colour line { 0xFF34383Bu };

    /** Darker orange: the main action buttons and the selected page tab. */
    inline const juce::Colour accentDark { 0xFFC96A16u };

    /** Popup menus, list boxes and the panel's cards. */
    inline const juce::Colour card { 0xFF1A1C1Eu };

    /** Knob track arcs, card outlines, empty step cells. */
    inline const juce::Colour well { 0xFF2C2F32u };

    /** Knob pointers. */
    inline const juce::Colour pointer { 0xFFF2EFE8u };

    /** The intro section of the arrangement strip. */
    inline const juce::Colour sand { 0xFFB9B6AEu };
}
