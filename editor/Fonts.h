#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's fonts: the framework's default sans-serif typeface, plain or bold, with a
    height in pixels. JUCE 7 has no font options object, so this is the one place fonts
    are made.
*/
namespace vemla::fonts
{
    /** The default sans-serif typeface, plain, the given height in pixels. */
    inline juce::Font plain (float heightInPixels)
    {
        return juce::Font (heightInPixels, juce::Font::plain);
    }

    /** The default sans-serif typeface, bold, the given height in pixels. */
    inline juce::Font bold (float heightInPixels)
    {
        return juce::Font (heightInPixels, juce::Font::bold);
    }

    /** A font narrowed or widened by a horizontal scale (1 is unchanged). */
    inline juce::Font scaled (juce::Font font, float horizontalScale)
    {
        font.setHorizontalScale (horizontalScale);
        return font;
    }
}
