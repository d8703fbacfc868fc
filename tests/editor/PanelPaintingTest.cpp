/*
 * Tests the panel's painting functions by rendering one area at a time into an image over the
 * background, then checking the pixels. Some checks compare a region with the same text drawn
 * alone by textAlone, so the text must match exactly; others sample single pixels or count pixels
 * near a colour. The helpers at the top repeat the panel's fixed geometry at 1260 x 820, and the
 * cell helpers repeat the track-row cell arithmetic, so they must be changed together with the
 * drawing code. Each test copies playingValues, changes the fields it is about, renders, and then
 * passes each image to keepImageIfFailed under its own name.
 */
#include "editor/Fonts.h"
#include "editor/Palette.h"
#include "editor/TrackColour.h"
#include "editor/PanelPainting.h"
#include "editor/PixelChecks.h"

using namespace vemla;
using namespace vemla::test;
namespace paint = vemla::panelPainting;
using Rect = juce::Rectangle<int>;

namespace
{
    // The panel's areas at its fixed size of 1260 x 820.
    const Rect headerArea { 14, 14, 1232, 64 };
    const Rect arrangementArea { 14, 86, 1232, 58 };
    const Rect trackArea { 14, 154, 1232, 292 };
    const Rect pageArea { 14, 456, 1232, 350 };
    const Rect statusArea { 26, 778, 1208, 18 };

    // Each track row is 46 px tall from y 162, so track 2 starts at y 254. The pattern area of a
    // row spans x 140 to 648, and its cell arithmetic below depends on that width of 508.
    Rect rowArea (int t)       { return { 24, 162 + 46 * t, 1212, 46 }; }
    Rect patternArea (int t)   { return { 140, 162 + 46 * t, 508, 46 }; }

    // Both arrays cover all six tracks, in track order, because drawTrackRows takes the row and
    // pattern areas together with the values.
    std::array<Rect, 6> rows()      { std::array<Rect, 6> r; for (int t = 0; t < 6; ++t) r[(size_t) t] = rowArea (t); return r; }
    std::array<Rect, 6> patterns()  { std::array<Rect, 6> r; for (int t = 0; t < 6; ++t) r[(size_t) t] = patternArea (t); return r; }

    // Header geometry: meters 150 px wide at the right edge, the section text column left of them.
    constexpr int meterX = 1096;
    // The meter tests measure from here: the energy bar's middle row is 2 px above it, the CPU
    // bar's is 19 px below it and the CPU text starts 24 px below it.
    constexpr int meterCentreY = 40;
    const Rect sectionNameArea { 806, 14, 274, 38 };
    const Rect positionLineArea { 806, 52, 274, 26 };
    const Rect descriptionLineArea { 134, 54, 340, 14 };

    // Arrangement strip geometry: inner x 26..1234, section row y 112..134.
    constexpr int stripX = 26, stripWidth = 1208, sectionRowY = 112, sectionRowHeight = 22;

    // Baseline state: a 16-bar plan of two sections, the second starting at bar 8, and all six
    // tracks enabled with 16 steps. Every field not set here keeps its PanelValues default.
    PanelValues playingValues()
    {
        PanelValues v;
        v.playing = true;
        v.bar = 5;
        v.style = 3;
        v.sectionType = 1;
        v.energy = 0.5f;
        v.load = 0.3f;
        v.kitName = "Smedjan";
        v.planLength = 16;
        v.sectionCount = 2;
        v.sectionTypes[0] = 0; v.sectionStarts[0] = 0;
        v.sectionTypes[1] = 1; v.sectionStarts[1] = 8;
        for (int t = 0; t < 6; ++t)
        {
            v.stepCounts[(size_t) t] = 16;
            v.enabled[(size_t) t] = true;
        }
        return v;
    }

    // Each of these renders a single painting call over the background, so a region check sees
    // only what that call draws.
    juce::Image header (const PanelValues& v)
    {
        return render (palette::background, [&] (juce::Graphics& g) { paint::drawHeader (g, headerArea, v); });
    }

    juce::Image strip (const PanelValues& v)
    {
        return render (palette::background, [&] (juce::Graphics& g) { paint::drawArrangement (g, arrangementArea, v); });
    }

    juce::Image tracks (const PanelValues& v)
    {
        return render (palette::background, [&] (juce::Graphics& g) { paint::drawTrackRows (g, trackArea, rows(), patterns(), v); });
    }

    /** The same text drawn alone over the same background, for comparing a region. */
    juce::Image textAlone (juce::Colour background, const juce::String& text, Rect area, juce::Font font,
                           juce::Colour colour, juce::Justification where)
    {
        // The final true lets drawText shorten text that does not fit, the same as the panel's own
        // calls. Font, colour, area and justification must all match the panel's for
        // differingPixels to return 0.
        return render (background, [&] (juce::Graphics& g)
        {
            g.setColour (colour);
            g.setFont (font);
            g.drawText (text, area, where, true);
        });
    }

    // A step cell's back, and the middle of its hit, for a pattern of n steps.
    float cellWidth (int n)                  { return 508.0f / (float) juce::jmax (n, 16); }
    // Cells are 508 / max(n, 16) px wide, so short patterns keep the 16-step width. The back of a
    // cell is inset 1.5 px on the left and is 3 px narrower than the cell. For 12 steps, cell 5:
    // 140 + 5 * 31.75 + 1.5 + 28.75 / 2 = 314.6, which truncates to 314.
    int cellCentreX (int n, int i)           { return (int) (140.0f + (float) i * cellWidth (n) + 1.5f + (cellWidth (n) - 3.0f) / 2.0f); }
    int cellLeftEdgeX (int n, int i)         { return (int) (140.0f + (float) i * cellWidth (n) + 1.5f); }
    // For track 0 the row middle is y 185, and cellBackY is y 175, 10 px above it.
    int rowMiddleY (int t)                   { return 162 + 46 * t + 23; }
    int cellBackY (int t)                    { return 162 + 46 * t + 13; }     // inside the back, above the hit

    // A hit is the track colour at the given alpha blended over the well colour. The tests use 0.9
    // for an enabled track and 0.25 for a muted one.
    juce::Colour hitColour (int t, float alpha) { return palette::well.overlaidWith (trackColour (t).withAlpha (alpha)); }
}

//==============================================================================
TEST (PanelHeader, StoppedShowsWaitingInDimAndStillThePosition)
{
    auto v = playingValues();
    // The stopped header still shows the position: bar 11 is expected as "TAKT 12", one higher
    // than the stored value.
    v.playing = false;
    v.bar = 11;
    v.key = 45;
    const auto image = header (v);

    // The waiting text uses the same bold 26 font scaled by 0.9 and the same bottom-right
    // placement as a playing section's name, but in dim.
    const auto waiting = textAlone (palette::background, juce::String::fromUTF8 ("VÄNTAR PÅ PLAY"), sectionNameArea,
                                    fonts::scaled (fonts::bold (26.0f), 0.9f), palette::dim, juce::Justification::bottomRight);
    // The comparison only covers the given area, so the rest of the header cannot make it fail.
    EXPECT_EQ (differingPixels (image, waiting, sectionNameArea), 0);

    const auto position = textAlone (palette::background, "TAKT 12   ROT Am", positionLineArea,
                                     fonts::plain (11.0f), palette::text, juce::Justification::topRight);
    EXPECT_EQ (differingPixels (image, position, positionLineArea), 0);
    keepImageIfFailed (image, "header-stopped");
}

TEST (PanelHeader, PlayingShowsTheSectionInItsColour)
{
    // Types 0 to 4 are the five types that sectionName and sectionColour map. For each one, the
    // header must draw exactly the name in its colour.
    for (int type : { 0, 1, 2, 3, 4 })
    {
        auto v = playingValues();
        v.sectionType = type;
        const auto image = header (v);
        const auto expected = textAlone (palette::background, paint::sectionName (type), sectionNameArea,
                                         fonts::scaled (fonts::bold (26.0f), 0.9f), paint::sectionColour (type),
                                         juce::Justification::bottomRight);
        EXPECT_EQ (differingPixels (image, expected, sectionNameArea), 0) << "section type " << type;
        keepImageIfFailed (image, "header-section-" + juce::String (type));
    }
}

TEST (PanelHeader, SectionColoursAndNames)
{
    // Types 5 and -1 lie outside the known range on both sides and must both fall back to a dim
    // "?".
    const struct { int type; juce::Colour colour; const char* name; } table[] {
        { 0, palette::sand, "INTRO" }, { 1, palette::cyan, "GROOVE" }, { 2, palette::accent, "SPÄNNING" },
        { 3, palette::line, "DROPP" }, { 4, palette::dim, "SLÄPP" }, { 5, palette::dim, "?" }, { -1, palette::dim, "?" },
    };
    for (const auto& row : table)
    {
        EXPECT_EQ (paint::sectionColour (row.type), row.colour) << row.type;
        EXPECT_EQ (paint::sectionName (row.type), juce::String::fromUTF8 (row.name)) << row.type;
    }
}

TEST (PanelHeader, KeyNamesWrapIntoTheOctave)
{
    // noteName reduces the key modulo 12: 43 gives 7 and 60 gives 0. Negative keys must wrap
    // upward, so -1 gives 11 and -12 gives 0, never a negative index.
    EXPECT_STREQ (paint::noteName (43), "G");
    EXPECT_STREQ (paint::noteName (60), "C");
    EXPECT_STREQ (paint::noteName (-1), "B");
    EXPECT_STREQ (paint::noteName (-12), "C");
}

TEST (PanelHeader, EnergyBarFillsItsShareInTheSectionColour)
{
    auto v = playingValues();
    // Energy 0.5 fills half of the 150 px meter, which is 75 px, in the section colour of type 2.
    // The samples at +73 and +77 fall on each side of that edge and leave the antialiased pixels
    // around it unchecked.
    v.energy = 0.5f;
    v.sectionType = 2;
    const auto image = header (v);
    const int y = meterCentreY - 2;   // the bar's middle row

    EXPECT_TRUE (coloursClose (image.getPixelAt (meterX + 5, y), palette::accent)) << describe (image.getPixelAt (meterX + 5, y));
    EXPECT_TRUE (coloursClose (image.getPixelAt (meterX + 73, y), palette::accent));
    EXPECT_TRUE (coloursClose (image.getPixelAt (meterX + 77, y), palette::surface));
    EXPECT_TRUE (coloursClose (image.getPixelAt (meterX + 140, y), palette::surface));
    keepImageIfFailed (image, "header-energy");
}

TEST (PanelHeader, CpuBarTurnsOrangeAboveSeventyPercentAndStopsAtFullWidth)
{
    const int y = meterCentreY + 19;   // the CPU bar's middle row
    // The bar length is load times 150 px, capped at 150: 0.7 gives 105 px and stays teal because
    // only loads above 0.7 turn orange; 0.75 gives 112.5 px; and 1.6 would give 240 px but stops
    // at 150.
    const struct { float load; juce::Colour colour; float length; } table[] {
        { 0.7f, palette::teal, 105.0f }, { 0.75f, palette::accent, 112.5f }, { 1.6f, palette::accent, 150.0f },
    };

    for (const auto& row : table)
    {
        auto v = playingValues();
        v.load = row.load;
        const auto image = header (v);
        // The last fully covered pixel is sampled 2 px inside the end. For 112.5 px that is meterX
        // + 110, clear of the blended edge.
        const int lastFull = meterX + (int) row.length - 2;
        EXPECT_TRUE (coloursClose (image.getPixelAt (meterX + 4, y), row.colour)) << row.load;
        EXPECT_TRUE (coloursClose (image.getPixelAt (lastFull, y), row.colour)) << row.load;
        if (row.length < 150.0f)
        {
            EXPECT_TRUE (coloursClose (image.getPixelAt (meterX + (int) row.length + 2, y), palette::surface)) << row.load;
        }
        else
        {
            // At full width the first pixel past 150 px must be plain background, so an overloaded
            // bar never spills out of the meter.
            EXPECT_TRUE (coloursClose (image.getPixelAt (meterX + 151, y), palette::background)) << "nothing beyond 150 px";
        }
        keepImageIfFailed (image, "header-cpu-" + juce::String (row.load));
    }
}

TEST (PanelHeader, CpuTextShowsTheRoundedPercentage)
{
    auto v = playingValues();
    v.load = 0.75f;
    const auto image = header (v);
    // The text line lies under the CPU bar. A load of 0.75 must read as "CPU 75%".
    const Rect textArea { meterX, meterCentreY + 24, 150, 12 };
    const auto expected = textAlone (palette::background, "CPU 75%", textArea, fonts::plain (9.5f), palette::dim,
                                     juce::Justification::centredLeft);
    EXPECT_EQ (differingPixels (image, expected, textArea), 0);
    keepImageIfFailed (image, "header-cpu-text");
}

TEST (PanelHeader, StyleRowHasADescriptionLineButALearnedStyleShowsOnlyItsName)
{
    auto v = playingValues();
    v.style = 3;
    // A built-in style draws a description line, so the dim pixels within a tolerance of 30 must
    // be more than zero.
    EXPECT_GT (countPixels (header (v), descriptionLineArea, palette::dim, 30), 0);

    v.style = 16;
    v.learnedStyleName = "Mitt";
    const auto image = header (v);
    // A learned style (16 with a name) must leave every pixel of the description line exactly
    // background.
    EXPECT_EQ (countPixels (image, descriptionLineArea, palette::background, 0), descriptionLineArea.getWidth() * descriptionLineArea.getHeight());

    const Rect nameLine { 134, 36, 340, 18 };
    const auto expected = render (palette::background, [] (juce::Graphics& g)
    {
        g.setColour (palette::cyan);
        g.setFont (fonts::bold (13.0f));
        g.drawText ("Mitt", Rect { 134, 36, 340, 18 }, juce::Justification::centredLeft, true);
    });
    // Only the first 30 px of the name line are compared, because the kit text that follows would
    // differ from a render of the name alone.
    const Rect nameOnly { 134, 36, 30, 18 };   // the kit text starts after the name's width + 12
    EXPECT_EQ (differingPixels (image, expected, nameOnly), 0);
    keepImageIfFailed (image, "header-learned");
}

//==============================================================================
TEST (ArrangementStrip, PlayheadIsClampedToBothEnds)
{
    // The expected pixels follow (bar - cycleStart) / planLength of the strip width, clamped to
    // 0..1, drawn 1 px to the left of that x. Bar 18 of a 16-bar plan from 10 gives 8 / 16, so x =
    // 26 + 604 - 1 = 629. Bar 2 goes below 0 and bar 40 goes past 1.
    const struct { int bar; int cycleStart; int pixel; } table[] {
        { 2, 10, stripX - 1 },                       // before the cycle: left edge
        { 40, 10, stripX + stripWidth - 1 },         // past the plan: right edge
        { 18, 10, stripX + stripWidth / 2 - 1 },     // half way through 16 bars
    };
    for (const auto& row : table)
    {
        auto v = playingValues();
        v.bar = row.bar;
        v.cycleStart = row.cycleStart;
        const auto image = strip (v);
        // The playhead is exactly two pixels wide in the text colour. The samples at -2 and +3
        // check that it is no wider.
        for (int x : { row.pixel, row.pixel + 1 })
            EXPECT_EQ (image.getPixelAt (x, sectionRowY + 10), palette::text) << "bar " << row.bar << " x " << x;
        EXPECT_NE (image.getPixelAt (row.pixel - 2, sectionRowY + 10), palette::text);
        EXPECT_NE (image.getPixelAt (row.pixel + 3, sectionRowY + 10), palette::text);
        keepImageIfFailed (image, "strip-playhead-" + juce::String (row.bar));
    }
}

TEST (ArrangementStrip, OneSectionIsOneSegmentOverTheWholeStrip)
{
    auto v = playingValues();
    v.sectionCount = 1;
    v.sectionTypes[0] = 1;
    v.bar = 0;   // playhead at the left edge, out of the way
    const auto image = strip (v);
    // A segment is its section colour, cyan for type 1, at alpha 0x59 over the card.
    const auto segment = palette::card.overlaidWith (palette::cyan.withAlpha ((juce::uint8) 0x59));

    for (int x : { stripX + 300, stripX + 700, stripX + stripWidth - 4 })
        EXPECT_TRUE (coloursClose (image.getPixelAt (x, sectionRowY + 2), segment)) << x << " " << describe (image.getPixelAt (x, sectionRowY + 2));
    // Just past the strip's right end the pixel is card again, so the single segment ends at
    // stripWidth.
    EXPECT_TRUE (coloursClose (image.getPixelAt (stripX + stripWidth + 1, sectionRowY + 2), palette::card));
    keepImageIfFailed (image, "strip-one-section");
}

TEST (ArrangementStrip, NamesOnlySegmentsWiderThanFortyPixels)
{
    // 604 bars over 1208 px: 21 bars are a 40 px segment, 22 bars a 42 px one.
    auto v = playingValues();
    v.planLength = 604;
    v.sectionCount = 3;
    // Starts at 0, 21 and 43 give sections of 21 and 22 bars, and a third section of 561 bars that
    // is wide enough to be named in sand.
    v.sectionTypes[0] = 2; v.sectionStarts[0] = 0;
    v.sectionTypes[1] = 1; v.sectionStarts[1] = 21;
    v.sectionTypes[2] = 0; v.sectionStarts[2] = 43;
    // Bar 400 puts the playhead in the long third section, away from the two short segments being
    // checked.
    v.bar = 400;
    v.cycleStart = 0;
    const auto image = strip (v);
    const Rect row { 0, sectionRowY, 0, sectionRowHeight };

    EXPECT_EQ (countPixels (image, row.withX (stripX).withWidth (42), palette::accent, 40), 0) << "40 px: no name";
    EXPECT_GT (countPixels (image, row.withX (stripX + 42).withWidth (44), palette::cyan, 40), 0) << "42 px: named";
    EXPECT_GT (countPixels (image, row.withX (stripX + 100).withWidth (200), palette::sand, 40), 0);
    keepImageIfFailed (image, "strip-names");
}

TEST (ArrangementStrip, TopLineShowsTheMixingStyleOnlyWhenThereIsOne)
{
    // The top line, y 96 to 108, sits above the section row that starts at 112.
    const Rect topLine { stripX, 96, stripWidth, 12 };
    auto v = playingValues();
    // A nextStyle of -1 must draw no cyan in the top line; a valid next style must draw some.
    v.nextStyle = -1;
    EXPECT_EQ (countPixels (strip (v), topLine, palette::cyan, 0), 0);
    v.nextStyle = 4;
    EXPECT_GT (countPixels (strip (v), topLine, palette::cyan, 0), 0);
}

//==============================================================================
TEST (TrackRows, CellWidthsFollowTheStepCount)
{
    // Counts of 12 and 3 keep the 16-step cell width, so their cells fill only part of the pattern
    // area. Thirty-two steps halve the cell width to 15.875 px.
    const struct { int steps; int cellsDrawn; } table[] { { 12, 12 }, { 16, 16 }, { 32, 32 }, { 3, 3 } };

    for (const auto& row : table)
    {
        auto v = playingValues();
        // Stopped, so no current-cell outline or playing highlight changes the cell centres.
        v.playing = false;
        v.stepCounts[0] = row.steps;
        const auto image = tracks (v);
        const int y = rowMiddleY (0);

        for (int i = 0; i < row.steps; ++i)
        {
            // Only a 16-step pattern marks every fourth cell in the line colour. At 12, 32 and 3
            // steps every cell centre is plain well.
            const bool beat = row.steps == 16 && i % 4 == 0;
            EXPECT_EQ (image.getPixelAt (cellCentreX (row.steps, i), y), beat ? palette::line : palette::well)
                << row.steps << " steps, cell " << i;
        }

        // Beyond the last cell the card shows through.
        const int afterLast = (int) (140.0f + (float) row.steps * cellWidth (row.steps)) + 1;
        // For 12 steps, afterLast is 140 + 381 + 1 = 522, so x 524 must be card. For 16 and 32
        // steps it comes to 649, past the pattern area's end at 648, so the check is skipped.
        if (afterLast < 648)
        {
            EXPECT_EQ (image.getPixelAt (afterLast + 2, y), palette::card) << row.steps;
        }
        keepImageIfFailed (image, "tracks-cells-" + juce::String (row.steps));
    }
}

TEST (TrackRows, ShortAndLongPatternsNameTheirStepCount)
{
    auto v = playingValues();
    // Tracks 1 and 2 are given a short and a long pattern. Track 0 keeps 16 steps and serves as
    // the case without a count.
    v.stepCounts[1] = 12;
    v.stepCounts[2] = 32;
    const auto image = tracks (v);

    for (int t : { 1, 2 })
    {
        // The step-count label is the 24 px column at x 64 to 88, just right of the 64 px name
        // column.
        const Rect label { 64, 162 + 46 * t, 24, 46 };
        // The expected image draws the card, the track name in its colour and "n/16" in dim. The
        // first 88 px of the row must match it exactly.
        const auto expected = render (palette::background, [&] (juce::Graphics& g)
        {
            paint::drawCard (g, trackArea);
            g.setColour (trackColour (t));
            g.setFont (fonts::bold (12.0f));
            g.drawText (t == 1 ? "HAT" : "CLICK", rowArea (t).withWidth (64), juce::Justification::centredLeft, true);
            g.setColour (palette::dim);
            g.setFont (fonts::plain (9.0f));
            g.drawText (juce::String (v.stepCounts[(size_t) t]) + "/16", label, juce::Justification::centredLeft, true);
        });
        EXPECT_EQ (differingPixels (image, expected, rowArea (t).withWidth (88)), 0) << "track " << t;
    }
    // A 16-step track draws no count, so there are no dim pixels at all in its label column.
    EXPECT_EQ (countPixels (image, Rect { 64, 162, 24, 46 }, palette::dim, 0), 0) << "16 steps: no count";
    keepImageIfFailed (image, "tracks-counts");
}

TEST (TrackRows, HitsOfActiveAndMutedTracks)
{
    auto v = playingValues();
    v.playing = false;
    // Bit i of a step mask is step i, so this mask sets steps 0 and 7.
    v.stepMasks[0] = 0b1000'0001u;        // steps 0 and 7
    v.stepMasks[3] = 0b10u;               // step 1
    // Track 3 is muted, so its hit at step 1 is drawn at alpha 0.25 instead of 0.9.
    v.enabled[3] = false;
    const auto image = tracks (v);

    EXPECT_TRUE (coloursClose (image.getPixelAt (cellCentreX (16, 0), rowMiddleY (0)), hitColour (0, 0.9f)));
    EXPECT_TRUE (coloursClose (image.getPixelAt (cellCentreX (16, 7), rowMiddleY (0)), hitColour (0, 0.9f)));
    // cellBackY lies inside the cell but above the hit, so the hit is shorter than the cell's
    // back.
    EXPECT_EQ (image.getPixelAt (cellCentreX (16, 7), cellBackY (0)), palette::well) << "the hit is inset in its cell";
    EXPECT_EQ (image.getPixelAt (cellCentreX (16, 1), rowMiddleY (0)), palette::well);
    EXPECT_TRUE (coloursClose (image.getPixelAt (cellCentreX (16, 1), rowMiddleY (3)), hitColour (3, 0.25f)))
        << describe (image.getPixelAt (cellCentreX (16, 1), rowMiddleY (3)));

    // The muted track's name is dim at 0.6, never its own colour.
    const Rect name { 24, 162 + 46 * 3, 64, 46 };
    EXPECT_GT (countPixels (image, name, palette::card.overlaidWith (palette::dim.withAlpha ((juce::uint8) 0x99)), 1), 0);
    // With a tolerance of 2, not a single pixel of the muted name may be in the track's own
    // colour, while the enabled track 0 shows its colour.
    EXPECT_EQ (countPixels (image, name, trackColour (3), 2), 0);
    EXPECT_GT (countPixels (image, Rect { 24, 162, 64, 46 }, trackColour (0), 0), 0);
    keepImageIfFailed (image, "tracks-hits");
}

TEST (TrackRows, OnlyAPlayingTrackOutlinesItsCurrentCell)
{
    auto v = playingValues();
    v.stepCounts[0] = 12;
    v.currentStep = 29;                   // 29 mod 12 = step 5
    // Step 5 is a hit. A meter level of 0 keeps the fresh-hit brightening, tested separately, out
    // of the colours checked here.
    v.stepMasks[0] = 1u << 5;
    v.meterLevels[0] = 0.0f;

    const auto brightness = [] (const juce::Image& image, int x) { return image.getPixelAt (x, rowMiddleY (0)).getBrightness(); };
    const int edge = cellLeftEdgeX (12, 5);

    const auto playing = tracks (v);
    // While playing, the left edge of the current cell is outlined brightly (brightness above
    // 0.6), while the edge of cell 4 stays dark.
    EXPECT_GT (brightness (playing, edge), 0.6f);
    EXPECT_LT (brightness (playing, cellLeftEdgeX (12, 4)), 0.3f);
    // While playing, the current cell's hit is the track colour brightened by 0.4 at alpha 0.9.
    EXPECT_TRUE (coloursClose (playing.getPixelAt (cellCentreX (12, 5), rowMiddleY (0)),
                               palette::well.overlaidWith (trackColour (0).brighter (0.4f).withAlpha (0.9f))));

    v.playing = false;
    const auto stopped = tracks (v);
    // With the same values stopped, there is no outline and the hit returns to the ordinary hit
    // colour.
    EXPECT_LT (brightness (stopped, edge), 0.3f);
    EXPECT_TRUE (coloursClose (stopped.getPixelAt (cellCentreX (12, 5), rowMiddleY (0)), hitColour (0, 0.9f)));
    keepImageIfFailed (playing, "tracks-current-playing");
    keepImageIfFailed (stopped, "tracks-current-stopped");
}

TEST (TrackRows, AFreshHitBrightensTheCurrentCell)
{
    auto v = playingValues();
    v.stepMasks[0] = 1u;
    v.currentStep = 0;
    v.meterLevels[0] = 0.0f;
    const auto quiet = tracks (v).getPixelAt (cellCentreX (16, 0), rowMiddleY (0));
    // Raising only the meter level from 0 to 1 must raise the hit's perceived brightness by more
    // than 0.05.
    v.meterLevels[0] = 1.0f;
    const auto hit = tracks (v).getPixelAt (cellCentreX (16, 0), rowMiddleY (0));
    EXPECT_GT (hit.getPerceivedBrightness(), quiet.getPerceivedBrightness() + 0.05f);
}

//==============================================================================
TEST (PageCard, HelpLineStopsShortOfTheLanesButtonOnBanor)
{
    const Rect lanesButton { 1104, 467, 130, 22 };
    for (int page : { 0, 1, 2 })
    {
        // Fresh values, so that only currentPage differs between the three renders.
        PanelValues v;
        v.currentPage = page;
        const auto image = render (palette::background, [&] (juce::Graphics& g) { paint::drawPageCard (g, pageArea, v); });
        const Rect right { 1100, 466, 134, 24 };
        // The right region is slightly larger than the lanes button. On pages 0 and 2 it must hold
        // some dim help text.
        const int dimPixels = countPixels (image, right, palette::dim, 40);
        if (page == 1)
        {
            EXPECT_EQ (countPixels (image, lanesButton, palette::dim, 40), 0) << "BANOR";
        }
        else
        {
            EXPECT_GT (dimPixels, 0) << "page " << page << " runs to the card's inner edge";
        }
        // No help text may appear in x 14 to 342, left of the end of the tabs.
        EXPECT_EQ (countPixels (image, Rect { 14, 466, 328, 24 }, palette::dim, 40), 0) << "left of the tabs' end";
        keepImageIfFailed (image, "page-help-" + juce::String (page));
    }
}

TEST (PageCard, ComboLabelsOnlyForVisibleBoxes)
{
    // A plain component stands in for the combo box, because drawComboLabel only reads the box's
    // bounds and visibility. The label's 58 px end 6 px before the box, at x 580.
    juce::Component box;
    box.setBounds (586, 500, 186, 24);
    const Rect label { 522, 500, 58, 24 };

    box.setVisible (true);
    auto image = render (palette::card, [&] (juce::Graphics& g) { paint::drawComboLabel (g, box, "STIL"); });
    const auto expected = textAlone (palette::card, "STIL", label, fonts::bold (10.0f), palette::dim,
                                     juce::Justification::centredRight);
    EXPECT_EQ (differingPixels (image, expected, label), 0);
    EXPECT_GT (countPixels (image, label, palette::dim, 0), 0);

    box.setVisible (false);
    image = render (palette::card, [&] (juce::Graphics& g) { paint::drawComboLabel (g, box, "STIL"); });
    // For a hidden box, every pixel of the label area must stay card.
    EXPECT_EQ (countPixels (image, label, palette::card, 0), label.getWidth() * label.getHeight());
}

//==============================================================================
TEST (StatusLine, StatusTextInCyanElseThePinLine)
{
    PanelValues v;
    // With no status text, the line shows the pin count, 3, followed by the fixed remark, in dim.
    v.pinCount = 3;
    const auto draw = [&] { return render (palette::card, [&] (juce::Graphics& g) { paint::drawStatusLine (g, statusArea, v); }); };

    const auto pins = draw();
    const auto expected = textAlone (palette::card,
                                     juce::String::fromUTF8 ("Fästen: 3  ·  Spola i Bitwig: samma seed ger alltid samma takt på samma ställe."),
                                     statusArea, fonts::plain (11.0f), palette::dim, juce::Justification::centredLeft);
    EXPECT_EQ (differingPixels (pins, expected, statusArea), 0);
    EXPECT_EQ (countPixels (pins, statusArea, palette::cyan, 0), 0);

    // Any status text replaces the pin line completely: cyan appears and no dim pixel remains.
    v.statusText = "Kit: Smedjan";
    const auto status = draw();
    EXPECT_GT (countPixels (status, statusArea, palette::cyan, 0), 0);
    EXPECT_EQ (countPixels (status, statusArea, palette::dim, 0), 0);
    keepImageIfFailed (pins, "status-pins");
    keepImageIfFailed (status, "status-text");
}

TEST (PanelHeader, KitNameIsShownInCapitalsWhateverTheLocale)
{
    auto v = playingValues();
    v.style = 16;
    v.learnedStyleName = "Mitt";
    v.kitName = juce::String::fromUTF8 ("Järnverket");
    const auto image = header (v);

    // The kit text starts 12 px after the learned name, whose width is rounded up. It runs to x
    // 474, the right end of the name line that starts at 134 and is 340 wide.
    const int kitX = 134 + (int) std::ceil (fonts::bold (13.0f).getStringWidthFloat ("Mitt")) + 12;
    const Rect kitText { kitX, 36, 474 - kitX, 18 };
    // The kit name is expected upper-cased, Ä included, after a "KIT " prefix, in bold 11 and
    // accent.
    const auto expected = textAlone (palette::background, juce::String::fromUTF8 ("KIT JÄRNVERKET"), kitText,
                                     fonts::bold (11.0f), palette::accent, juce::Justification::centredLeft);
    EXPECT_EQ (differingPixels (image, expected, kitText), 0);
    keepImageIfFailed (image, "header-kit");
}

TEST (PanelHeader, TheTitleIsNarrowedToFitRatherThanCut)
{
    // DejaVu Sans Bold, the default typeface here, makes the title a few pixels wider than its
    // 120 px: an ellipsis would leave "VEM..." with dots on the baseline only.
    const auto image = header (playingValues());
    // Accent pixels inside x 118 to 134 and none in x 134 to 138 show that the title is squeezed
    // to fit its area rather than shortened.
    EXPECT_GT (countPixels (image, Rect { 118, 34, 16, 12 }, palette::accent, 60), 0) << "the A's legs at mid-height";
    EXPECT_EQ (countPixels (image, Rect { 134, 40, 4, 30 }, palette::accent, 60), 0) << "nothing beyond the logo area";
    keepImageIfFailed (image, "header-title");
}
