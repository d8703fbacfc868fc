#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

namespace vemla::test
{
    /** Reads colours from a headless rendering at given coordinates; when a colour is wrong the
        whole image is written as a PNG next to the test, named after the test. */
    class PixelProbe
    {
    public:
        explicit PixelProbe (juce::Image renderedImage) : image (std::move (renderedImage)) {}

        /** A snapshot of the whole component. */
        static PixelProbe of (juce::Component& component)
        {
            return PixelProbe (component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f));
        }

        juce::Colour at (int x, int y) const   { return image.getPixelAt (x, y); }

        /** Checks one pixel against a colour, each channel within a tolerance. */
        void expect (int x, int y, juce::Colour expected, const char* what, int tolerance = 10) const
        {
            const auto actual = at (x, y);
            const auto close = std::abs (actual.getRed() - expected.getRed()) <= tolerance
                            && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
                            && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance
                            && std::abs (actual.getAlpha() - expected.getAlpha()) <= tolerance;
            EXPECT_TRUE (close) << what << " at (" << x << ", " << y << "): expected " << expected.toDisplayString (true)
                                << ", got " << actual.toDisplayString (true) << "; image in " << keepImage();
        }

        /** Writes the image once and returns where. */
        juce::String keepImage() const
        {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const auto name = juce::String (info->test_suite_name()) + "-" + info->name();
            const auto file = juce::File::getCurrentWorkingDirectory().getChildFile ("pixels-" + name + ".png");

            if (! written)
            {
                file.deleteFile();
                juce::FileOutputStream out (file);
                juce::PNGImageFormat().writeImageToStream (image, out);
                written = true;
            }
            return file.getFullPathName();
        }

    private:
        juce::Image image;
        mutable bool written = false;
    };

    /** The point on a knob's arc at an angle (0 at twelve o'clock, clockwise) and radius. */
    inline juce::Point<int> pointOnArc (juce::Point<float> centre, float radius, float angle)
    {
        return { (int) std::floor (centre.x + radius * std::sin (angle)), (int) std::floor (centre.y - radius * std::cos (angle)) };
    }
}
