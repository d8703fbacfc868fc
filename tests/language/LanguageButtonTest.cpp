/*
 * Tests the language button by painting it into images and counting pixels of its two colours.
 * Each button gets the editor's palette colours and a size of 38 by 14, and is snapshotted at four
 * times scale; countHalves splits the picture into a left and a right text area and counts pixels
 * near the active and the dim colour, and Halves decides which half is lit. LanguageFlagsGuard
 * sets the process-wide language flags for each test, and a failed picture is written as a PNG
 * into the working directory.
 */
#include "language/LanguageButton.h"
#include "language/Translation.h"
#include "LanguageFlagsGuard.h"
#include "editor/Palette.h"

#include <gtest/gtest.h>

using namespace vemla;
using vemla::test::LanguageFlagsGuard;

namespace
{
    /** The colours the editor gives its language button. */
    const sprak::Knapp::Colours editorColours { palette::accent, palette::dim, palette::line };

    /** How many strongly drawn pixels of a region are near one colour. */
    int pixelsNear (const juce::Image& image, juce::Rectangle<int> region, juce::Colour colour)
    {
        int count = 0;

        for (int y = region.getY(); y < region.getBottom(); ++y)
            for (int x = region.getX(); x < region.getRight(); ++x)
            {
                auto p = image.getPixelAt (x, y);
                auto distance = std::abs (p.getRed() - colour.getRed()) + std::abs (p.getGreen() - colour.getGreen())
                              + std::abs (p.getBlue() - colour.getBlue());

                // A pixel counts when its alpha is above 140 of 255 and its three channel
                // differences add up to less than 60; a pixel 20 off in each channel gives exactly
                // 60 and is not counted, and faint edge pixels fail the alpha test.
                if (p.getAlpha() > 140 && distance < 60)
                    ++count;
            }

        return count;
    }

    /** Counts of lit and dim text pixels in the two halves of a painted button. */
    struct Halves
    {
        int leftLit, rightLit, leftDim, rightDim;

        // The lit half needs more than 10 active pixels and the other half more than 10 dim ones,
        // and neither colour may show at all in the wrong half.
        bool onlyRightLit() const  { return rightLit > 10 && leftLit == 0 && leftDim > 10 && rightDim == 0; }
        bool onlyLeftLit() const   { return leftLit > 10 && rightLit == 0 && rightDim > 10 && leftDim == 0; }
    };

    std::ostream& operator<< (std::ostream& out, const Halves& h)
    {
        return out << "lit " << h.leftLit << " | " << h.rightLit << ", dim " << h.leftDim << " | " << h.rightDim;
    }

    juce::Image paintLarge (sprak::Knapp& button)
    {
        // At scale 4 the 38 by 14 button becomes a 152 by 56 image, giving enough pixels for the
        // counts.
        return button.createComponentSnapshot (button.getLocalBounds(), true, 4.0f);
    }

    /** The two halves of the picture, without the frame and the middle. */
    Halves countHalves (const juce::Image& image, const sprak::Knapp& button)
    {
        const auto w = image.getWidth(), h = image.getHeight();
        // For 152 by 56, left covers x 6 to 73 and right x 78 to 145, both y 6 to 49; the 6 pixels
        // at each edge and x 74 to 77 in the middle are left out.
        const juce::Rectangle<int> left (6, 6, w / 2 - 8, h - 12), right (w / 2 + 2, 6, w / 2 - 8, h - 12);
        const juce::Colour lit (button.getColours().active), dim (button.getColours().dim);

        return { pixelsNear (image, left, lit), pixelsNear (image, right, lit),
                 pixelsNear (image, left, dim), pixelsNear (image, right, dim) };
    }

    /** Keeps the picture of a failed check for a look. */
    juce::String writePng (const juce::Image& image, const char* name)
    {
        // Deleted first because a FileOutputStream on an existing file writes on from its end.
        auto file = juce::File::getCurrentWorkingDirectory().getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
        return file.getFullPathName();
    }
}

TEST (LanguageButton, HasItsNameTooltipAndColours)
{
    sprak::Knapp button (editorColours);

    EXPECT_EQ (button.getName(), "SV | EN");
    EXPECT_EQ (button.getTooltip(), "Svenska / English");
    EXPECT_EQ (button.getColours().active.getARGB(), 0xFFFF8A1Fu);
    EXPECT_EQ (button.getColours().dim.getARGB(), 0xFF8B8E91u);
    EXPECT_EQ (button.getColours().frame.getARGB(), 0xFF34383Bu);
}

TEST (LanguageButton, EditorSizeUsesAFontOfNinePointThirtySix)
{
    // 14 is the button's height in the editor; 40 giving only 11, not about 26.7 as 40 × 9.36 / 14
    // would, shows the font does not grow in proportion past some height.
    EXPECT_FLOAT_EQ (sprak::Knapp::fontHeightFor (14), 9.36f);
    EXPECT_FLOAT_EQ (sprak::Knapp::fontHeightFor (40), 11.0f);
    EXPECT_FLOAT_EQ (sprak::Knapp::fontHeightFor (0), 0.0f);
}

TEST (LanguageButton, EnglishLightsTheRightHalf)
{
    // Chosen and English: the right half must be lit.
    LanguageFlagsGuard flags (true, true);
    sprak::Knapp button (editorColours);
    button.setSize (38, 14);

    auto image = paintLarge (button);
    auto halves = countHalves (image, button);

    // ADD_FAILURE instead of an assertion, so the message can carry the counts and the path of the
    // written picture.
    if (! halves.onlyRightLit())
        ADD_FAILURE() << halves << "; picture in " << writePng (image, "language-button-english.png");
}

TEST (LanguageButton, SwedishOrNoChoiceLightsTheLeftHalf)
{
    struct Flags { bool chosen, english; const char* png; };
    // Swedish chosen, and English set but not chosen: both must light the left half, so English
    // counts only once chosen.
    for (auto f : { Flags { true, false, "language-button-swedish.png" },
                    Flags { false, true, "language-button-unchosen.png" } })
    {
        LanguageFlagsGuard flags (f.chosen, f.english);
        sprak::Knapp button (editorColours);
        button.setSize (38, 14);

        auto image = paintLarge (button);
        auto halves = countHalves (image, button);

        if (! halves.onlyLeftLit())
            ADD_FAILURE() << halves << "; picture in " << writePng (image, f.png);
    }
}

TEST (LanguageButton, FrameTurnsActiveWhileHovered)
{
    LanguageFlagsGuard flags (true, false);
    sprak::Knapp button (editorColours);
    button.setSize (38, 14);

    auto frameAt = [&button]
    {
        auto image = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
        // At scale 1, pixel (0, 7) is the left edge halfway down the 14-pixel height, where the
        // frame is drawn.
        return image.getPixelAt (0, 7);
    };

    const auto resting = frameAt();
    button.setState (juce::Button::buttonOver);
    const auto hovered = frameAt();
    button.setState (juce::Button::buttonNormal);

    // Alpha is set to full before comparing, so only the frame's colour is checked, not how opaque
    // it is drawn.
    EXPECT_EQ (resting.withAlpha (1.0f), button.getColours().frame);
    EXPECT_EQ (hovered.withAlpha (1.0f), button.getColours().active);
}
