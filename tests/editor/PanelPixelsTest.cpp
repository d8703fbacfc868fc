/*
 * Pixel checks on the full editor panel. PanelFixture supplies the panel, the access classes reach
 * its child components, and PixelProbe snapshots a component and checks colours at given points.
 * Each test first sets parameters with setPlain or changes the page and only then takes a probe,
 * because a probe reflects the state at the moment it is taken. ArcGeometry recomputes from a
 * knob's bounds in panel coordinates where its arcs are drawn; the dice button is tested on its
 * own.
 */
#include "EditorTestSupport.h"
#include "PanelTestAccess.h"
#include "PixelProbe.h"
#include "editor/AboutOverlay.h"
#include "editor/DiceButton.h"
#include "editor/Palette.h"

namespace vemla
{
namespace
{
    using test::PanelFixture;
    using test::PixelProbe;

    constexpr float pi = juce::MathConstants<float>::pi;

    /** Where a knob at these panel bounds draws its arcs: the dial fills the knob above its
        26 px of text, inset by 2 and square. */
    struct ArcGeometry
    {
        // For a knob 80 x 110 the dial area is 76 x 80, so d is 76. The centre is at (x + 40, y +
        // 42), and the radius is (76 - max(6.84, 2.5)) / 2, about 34.6.
        explicit ArcGeometry (juce::Rectangle<int> knob)
        {
            const auto dw = (float) (knob.getWidth() - 4), dh = (float) (knob.getHeight() - 26 - 4);
            const auto d = juce::jmin (dw, dh);
            centre = { (float) knob.getX() + 2.0f + dw / 2.0f, (float) knob.getY() + 2.0f + dh / 2.0f };
            radius = (d - juce::jmax (0.09f * d, 2.5f)) / 2.0f;
        }

        // Angles are measured from twelve o'clock: the tests use 0 for twelve and 1.5 pi for nine.
        juce::Point<int> at (float angle) const   { return test::pointOnArc (centre, radius, angle); }

        juce::Point<float> centre;
        float radius;
    };

    juce::Rectangle<int> inPanel (juce::Component& child, juce::Component& panel)
    {
        // The bounds are mapped through the component tree, so knobs nested inside a lane panel
        // are still found in panel coordinates.
        return panel.getLocalArea (&child, child.getLocalBounds());
    }

    void expectAt (const PixelProbe& probe, juce::Point<int> p, juce::Colour colour, const char* what)
    {
        probe.expect (p.x, p.y, colour, what);
    }
}

TEST_F (PanelFixture, PanelBackgroundIsTheDarkTheme)
{
    const auto probe = PixelProbe::of (*panel);
    // Both points lie outside every card, so only the panel fill can show there.
    probe.expect (5, 5, palette::background, "panel corner");
    probe.expect (1255, 815, palette::background, "panel corner");
}

TEST_F (PanelFixture, KnobsDrawTheirTrackAndValueArcsAtTheirDefaults)
{
    VemlaPanelTestAccess access (*panel);
    const ArcGeometry seed (inPanel (access.seedKnob(), *panel)), kaos (inPanel (access.kaosKnob(), *panel));
    const auto probe = PixelProbe::of (*panel);

    // SEED 126 of 1..9999 hardly leaves the start; KAOS 0.35 reaches past nine o'clock.
    expectAt (probe, seed.at (0.0f), palette::well, "SEED track at twelve");
    expectAt (probe, seed.at (1.5f * pi), palette::well, "SEED track at nine");
    expectAt (probe, kaos.at (1.5f * pi), palette::accent, "KAOS value at nine");
    expectAt (probe, kaos.at (0.0f), palette::well, "KAOS track at twelve");
    expectAt (probe, kaos.at (0.7f * pi), palette::well, "KAOS track near its end");
}

TEST_F (PanelFixture, TheDepthKnobFillsFromTwelveOClockByItsSign)
{
    VemlaPanelTestAccess access (*panel);
    panel->setPage (1);

    struct Case { float depth; bool left, right; };
    // Depth fills from twelve o'clock: a negative value fills toward ten-thirty, a positive one
    // toward half past one, and zero fills neither side.
    for (const auto c : { Case { -0.5f, true, false }, Case { 0.0f, false, false }, Case { 0.5f, false, true } })
    {
        SCOPED_TRACE (c.depth);
        setPlain ("b1djup", c.depth);

        // The lane access and the probe are made again after each setPlain, so every case sees the
        // new depth.
        BanaPanelTestAccess lane (access.lanePanel (0));
        const ArcGeometry arc (inPanel (lane.djupKnob(), *panel));
        const auto probe = PixelProbe::of (*panel);
        expectAt (probe, arc.at (-0.25f * pi), c.left ? palette::accent : palette::well, "ten-thirty");
        expectAt (probe, arc.at (0.25f * pi), c.right ? palette::accent : palette::well, "half past one");
    }
}

TEST_F (PanelFixture, ADisabledKnobDrawsItsValueArcDim)
{
    VemlaPanelTestAccess access (*panel);
    const ArcGeometry kaos (inPanel (access.kaosKnob(), *panel));

    access.kaosKnob().setEnabled (false);
    const auto probe = PixelProbe::of (*panel);
    expectAt (probe, kaos.at (1.5f * pi), palette::dim, "KAOS value arc, disabled");
    expectAt (probe, kaos.at (0.0f), palette::well, "KAOS track, disabled");
}

TEST_F (PanelFixture, ComboBoxesShowTheirOrangeArrow)
{
    VemlaPanelTestAccess access (*panel);
    const auto box = access.stilBox().getBounds();
    const auto probe = PixelProbe::of (*panel);

    // The arrow is sampled 14 px in from the right edge, one row above the middle; 5 px in from
    // the edge there is only the box fill.
    probe.expect (box.getRight() - 14, box.getY() + box.getHeight() / 2 - 1, palette::accent, "arrow");
    probe.expect (box.getRight() - 5, box.getY() + box.getHeight() / 2, palette::surface, "right of the arrow");
    probe.expect (box.getX(), box.getY() + box.getHeight() / 2, palette::line, "outline");
}

TEST_F (PanelFixture, AToggledButtonIsFilledAndOutlinedInOrange)
{
    VemlaPanelTestAccess access (*panel);
    const auto button = access.evighetToggle().getBounds();
    const auto midY = button.getY() + button.getHeight() / 2;

    setPlain ("evighet", 1.0f);
    auto probe = PixelProbe::of (*panel);
    // The same pixels are checked with the toggle on and off: 3 px in is the fill and the left
    // edge is the outline.
    probe.expect (button.getX() + 3, midY, palette::accent, "fill, on");
    probe.expect (button.getX(), midY, palette::accent, "outline, on");

    setPlain ("evighet", 0.0f);
    probe = PixelProbe::of (*panel);
    probe.expect (button.getX() + 3, midY, palette::surface, "fill, off");
    probe.expect (button.getX(), midY, palette::line, "outline, off");
}

TEST_F (PanelFixture, TheSelectedPageTabIsDarkOrange)
{
    VemlaPanelTestAccess access (*panel);
    panel->setPage (1);
    const auto probe = PixelProbe::of (*panel);

    for (int tab = 0; tab < 3; ++tab)
    {
        const auto r = access.pageTab (tab).getBounds();
        // After setPage (1) only tab 1 is dark orange; the other tabs keep the surface fill.
        probe.expect (r.getX() + 3, r.getCentreY(), tab == 1 ? palette::accentDark : palette::surface, "tab fill");
    }
}

TEST_F (PanelFixture, TheLaneRingMarksItsEuclideanHits)
{
    VemlaPanelTestAccess access (*panel);
    panel->setPage (1);
    setPlain ("b1mal", 1.0f);
    setPlain ("b1steg", 8.0f);
    setPlain ("b1slag", 3.0f);

    const auto lane = access.lanePanel (0).getBounds();
    const auto ring = access.lanePanel (0).getRingArea();
    // The ring is a 62 px square centred in the ring area, so its centre is 31 px into that
    // square; the dots lie on a radius of 26.
    const juce::Point<float> centre ((float) lane.getX() + (float) ring.getX() + (float) (ring.getWidth() - 62) / 2.0f + 31.0f,
                                     (float) lane.getY() + (float) ring.getY() + (float) (ring.getHeight() - 62) / 2.0f + 31.0f);

    struct Case { int rotation; std::array<bool, 8> hits; };
    // Three hits over eight steps land on steps 0, 3 and 6. A rotation of 2 shifts them to 2, 5
    // and 0, so the second case lists steps 0, 2 and 5.
    for (const auto& c : { Case { 0, { true, false, false, true, false, false, true, false } },
                           Case { 2, { true, false, true, false, false, true, false, false } } })
    {
        SCOPED_TRACE (c.rotation);
        setPlain ("b1rot", (float) c.rotation);
        const auto probe = PixelProbe::of (*panel);

        for (int i = 0; i < 8; ++i)
        {
            // Starting at -pi / 2 puts step 0 at the top. With y pointing down, the steps then run
            // clockwise. The probe allows a colour tolerance of 24.
            const auto angle = (float) i * 2.0f * pi / 8.0f - pi / 2.0f;
            const auto x = (int) std::floor (centre.x + 26.0f * std::cos (angle));
            const auto y = (int) std::floor (centre.y + 26.0f * std::sin (angle));
            probe.expect (x, y, c.hits[(size_t) i] ? palette::accent : palette::line,
                          c.hits[(size_t) i] ? "hit dot" : "rest dot", 24);
        }
    }
}

TEST_F (PanelFixture, LaneBarSlidersAreOutlinedInTheLineColour)
{
    VemlaPanelTestAccess access (*panel);
    panel->setPage (1);
    setPlain ("b1steg", 16.0f);   // the bar fills half of STEG 1..32; SLAG 0 leaves its bar empty
    setPlain ("b1slag", 0.0f);
    BanaPanelTestAccess lane (access.lanePanel (0));
    const auto probe = PixelProbe::of (*panel);

    for (auto* slider : { &lane.stegSlider(), &lane.slagSlider(), &lane.rotSlider() })
    {
        const auto r = inPanel (*slider, *panel);
        SCOPED_TRACE (r.toString());
        // A tolerance of 0 requires the exact line colour. The top and bottom edges are sampled
        // 3/4 of the way across, beyond the STEG fill that ends half way.
        probe.expect (r.getX(), r.getCentreY(), palette::line, "left edge", 0);
        probe.expect (r.getRight() - 1, r.getCentreY(), palette::line, "right edge", 0);
        probe.expect (r.getX() + r.getWidth() * 3 / 4, r.getY(), palette::line, "top edge", 0);
        probe.expect (r.getX() + r.getWidth() * 3 / 4, r.getBottom() - 1, palette::line, "bottom edge", 0);
    }
}

TEST (DiceButtonPixels, EachFaceShowsItsPips)
{
    DiceButton die;
    die.setSize (40, 40);

    // The seven spots are the centre, four corners and two middle sides, as fractions of the face.
    // Row f - 1 of the table lists which spots face f shows.
    const juce::Point<float> spots[] = { { 0.5f, 0.5f }, { 0.28f, 0.28f }, { 0.72f, 0.72f }, { 0.72f, 0.28f },
                                         { 0.28f, 0.72f }, { 0.28f, 0.5f }, { 0.72f, 0.5f } };
    const bool shown[6][7] =
    {
        { true,  false, false, false, false, false, false },
        { false, true,  true,  false, false, false, false },
        { true,  true,  true,  false, false, false, false },
        { false, true,  true,  true,  true,  false, false },
        { true,  true,  true,  true,  true,  false, false },
        { false, true,  true,  true,  true,  true,  true  },
    };

    for (int face = 1; face <= 6; ++face)
    {
        SCOPED_TRACE (face);
        die.face = face;
        const auto probe = PixelProbe::of (die);

        // Side 38 from (1, 1): a pip is solid, the face around it a faint tint.
        for (size_t spot = 0; spot < 7; ++spot)
        {
            // The face is 38 px square from (1, 1), so 0.28 maps to pixel 11 and 0.72 to pixel 28.
            const auto x = (int) std::floor (1.0f + spots[spot].x * 38.0f);
            const auto y = (int) std::floor (1.0f + spots[spot].y * 38.0f);
            const auto alpha = probe.at (x, y).getAlpha();
            if (shown[face - 1][spot])
                EXPECT_GT (alpha, 200) << "pip " << spot << "; image in " << probe.keepImage();
            else
                EXPECT_LT (alpha, 100) << "no pip " << spot << "; image in " << probe.keepImage();
        }
    }
}

TEST_F (PanelFixture, TheAboutCardSitsCentredWithWarningStripes)
{
    VemlaPanelTestAccess access (*panel);
    // A card at (290, 150) in a 1260 x 820 panel is centred only if it is 680 x 520.
    EXPECT_EQ (AboutOverlay::cardBounds (1260, 820).getPosition(), juce::Point<int> (290, 150));

    // A click at (40, 40) on the panel must make the overlay visible before any pixel is checked.
    panel->mouseDown (test::clickAt (*panel, { 40, 40 }));
    ASSERT_TRUE (access.aboutOverlay().isVisible());
    const auto probe = PixelProbe::of (*panel);

    probe.expect (300, 450, palette::card, "card fill");
    probe.expect (290, 450, palette::accent, "card outline");
    // At y 155, near the card's top, x 320 lies on a stripe and x 330 between two stripes; outside
    // the card, x 100 shows the panel background.
    probe.expect (320, 155, palette::accent, "a stripe");
    probe.expect (330, 155, palette::card, "between stripes");
    probe.expect (100, 100, palette::background, "dimmed panel");
}
}
