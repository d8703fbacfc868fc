/*
 * Builds, lays out and drives the instrument's panel: each control is added and bound to a
 * processor parameter or action, computePanelLayout places them, and setPage shows one of three
 * page groups. The constructor runs in a fixed order: it builds every control, adds the overlay,
 * sets the look and feel, wires the clicks, sizes the panel, picks page 0, refreshes the strips
 * and starts a 33 ms timer. resized stores the layout's areas in members that paint and
 * timerCallback read later. paint draws from one copy of the processor's display values, and
 * timerCallback passes readings to the ticker, repaints only the areas that change and updates the
 * buttons from its outcome.
 */
#include "editor/VemlaPanel.h"
#include "editor/Palette.h"
#include "editor/PanelActions.h"
#include "editor/PanelLayout.h"
#include "editor/PanelPainting.h"
#include "editor/PanelValues.h"
#include "editor/TrackColour.h"
#include "editor/TrackStripLook.h"
#include "language/MakerTexts.h"
#include "language/Translation.h"
#include "processor/KitTable.h"
#include "processor/ParameterIds.h"

namespace vemla
{
namespace id = ParameterIds;

// The overlay gets a fixed title and a translated subtitle; it is added hidden, and mouseDown
// shows it.
VemlaPanel::VemlaPanel (VemlaProcessor& processorToShow)
    : processor (processorToShow),
      aboutOverlay ("VEMLA", tr ("Techno-dirigent · bygger låten medan den spelar"))
{
    // The build order is the order of adding, which is also the order of drawing and of keyboard
    // focus; the header is built inside the conductor page.
    buildConductorPage();
    for (int t = 0; t < tracks; ++t)
        buildTrackStrip (t);
    buildPageTabsAndLanes();
    buildNoisePage();

    // Last, so it covers everything when shown.
    addChildComponent (aboutOverlay);

    // Once every child is in place: setting the look tells each child, and the parts a child
    // builds from the look it sees (the value box of a lane's bar slider, made while the lane
    // panel was not yet ours) are built again from this one.
    setLookAndFeel (&lookAndFeel);

    // Runs after the lane panels exist, because it loops over lanePanels.size() to give each lane
    // its dice action.
    connectSmallActions();
    connectMenus();

    // Setting the size calls resized, so every area and bound is filled before setPage and the
    // first paint use them.
    setSize (panelWidth, panelHeight);
    // Page 0 makes the conductor controls visible and hides the lane and noise controls, which
    // were added hidden.
    setPage (0);
    refreshTrackStrips();
    // A tick about every 33 ms, roughly thirty a second, drives the meters, the button states and
    // the live repaints.
    startTimer (33);
}

VemlaPanel::~VemlaPanel()
{
    // The timer stops first, so no callback can reach members that are being destroyed.
    stopTimer();
    // Clears the look and feel, so neither the panel nor its children still refer to the member
    // look and feel when it is destroyed with the other members.
    setLookAndFeel (nullptr);
}

bool VemlaPanel::runsStandalone() const noexcept
{
    return processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
}

//==============================================================================
static void setUpButton (juce::Button& button, const char* text, const char* tooltip = nullptr)
{
    // The text and the tooltip go through tr. A null tooltip leaves the button's tooltip as it
    // was.
    button.setButtonText (tr (text));
    if (tooltip != nullptr)
        button.setTooltip (tr (tooltip));
}

void VemlaPanel::buildConductorPage()
{
    auto& state = processor.parameterState();

    // Each knob is bound to its parameter id and shown with the given label.
    seedKnob.attach (state, id::seed, "SEED");
    kaosKnob.attach (state, id::kaos, "KAOS");
    energiKnob.attach (state, id::energi, "ENERGI");
    // fromUTF8 is needed because the label has non-ASCII letters.
    svangKnob.attach (state, id::svang, juce::String::fromUTF8 ("SVÄNG"));
    pumpKnob.attach (state, id::pump, "PUMP");
    volymKnob.attach (state, id::volym, "VOLYM");
    tempoKnob.attach (state, id::tempo, "TEMPO");
    kaosKnob.setArcColour (palette::accent);
    energiKnob.setArcColour (palette::cyan);
    pumpKnob.setArcColour (palette::cyan);
    for (auto* knob : { &seedKnob, &kaosKnob, &energiKnob, &svangKnob, &pumpKnob, &volymKnob, &tempoKnob })
        addAndMakeVisible (knob);

    seedDice.setTooltip (tr ("Ny låt: slumpa seed"));
    addAndMakeVisible (seedDice);

    // Each pair links a box to its parameter id. Index i also picks the slot in choiceAttachments,
    // so this table must keep exactly six entries.
    const std::array<std::pair<juce::ComboBox*, const char*>, 6> choices
    {{
        { &stilBox, id::stil }, { &frasBox, id::fras }, { &langdBox, id::langd },
        { &rotBox, id::rot }, { &kanalerBox, id::kanaler }, { &kitBox, id::kit }
    }};
    for (size_t i = 0; i < choices.size(); ++i)
    {
        // The box is filled with the parameter's choices before it is attached, so the items exist
        // when the attachment is made.
        binding::fillWithChoices (*choices[i].first, state, choices[i].second);
        choiceAttachments[i] = binding::attach (state, choices[i].second, *choices[i].first);
    }

    kitBox.setTooltip (tr (makerTexts::kitBoxTooltip));
    kitDice.setTooltip (tr ("Slumpa ett annat kit"));
    addAndMakeVisible (kitDice);

    // The header goes between the kit die and the choice boxes: the order of adding is the
    // order of drawing and of keyboard focus.
    buildHeader();

    stilBox.setTooltip (tr ("Rytmgrammatiken dirigenten följer. AUTO: seeden väljer, och med STILVANDRING glider den vidare mellan bågarna."));
    frasBox.setTooltip (tr ("Takter mellan mutationerna."));
    langdBox.setTooltip (tr ("Takter per låtbåge."));
    rotBox.setTooltip (tr ("Grundton. Eller spela en tangent in i VEMLA."));
    kanalerBox.setTooltip (tr ("MIDI UT: GM-kanaler eller ett spår per kanal (KICK 1 ... STAB 6)."));
    for (auto* box : { &stilBox, &frasBox, &langdBox, &rotBox, &kanalerBox, &kitBox })
        addAndMakeVisible (box);

    // Each tuple holds a button, its label, its parameter id and its tooltip. SPELA has a null
    // tooltip, so none is set for it.
    const std::array<std::tuple<juce::TextButton*, const char*, const char*, const char*>, 6> switches
    {{
        { &energiAutoToggle, "AUTO", id::energiAuto, "På: låtens båge styr energin. Av: ENERGI-ratten styr, live." },
        { &spelaToggle, "SPELA", id::spela, nullptr },
        { &midiUtToggle, "MIDI UT", id::midiUt, "Skickar noterna ut ur VEMLA." },
        { &evighetToggle, "EVIGHET", id::evighet, "Nya bågar föds i stället för att låten loopar. Går i evigheter utan att upprepa sig." },
        { &stilVandringToggle, "STILVANDRING", id::stilVandring, "Med STIL = AUTO glider stilen över i en granne vid nya bågar, ett spår per fras." },
        { &tonVandringToggle, "TONVANDRING", id::tonVandring, "Grundtonen vandrar en kvart eller kvint vid nya bågar." }
    }};
    for (size_t i = 0; i < switches.size(); ++i)
    {
        auto& [button, text, parameterId, tooltip] = switches[i];
        setUpButton (*button, text, tooltip);
        // A click flips the button's toggle state, which is what the attachment binds to the
        // parameter.
        button->setClickingTogglesState (true);
        addAndMakeVisible (button);
        toggleAttachments[i] = binding::attach (state, parameterId, *button);
    }

    setUpButton (learnMidiButton, "LÄR MIDI...", "Välj en eller flera MIDI-loopar. VEMLA räknar fram en egen stil ur dem.");
    setUpButton (pinButton, "GILLA", "Fäst det som spelas nu: från nästa takt kretsar allt kring just detta.");
    setUpButton (unpinButton, "ÅNGRA", "Ta bort det senaste fästet.");
    setUpButton (exportMidiButton, "EXPORT MIDI...", "Spara hela låten som MIDI-fil, ett spår per instrument.");
    pinButton.setColour (juce::TextButton::buttonColourId, palette::accentDark);
    for (auto* button : { &learnMidiButton, &pinButton, &unpinButton, &exportMidiButton })
        addAndMakeVisible (button);

    // The standalone program's own transport; a host brings its own.
    spelaToggle.setVisible (runsStandalone());
    tempoKnob.setVisible (runsStandalone());
}

void VemlaPanel::buildHeader()
{
    setUpButton (newIdeaButton, "NY IDÉ", "En helt ny idé: ny låt, stil, kit och grundton. Den förra sparas, gå tillbaka med pilen.");
    setUpButton (similarButton, "LIKNANDE", "Samma stil och kit, nytt mönster.");
    setUpButton (sparkButton, "GNISTA", "En oväntad förändring live: nytt ljud på ett spår, en ny bana, eko, kit, kaos eller sväng. Låten fortsätter.");
    setUpButton (prevIdeaButton, "◀", "Förra idén");
    setUpButton (nextIdeaButton, "▶", "Nästa idé");
    newIdeaButton.setColour (juce::TextButton::buttonColourId, palette::accentDark);
    sparkButton.setColour (juce::TextButton::buttonColourId, palette::teal.darker (0.3f));

    for (auto* button : { &newIdeaButton, &similarButton, &sparkButton, &prevIdeaButton, &nextIdeaButton })
        addAndMakeVisible (button);
}

void VemlaPanel::buildTrackStrip (int t)
{
    auto& state = processor.parameterState();
    // The index is converted once here to the size_t that the std::array members need.
    const auto track = (size_t) t;

    auto& lock = lockButtons[track];
    setUpButton (lock, "LÅS", "Frys spåret: inga mutationer, ingen klangvandring");
    lock.setClickingTogglesState (true);
    addAndMakeVisible (lock);
    // id::track builds the per-track parameter id from the base id and the track index.
    lockAttachments[track] = binding::attach (state, id::track (id::trackLock, t), lock);

    levelKnobs[track].attach (state, id::track (id::trackLevel, t), "NIV");
    levelKnobs[track].setArcColour (trackColour (t));
    addAndMakeVisible (levelKnobs[track]);

    echoKnobs[track].attach (state, id::track (id::trackEcho, t), "EKO");
    echoKnobs[track].setArcColour (palette::cyan);
    addAndMakeVisible (echoKnobs[track]);

    soundButtons[track].setTooltip (tr ("Välj ljud: från kitet, ett eget ur biblioteket, VEMLAs synt eller valfri VST3/AU"));
    addAndMakeVisible (soundButtons[track]);

    // The die takes the track's own colour, the same colour as the level knob's arc.
    trackDice[track].colour = trackColour (t);
    // The tooltip joins two translated parts: a fixed phrase and the track's name.
    trackDice[track].setTooltip (tr ("Nytt ljud av samma sort på ") + tr (trackName (t)));
    addAndMakeVisible (trackDice[track]);

    setUpButton (showButtons[track], "VISA", "Öppna pluggens fönster");
    addAndMakeVisible (showButtons[track]);

    effectButtons[track].setTooltip (tr (makerTexts::effectButtonTooltip));
    addAndMakeVisible (effectButtons[track]);

    for (int k = 0; k < macrosPerTrack; ++k)
    {
        // The labels are one-based, from M1 up to M4 for macrosPerTrack = 4.
        macroButtons[track][(size_t) k].setButtonText ("M" + juce::String (k + 1));
        addAndMakeVisible (macroButtons[track][(size_t) k]);
    }
}

void VemlaPanel::buildPageTabsAndLanes()
{
    // There is one text per page, in page order: 0 DIRIGENT, 1 BANOR, 2 STÖK.
    const char* tabTexts[pageCount] = { "DIRIGENT", "BANOR", "STÖK" };
    for (int i = 0; i < pageCount; ++i)
    {
        auto& tab = pageTabs[(size_t) i];
        setUpButton (tab, tabTexts[i]);
        // Each tab captures its own index, so a click shows that page.
        tab.onClick = [this, i] { setPage (i); };
        addAndMakeVisible (tab);
    }

    for (int lane = 0; lane < laneCount; ++lane)
        addChildComponent (lanePanels.add (new BanaPanel (processor, lane)));

    setUpButton (newLanesButton, "SLUMPA BANOR", "Nya banor efter receptet: 3–5 igång, olika mål, spår och takter.");
    // Hidden until page 1, like the lanes it rerolls.
    addChildComponent (newLanesButton);
}

void VemlaPanel::buildNoisePage()
{
    // Every control on this page is added hidden, because only setPage (2) shows it.
    auto& state = processor.parameterState();

    krossKnob.attach (state, id::kross, "KROSS");
    skevKnob.attach (state, id::skev, "SKEV");
    // fromUTF8 for the same reason as the SVÄNG label: the label has non-ASCII letters.
    ekoFbKnob.attach (state, id::ekoFb, juce::String::fromUTF8 ("ÅTERKOPPLING"));
    ekoTonKnob.attach (state, id::ekoTon, "TON");
    ekoNivKnob.attach (state, id::ekoNiv, juce::String::fromUTF8 ("NIVÅ"));
    krossKnob.setArcColour (palette::accent);
    skevKnob.setArcColour (palette::cyan);
    for (auto* knob : { &krossKnob, &skevKnob, &ekoFbKnob, &ekoTonKnob, &ekoNivKnob })
        addChildComponent (knob);

    binding::fillWithChoices (ekoTidBox, state, id::ekoTid);
    ekoTidAttachment = binding::attach (state, id::ekoTid, ekoTidBox);
    addChildComponent (ekoTidBox);
}

//==============================================================================
void VemlaPanel::resized()
{
    // The layout depends only on the size and on the standalone flag; its areas are kept for
    // paint, the timer and mouseDown.
    const auto l = computePanelLayout (getWidth(), getHeight(), runsStandalone());

    headerArea = l.header;
    logoArea = l.logo;
    arrangementArea = l.arrangement;
    trackArea = l.trackArea;
    pageArea = l.page;
    pageContentArea = l.pageContent;
    statusArea = l.status;
    trackRowAreas = l.trackRows;
    patternAreas = l.patterns;

    newIdeaButton.setBounds (l.newIdea);
    similarButton.setBounds (l.similar);
    sparkButton.setBounds (l.spark);
    prevIdeaButton.setBounds (l.prevIdea);
    nextIdeaButton.setBounds (l.nextIdea);

    for (size_t t = 0; t < (size_t) tracks; ++t)
    {
        lockButtons[t].setBounds (l.lock[t]);
        echoKnobs[t].setBounds (l.echo[t]);
        levelKnobs[t].setBounds (l.level[t]);
        soundButtons[t].setBounds (l.sound[t]);
        trackDice[t].setBounds (l.trackDice[t]);
        effectButtons[t].setBounds (l.effect[t]);
        showButtons[t].setBounds (l.show[t]);
        // Uses the same track-by-macro index as macroButtons, so the layout must give
        // macrosPerTrack rectangles per track.
        for (size_t k = 0; k < (size_t) macrosPerTrack; ++k)
            macroButtons[t][k].setBounds (l.macro[t][k]);
    }

    for (size_t i = 0; i < (size_t) pageCount; ++i)
        pageTabs[i].setBounds (l.pageTabs[i]);
    newLanesButton.setBounds (l.newLanes);
    // Indexes the layout's lane rectangles by position in lanePanels, so the layout needs at least
    // laneCount of them.
    for (int i = 0; i < lanePanels.size(); ++i)
        lanePanels[i]->setBounds (l.lanePanels[(size_t) i]);

    krossKnob.setBounds (l.kross);
    skevKnob.setBounds (l.skev);
    ekoTidBox.setBounds (l.ekoTid);
    ekoFbKnob.setBounds (l.ekoFb);
    ekoTonKnob.setBounds (l.ekoTon);
    ekoNivKnob.setBounds (l.ekoNiv);

    seedKnob.setBounds (l.seed);
    kaosKnob.setBounds (l.kaos);
    energiKnob.setBounds (l.energi);
    svangKnob.setBounds (l.svang);
    pumpKnob.setBounds (l.pump);
    volymKnob.setBounds (l.volym);
    seedDice.setBounds (l.seedDice);
    energiAutoToggle.setBounds (l.energiAuto);
    // Outside standalone the tempo knob and the play switch stay hidden, so they are given no
    // bounds.
    if (runsStandalone())
    {
        tempoKnob.setBounds (l.tempo);
        spelaToggle.setBounds (l.spela);
    }

    stilBox.setBounds (l.stil);
    kitBox.setBounds (l.kit);
    kitDice.setBounds (l.kitDice);
    frasBox.setBounds (l.fras);
    langdBox.setBounds (l.langd);
    rotBox.setBounds (l.rot);
    kanalerBox.setBounds (l.kanaler);

    evighetToggle.setBounds (l.evighet);
    stilVandringToggle.setBounds (l.stilVandring);
    tonVandringToggle.setBounds (l.tonVandring);
    midiUtToggle.setBounds (l.midiUt);

    learnMidiButton.setBounds (l.learnMidi);
    pinButton.setBounds (l.pin);
    unpinButton.setBounds (l.unpin);
    exportMidiButton.setBounds (l.exportMidi);

    // The overlay takes its place from the layout here; mouseDown stretches it to the whole panel
    // when it opens.
    aboutOverlay.setBounds (l.about);
}

void VemlaPanel::setPage (int page)
{
    // Out-of-range pages are clamped: setPage (5) shows page 2 and setPage (-1) shows page 0.
    currentPage = juce::jlimit (0, pageCount - 1, page);

    for (int i = 0; i < pageCount; ++i)
        pageTabs[(size_t) i].setColour (juce::TextButton::buttonColourId, i == currentPage ? palette::accentDark : palette::surface);

    const auto conductor = currentPage == 0;
    // Tempo and SPELA are left out of this list because they also depend on standalone.
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &seedKnob, &kaosKnob, &energiKnob, &svangKnob, &pumpKnob, &volymKnob, &seedDice,
             &stilBox, &frasBox, &langdBox, &rotBox, &kanalerBox, &kitBox, &kitDice,
             &energiAutoToggle, &midiUtToggle, &evighetToggle, &stilVandringToggle, &tonVandringToggle,
             &learnMidiButton, &pinButton, &unpinButton, &exportMidiButton })
        c->setVisible (conductor);
    tempoKnob.setVisible (conductor && runsStandalone());
    spelaToggle.setVisible (conductor && runsStandalone());

    for (auto* lane : lanePanels)
        lane->setVisible (currentPage == 1);
    newLanesButton.setVisible (currentPage == 1);

    for (juce::Component* c : std::initializer_list<juce::Component*> { &krossKnob, &skevKnob, &ekoFbKnob, &ekoTonKnob, &ekoNivKnob, &ekoTidBox })
        c->setVisible (currentPage == 2);

    // A full repaint, because the page card and the noise labels that paint draws depend on
    // currentPage.
    repaint();
}

void VemlaPanel::mouseDown (const juce::MouseEvent& event)
{
    // Only a click inside the logo area opens the overlay; any other click on the panel is
    // ignored.
    if (! logoArea.contains (event.getPosition()))
        return;

    aboutOverlay.setBounds (getLocalBounds());
    aboutOverlay.setVisible (true);
    // Puts the overlay above every sibling without taking keyboard focus.
    aboutOverlay.toFront (false);
}

void VemlaPanel::connectMenus()
{
    for (int t = 0; t < tracks; ++t)
    {
        auto& soundButton = soundButtons[(size_t) t];
        auto& effectButton = effectButtons[(size_t) t];
        // The lambdas capture references to buttons that are member arrays, so the references live
        // as long as the panel does.
        soundButton.onClick = [this, t, &soundButton] { trackMenus.showSoundMenu (t, soundButton); };
        effectButton.onClick = [this, t, &effectButton] { trackMenus.showEffectMenu (t, effectButton); };

        for (int k = 0; k < macrosPerTrack; ++k)
        {
            auto& macro = macroButtons[(size_t) t][(size_t) k];
            macro.onClick = [this, t, k, &macro] { trackMenus.showMacroMenu (t, k, macro); };
        }
    }

    // The export menu is placed at the export button.
    exportMidiButton.onClick = [this] { midiFileActions.showMidiExportMenu (exportMidiButton); };
    learnMidiButton.onClick = [this] { midiFileActions.chooseMidiLoops(); };
}

void VemlaPanel::refreshTrackStrips()
{
    for (size_t t = 0; t < (size_t) tracks; ++t)
    {
        auto& macros = macroButtons[t];
        // Reads the track's state from the processor and the rack, turns it and the current tick
        // count into a look, and writes that look to the track's buttons. The four macro buttons
        // are listed by hand to match macrosPerTrack.
        applyTrackStripLook (trackStripLook (readTrackStrip (processor, processor.rack(), (int) t), tickCount),
                             { soundButtons[t], showButtons[t], effectButtons[t],
                               { &macros[0], &macros[1], &macros[2], &macros[3] } });
    }
}

void VemlaPanel::setStatus (const juce::String& text)
{
    statusText = text;
    // Only the status area is repainted, not the whole panel.
    repaint (statusArea);
}

void VemlaPanel::paint (juce::Graphics& g)
{
    // One copy per frame, so a frame never mixes two of the audio thread's snapshots more
    // than the copy itself does.
    auto values = PanelValues::fromDisplay (processor.display());
    // The display copy lacks these fields, so they are filled from the processor and from the
    // panel's own state.
    values.kitName = processor.getCurrentKitName();
    values.learnedStyleName = processor.getLearnedStyleName();
    values.currentPage = currentPage;
    values.statusText = statusText;
    values.meterLevels = ticker.meterLevels();

    namespace paint = panelPainting;
    // The background fill covers the whole clip region before each part draws over its own area.
    g.fillAll (palette::background);

    // Each part is drawn clipped to its own area: the software renderer sizes every shape by
    // the clip's bounds, so a timer repaint of a few areas stays cheap.
    const auto inArea = [&g] (juce::Rectangle<int> area, const auto& draw)
    {
        // A part whose area misses the clip region is skipped entirely.
        if (! g.clipRegionIntersects (area))
            return;
        // The saved state brings back the clip region when the lambda returns, so the next part is
        // not clipped to this one's area.
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (area);
        draw();
    };

    inArea (headerArea, [&] { paint::drawHeader (g, headerArea, values); });
    inArea (arrangementArea, [&] { paint::drawArrangement (g, arrangementArea, values); });
    inArea (trackArea, [&] { paint::drawTrackRows (g, trackArea, trackRowAreas, patternAreas, values); });
    inArea (pageArea, [&]
    {
        paint::drawPageCard (g, pageArea, values);
        // The noise-page labels are placed from the knob and the box bounds, and are drawn only on
        // page 2.
        if (currentPage == 2)
            paint::drawNoisePageLabels (g, pageContentArea, krossKnob.getBounds(), ekoTidBox.getBounds());

        const std::pair<const juce::ComboBox*, const char*> comboLabels[] {
            { &stilBox, "STIL" }, { &kitBox, "KIT" }, { &frasBox, "FRAS" }, { &langdBox, "LÄNGD" }, { &rotBox, "ROT" }, { &kanalerBox, "KANALER" }
        };
        for (const auto& [box, text] : comboLabels)
            paint::drawComboLabel (g, *box, text);
        paint::drawStatusLine (g, statusArea, values);
    });
}

void VemlaPanel::timerCallback()
{
    // The ticker takes a fresh set of processor readings and decides what has to change on this
    // tick.
    const auto outcome = ticker.tick (TickReadings::take (processor));
    // This is the count that refreshTrackStrips passes on to the track-strip look.
    tickCount = ticker.tickCount();

    // The status line is only set when the outcome asks for it; otherwise the last status stays.
    if (outcome.showLearnCompleted)
        setStatus (tr ("Kopplad! Dirigenten styr nu den ratten."));
    if (outcome.refreshStrips)
        refreshTrackStrips();

    prevIdeaButton.setEnabled (outcome.previousIdeaEnabled);
    nextIdeaButton.setEnabled (outcome.nextIdeaEnabled);
    unpinButton.setEnabled (outcome.unpinEnabled);

    // On the BANOR page only each lane's ring area is repainted, not the whole lane.
    if (currentPage == 1)
        for (auto* lane : lanePanels)
            lane->repaint (lane->getRingArea());

    // liveAreas gives the parts of the panel that change on every tick; each gets its own repaint.
    for (const auto& area : liveAreas (getLocalBounds(), headerArea, arrangementArea, patternAreas))
        repaint (area);

    for (size_t t = 0; t < (size_t) tracks; ++t)
        if (outcome.trackNameChanged[t])
            repaint (panelPainting::trackNameArea (trackRowAreas[t]));
}

void VemlaPanel::connectSmallActions()
{
    namespace act = panelActions;
    // Used by actions that can change a track's sound or the kit: the status is shown and then
    // every strip is rewritten.
    const auto reportAndRefresh = [this] (const juce::String& status)
    {
        setStatus (status);
        refreshTrackStrips();
    };

    // The seed die only changes the seed parameter, so it sets no status and refreshes no strips.
    seedDice.onClick = [this] { act::diceSeed (processor.parameterState()); };
    kitDice.onClick = [this, reportAndRefresh] { reportAndRefresh (act::diceKit (processor)); };
    newIdeaButton.onClick = [this, reportAndRefresh] { reportAndRefresh (processor.newIdea()); };
    similarButton.onClick = [this, reportAndRefresh] { reportAndRefresh (processor.similarIdea()); };
    sparkButton.onClick = [this, reportAndRefresh] { reportAndRefresh (processor.spark()); };
    // A step of -1 goes to the previous idea and +1 to the next; the timer enables or disables
    // these buttons from the ticker's outcome.
    prevIdeaButton.onClick = [this, reportAndRefresh] { reportAndRefresh (processor.stepIdea (-1)); };
    nextIdeaButton.onClick = [this, reportAndRefresh] { reportAndRefresh (processor.stepIdea (+1)); };
    // Pinning and unpinning only report their status; the strips are left as they are.
    pinButton.onClick = [this] { setStatus (act::pinPlayingBar (processor)); };
    unpinButton.onClick = [this] { setStatus (act::removeLatestPin (processor)); };
    newLanesButton.onClick = [this] { setStatus (processor.newLanes()); };

    for (int lane = 0; lane < lanePanels.size(); ++lane)
        lanePanels[lane]->onDice = [this, lane] { setStatus (act::diceLane (processor, lane)); };

    for (int t = 0; t < tracks; ++t)
    {
        trackDice[(size_t) t].onClick = [this, t]
        {
            const auto result = act::diceTrack (processor, t);
            setStatus (result.status);
            // The strips are rewritten only when the dice actually changed the sound, not on every
            // roll.
            if (result.soundChanged)
                refreshTrackStrips();
        };
        showButtons[(size_t) t].onClick = [this, t] { act::showInstrumentWindow (processor, t); };
    }
}

}
