/*
 * Small helpers for the panel: a fixed colour for each track, the shown name of a style, and a
 * font of a given height, weight and horizontal scale.
 */
#pragma once

// Temporary stand-ins for helpers the panel's frame provides; removed when it lands.

#include "conductor/StyleTable.h"
#include "editor/Palette.h"
#include "language/Translation.h"

namespace vemla
{
    inline juce::Colour trackColour (int track)
    {
        static const juce::Colour colours[] { palette::accent, palette::sand, palette::cyan,
                                              palette::teal, palette::accentDark, palette::cyan.brighter (0.3f) };
        // Out-of-range tracks are clamped: negative tracks get the first colour, and anything past
        // 5 gets the sixth.
        return colours[juce::jlimit (0, 5, track)];
    }

    inline juce::String styleDisplayName (int style, const juce::String& learnedName)
    {
        // Indices below 16 read the fixed table, with negatives wrapped into 0..15 (-1 gives row
        // 15). Higher indices show the learned name, or the translated fallback when that name is
        // empty.
        if (style < styleRowCount)
            return juce::String::fromUTF8 (styleTable[((style % styleRowCount) + styleRowCount) % styleRowCount].name);
        return learnedName.isNotEmpty() ? learnedName : tr ("LÄRD");
    }

    inline juce::Font panelFont (float height, bool bold, float horizontalScale = 1.0f)
    {
        return juce::Font (height, bold ? juce::Font::bold : juce::Font::plain).withHorizontalScale (horizontalScale);
    }
}
