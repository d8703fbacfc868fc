/*
 * Pins the layout computed for a 1260 by 820 panel, as plug-in and as standalone program, to exact
 * rectangles. A table pairs each named rectangle member with its expected value in both variants,
 * reached through a pointer to member. Repeated track, macro, tab and lane controls are checked by
 * formula instead. Very small panels are checked for non-negative sizes. Both layouts are computed
 * once at namespace scope and shared by the tests.
 */
#include "editor/PanelLayout.h"

#include <gtest/gtest.h>

namespace vemla
{
namespace
{
    using Rect = juce::Rectangle<int>;

    struct Expected
    {
        const char* name;
        // A pointer to a Rect member of PanelLayout; layout.*member reads that member from any
        // layout.
        Rect PanelLayout::* member;
        // An empty rectangle expects the control to have no place in that variant.
        Rect plugIn, standalone;
    };

    // In the standalone program tempo and spela get a place, and stil to midiUt shift 80 pixels
    // right. learnMidi, pin, unpin and exportMidi start 80 later and are 80 narrower (290 against
    // 210), so both variants end at x = 1234.
    const Expected fixedRectangles[] =
    {
        { "header",       &PanelLayout::header,       { 14, 14, 1232, 64 },   { 14, 14, 1232, 64 } },
        { "logo",         &PanelLayout::logo,         { 14, 14, 120, 64 },    { 14, 14, 120, 64 } },
        { "arrangement",  &PanelLayout::arrangement,  { 14, 86, 1232, 58 },   { 14, 86, 1232, 58 } },
        { "trackArea",    &PanelLayout::trackArea,    { 14, 154, 1232, 292 }, { 14, 154, 1232, 292 } },
        { "page",         &PanelLayout::page,         { 14, 456, 1232, 350 }, { 14, 456, 1232, 350 } },
        { "pageContent",  &PanelLayout::pageContent,  { 26, 498, 1208, 280 }, { 26, 498, 1208, 280 } },
        { "status",       &PanelLayout::status,       { 26, 778, 1208, 18 },  { 26, 778, 1208, 18 } },
        { "newIdea",      &PanelLayout::newIdea,      { 476, 26, 100, 40 },   { 476, 26, 100, 40 } },
        { "similar",      &PanelLayout::similar,      { 581, 30, 82, 32 },    { 581, 30, 82, 32 } },
        { "spark",        &PanelLayout::spark,        { 668, 30, 68, 32 },    { 668, 30, 68, 32 } },
        { "prevIdea",     &PanelLayout::prevIdea,     { 741, 30, 30, 32 },    { 741, 30, 30, 32 } },
        { "nextIdea",     &PanelLayout::nextIdea,     { 774, 30, 30, 32 },    { 774, 30, 30, 32 } },
        { "newLanes",     &PanelLayout::newLanes,     { 1104, 467, 130, 22 }, { 1104, 467, 130, 22 } },
        { "kross",        &PanelLayout::kross,        { 26, 508, 92, 110 },   { 26, 508, 92, 110 } },
        { "skev",         &PanelLayout::skev,         { 118, 508, 92, 110 },  { 118, 508, 92, 110 } },
        { "ekoTid",       &PanelLayout::ekoTid,       { 250, 538, 120, 26 },  { 250, 538, 120, 26 } },
        { "ekoFb",        &PanelLayout::ekoFb,        { 370, 508, 92, 110 },  { 370, 508, 92, 110 } },
        { "ekoTon",       &PanelLayout::ekoTon,       { 462, 508, 92, 110 },  { 462, 508, 92, 110 } },
        { "ekoNiv",       &PanelLayout::ekoNiv,       { 554, 508, 92, 110 },  { 554, 508, 92, 110 } },
        { "seed",         &PanelLayout::seed,         { 30, 498, 72, 110 },   { 30, 498, 72, 110 } },
        { "kaos",         &PanelLayout::kaos,         { 110, 498, 72, 110 },  { 110, 498, 72, 110 } },
        { "energi",       &PanelLayout::energi,       { 190, 498, 72, 110 },  { 190, 498, 72, 110 } },
        { "svang",        &PanelLayout::svang,        { 270, 498, 72, 110 },  { 270, 498, 72, 110 } },
        { "pump",         &PanelLayout::pump,         { 350, 498, 72, 110 },  { 350, 498, 72, 110 } },
        { "volym",        &PanelLayout::volym,        { 430, 498, 72, 110 },  { 430, 498, 72, 110 } },
        { "tempo",        &PanelLayout::tempo,        {},                     { 510, 498, 72, 110 } },
        { "seedDice",     &PanelLayout::seedDice,     { 84, 498, 20, 20 },    { 84, 498, 20, 20 } },
        { "energiAuto",   &PanelLayout::energiAuto,   { 198, 612, 56, 22 },   { 198, 612, 56, 22 } },
        { "spela",        &PanelLayout::spela,        {},                     { 514, 612, 64, 22 } },
        { "stil",         &PanelLayout::stil,         { 586, 500, 186, 24 },  { 666, 500, 186, 24 } },
        { "kit",          &PanelLayout::kit,          { 586, 532, 158, 24 },  { 666, 532, 158, 24 } },
        { "kitDice",      &PanelLayout::kitDice,      { 749, 533, 22, 22 },   { 829, 533, 22, 22 } },
        { "fras",         &PanelLayout::fras,         { 586, 564, 186, 24 },  { 666, 564, 186, 24 } },
        { "langd",        &PanelLayout::langd,        { 586, 596, 186, 24 },  { 666, 596, 186, 24 } },
        { "rot",          &PanelLayout::rot,          { 586, 628, 186, 24 },  { 666, 628, 186, 24 } },
        { "kanaler",      &PanelLayout::kanaler,      { 586, 660, 186, 24 },  { 666, 660, 186, 24 } },
        { "evighet",      &PanelLayout::evighet,      { 788, 500, 140, 24 },  { 868, 500, 140, 24 } },
        { "stilVandring", &PanelLayout::stilVandring, { 788, 532, 140, 24 },  { 868, 532, 140, 24 } },
        { "tonVandring",  &PanelLayout::tonVandring,  { 788, 564, 140, 24 },  { 868, 564, 140, 24 } },
        { "midiUt",       &PanelLayout::midiUt,       { 788, 596, 140, 24 },  { 868, 596, 140, 24 } },
        { "learnMidi",    &PanelLayout::learnMidi,    { 944, 500, 290, 24 },  { 1024, 500, 210, 24 } },
        { "pin",          &PanelLayout::pin,          { 944, 532, 290, 24 },  { 1024, 532, 210, 24 } },
        { "unpin",        &PanelLayout::unpin,        { 944, 564, 290, 24 },  { 1024, 564, 210, 24 } },
        { "exportMidi",   &PanelLayout::exportMidi,   { 944, 596, 290, 24 },  { 1024, 596, 210, 24 } },
        { "about",        &PanelLayout::about,        { 0, 0, 1260, 820 },    { 0, 0, 1260, 820 } },
    };

    // Computed once during static setup; the last argument selects the plug-in (false) or
    // standalone (true) variant.
    const auto plugIn = computePanelLayout (1260, 820, false);
    const auto standalone = computePanelLayout (1260, 820, true);
}

TEST (PanelLayout, EveryFixedRectangleMatchesThePlugInAndTheStandaloneProgram)
{
    for (const auto& e : fixedRectangles)
    {
        // Failure messages name the rectangle and the variant.
        EXPECT_EQ (plugIn.*e.member, e.plugIn) << e.name << " in the plug-in";
        EXPECT_EQ (standalone.*e.member, e.standalone) << e.name << " in the standalone program";
    }
}

TEST (PanelLayout, TrackRowsStackWithoutGapsAndHoldTheirStrip)
{
    for (const auto* layout : { &plugIn, &standalone })
    {
        for (int t = 0; t < PanelLayout::tracks; ++t)
        {
            const auto i = (size_t) t;
            // Rows are 46 pixels high from y = 162, so each begins where the last ends: track 5
            // spans 392 to 438, inside the track area, which ends at 446.
            const auto y = 162 + 46 * t;
            SCOPED_TRACE (t);
            EXPECT_EQ (layout->trackRows[i], Rect (24, y, 1212, 46));
            EXPECT_EQ (layout->patterns[i], Rect (140, y, 508, 46));
            EXPECT_EQ (layout->lock[i], Rect (88, y + 12, 44, 22));
            EXPECT_EQ (layout->echo[i], Rect (656, y + 1, 52, 46));
            EXPECT_EQ (layout->level[i], Rect (710, y + 1, 52, 46));
            EXPECT_EQ (layout->sound[i], Rect (770, y + 10, 148, 26));
            EXPECT_EQ (layout->trackDice[i], Rect (923, y + 12, 22, 22));
            EXPECT_EQ (layout->effect[i], Rect (950, y + 10, 62, 26));
            EXPECT_EQ (layout->show[i], Rect (1016, y + 10, 48, 26));
            // Macro buttons are 38 wide on a 42-pixel pitch: macro 0 at x = 1070, macro 1 at 1112,
            // macro 3 at 1196 ending at 1234.
            for (int k = 0; k < PanelLayout::macros; ++k)
                EXPECT_EQ (layout->macro[i][(size_t) k], Rect (1070 + 42 * k, y + 10, 38, 26)) << "macro " << k;
        }
    }
}

TEST (PanelLayout, PageTabsAndLaneColumnsSitInThePageCard)
{
    // Three tabs, 96 wide on a 102-pixel pitch, on the row above the page content; only the
    // plug-in layout is checked here.
    const Rect tabs[] = { { 26, 467, 96, 22 }, { 128, 467, 96, 22 }, { 230, 467, 96, 22 } };
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (plugIn.pageTabs[i], tabs[i]);

    // Lane columns are 145 wide on a 151-pixel pitch from x = 29, so lane 1 starts at 180.
    for (int lane = 0; lane < PanelLayout::lanes; ++lane)
        EXPECT_EQ (plugIn.lanePanels[(size_t) lane], Rect (29 + 151 * lane, 498, 145, 280)) << "lane " << lane;
}

TEST (PanelLayout, ATinyPanelNeverGivesNegativeSizes)
{
    // Zero, very small and smaller-than-designed sizes, all in the standalone variant, which has
    // the two extra controls.
    for (const auto size : { juce::Point<int> { 0, 0 }, { 20, 20 }, { 300, 200 } })
    {
        const auto l = computePanelLayout (size.x, size.y, true);
        for (const auto& e : fixedRectangles)
        {
            // Every table rectangle must keep a width and height of zero or more, however little
            // room there is.
            const auto r = l.*e.member;
            EXPECT_GE (r.getWidth(), 0) << e.name;
            EXPECT_GE (r.getHeight(), 0) << e.name;
        }
    }
}
}
