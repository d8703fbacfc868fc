#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <functional>

namespace vemla::test
{
    /** True when each channel of a and b differs by at most the tolerance. */
    inline bool coloursClose (juce::Colour a, juce::Colour b, int tolerance = 2)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance
            && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    inline juce::String describe (juce::Colour c)   { return c.toDisplayString (false); }

    /** Counts the pixels of an area that are close to a colour. */
    inline int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 2)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (coloursClose (image.getPixelAt (x, y), colour, tolerance))
                    ++count;
        return count;
    }

    /** Writes the image as a PNG into the temporary folder when the current test has failed,
        and names the file in the test's output. */
    inline void keepImageIfFailed (const juce::Image& image, const juce::String& name)
    {
        if (! ::testing::Test::HasFailure())
            return;

        auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vemla-" + name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
        ADD_FAILURE() << "image written to " << file.getFullPathName();
    }

    /** The image a painting function makes of a panel-sized canvas over a background. */
    inline juce::Image render (juce::Colour background, const std::function<void (juce::Graphics&)>& paint,
                               int width = 1260, int height = 820)
    {
        juce::Image image (juce::Image::RGB, width, height, true);
        juce::Graphics g (image);
        g.fillAll (background);
        paint (g);
        return image;
    }

    /** Number of pixels in the area where two images differ. */
    inline int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    ++count;
        return count;
    }
}
