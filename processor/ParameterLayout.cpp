/*
 * Builds the host parameter layout: 25 global controls, then eight settings for each of eight
 * modulation lanes, then three for each of six tracks. Most parameters go through LayoutBuilder,
 * which wraps the JUCE parameter types and gives every ID version 1. Choice lists come from fixed
 * arrays and from the style, kit, lane and track name tables, so choice indices follow those
 * tables' row order. Lane and echo defaults sit in constant tables indexed by lane and by track.
 */
#include "processor/ParameterLayout.h"

#include "processor/ParameterIds.h"
#include "conductor/LaneModulator.h"
#include "conductor/StyleTable.h"
#include "processor/KitTable.h"

namespace vemla
{

const juce::StringArray phraseLengthChoices { "4", "8", "16", "32" };
const juce::StringArray songLengthChoices { "64", "128", "192", "256", "512" };
const juce::StringArray noteNameChoices { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

namespace
{
// JUCE's const char* String constructor expects ASCII, so literals with letters such as Ä or Å
// pass through here to be read as UTF-8.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

juce::StringArray styleChoices()
{
    // Index 0 is the seed choice and style row r sits at index r + 1, so the learned entry lands
    // at styleRowCount + 1.
    juce::StringArray choices { "AUTO (SEED)" };
    for (int row = 0; row < vemla::styleRowCount; ++row)
        choices.add (utf8 (vemla::styleTable[row].name));
    choices.add (utf8 ("LÄRD (MIDI)"));
    return choices;
}

juce::StringArray kitChoices()
{
    // As with styles, kit row r sits at index r + 1, behind the AUTO entry.
    juce::StringArray choices { utf8 ("AUTO (följer stilen)") };
    for (int row = 0; row < vemla::kitCount; ++row)
        choices.add (utf8 (vemla::kitTable[row].name));
    return choices;
}

struct LaneDefaults
{
    // target, track and rate are choice indices into the lists built in
    // createVemlaParameterLayout; lane 8's track 6 is the ALLA entry.
    int target, track, steps, hits, rotation, rate;
    float depth, decay;
};

// Lanes 1 to 4 play from the start; 5 to 8 are off but fully set up.
constexpr LaneDefaults laneDefaults[8] = {
    { 3, 5, 8, 3, 2, 1, 0.8f, 0.35f },
    { 1, 1, 16, 5, 0, 1, 0.6f, 0.25f },
    { 6, 3, 13, 2, 0, 1, 0.5f, 0.2f },
    { 7, 4, 7, 3, 0, 2, 0.4f, 0.5f },
    { 0, 2, 16, 4, 0, 1, 0.7f, 0.3f },
    { 0, 5, 12, 5, 0, 4, 0.7f, 0.3f },
    { 0, 3, 9, 4, 1, 1, 0.7f, 0.3f },
    { 0, 6, 16, 3, 0, 7, 0.7f, 0.3f },
};

// Echo sends at start: a little on STAB, CLICK and PERC.
constexpr float trackEchoDefaults[6] = { 0.0f, 0.0f, 0.08f, 0.08f, 0.0f, 0.15f };

using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

struct LayoutBuilder
{
    Layout& layout;
    // Every addFloat shares this, so all floats, lane depth included, read as rounded percentages:
    // 0.35 shows "35%" and -0.5 shows "-50%".
    juce::AudioParameterFloatAttributes percent = juce::AudioParameterFloatAttributes()
                                                      .withStringFromValueFunction (percentText);

    void addInt (const juce::String& id, const juce::String& name, int low, int high, int defaultValue)
    {
        layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { id, 1 }, name, low, high, defaultValue));
    }

    void addFloat (const juce::String& id, const juce::String& name, float low, float high, float defaultValue)
    {
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name,
                                                                 juce::NormalisableRange<float> (low, high),
                                                                 defaultValue, percent));
    }

    void addChoice (const juce::String& id, const juce::String& name, const juce::StringArray& choices, int defaultIndex)
    {
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name, choices, defaultIndex));
    }

    void addSwitch (const juce::String& id, const juce::String& name, bool defaultValue)
    {
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, defaultValue));
    }
};
} // namespace

juce::String percentText (float value, int)
{
    // The length argument is ignored; a track level of 1.5 shows "150%".
    return juce::String (juce::roundToInt (value * 100.0f)) + "%";
}

juce::String bpmText (float value, int)
{
    // The default tempo of 126 shows "126.0 BPM".
    return juce::String (value, 1) + " BPM";
}

juce::AudioProcessorValueTreeState::ParameterLayout createVemlaParameterLayout()
{
    namespace id = ParameterIds;

    // Hosts see the parameters in the order they are added here. The 25 globals, 8 per lane and 3
    // per track match the counts declared in ParameterLayout.h.
    Layout layout;
    LayoutBuilder add { layout };

    add.addInt (id::seed, "SEED", 1, 9999, 126);
    add.addChoice (id::stil, "STIL", styleChoices(), 0);
    add.addFloat (id::kaos, "KAOS", 0.0f, 1.0f, 0.35f);
    // Default index 1 picks "8" here and "128" for LÄNGD below.
    add.addChoice (id::fras, "FRAS", phraseLengthChoices, 1);
    add.addChoice (id::langd, utf8 ("LÄNGD"), songLengthChoices, 1);
    add.addSwitch (id::energiAuto, "ENERGI AUTO", true);
    add.addFloat (id::energi, "ENERGI", 0.0f, 1.0f, 0.6f);
    add.addFloat (id::svang, utf8 ("SVÄNG"), 0.0f, 1.0f, 0.15f);
    add.addFloat (id::pump, "PUMP", 0.0f, 1.0f, 0.55f);
    // Index 7 of noteNameChoices is "G".
    add.addChoice (id::rot, "ROT", noteNameChoices, 7);
    add.addFloat (id::volym, "VOLYM", 0.0f, 1.0f, 0.75f);
    // Built directly rather than through addFloat, so it gets a 0.1 step and the BPM text in place
    // of the shared percent attributes.
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id::tempo, 1 }, "TEMPO",
                                                             juce::NormalisableRange<float> (80.0f, 160.0f, 0.1f),
                                                             126.0f,
                                                             juce::AudioParameterFloatAttributes()
                                                                 .withStringFromValueFunction (bpmText)));
    add.addSwitch (id::spela, "SPELA", false);
    add.addSwitch (id::midiUt, "MIDI UT", true);
    add.addChoice (id::kanaler, "MIDI-KANALER", { "GM (trummor 10)", utf8 ("ETT PER SPÅR") }, 1);
    add.addSwitch (id::evighet, "EVIGHET", true);
    add.addSwitch (id::stilVandring, "STILVANDRING", true);
    add.addSwitch (id::tonVandring, "TONVANDRING", true);
    add.addChoice (id::kit, "KIT", kitChoices(), 0);
    add.addFloat (id::kross, "KROSS", 0.0f, 1.0f, 0.0f);
    add.addFloat (id::skev, "SKEV", 0.0f, 1.0f, 0.0f);
    add.addChoice (id::ekoTid, "EKO TID", { "1/16", "1/8", "1/8T", "1/8.", "1/4", "1/4.", "5/16" }, 3);
    add.addFloat (id::ekoFb, utf8 ("EKO ÅTERKOPPLING"), 0.0f, 1.0f, 0.55f);
    add.addFloat (id::ekoTon, "EKO TON", 0.0f, 1.0f, 0.45f);
    add.addFloat (id::ekoNiv, utf8 ("EKO NIVÅ"), 0.0f, 1.0f, 0.7f);

    juce::StringArray targetChoices, trackChoices, rateChoices;
    for (int target = 0; target < vemla::laneTargetCount; ++target)
        targetChoices.add (utf8 (vemla::laneTargetName (target)));
    for (int track = 0; track < 6; ++track)
        trackChoices.add (utf8 (vemla::trackName (track)));
    // Appended after the six track names, ALLA takes index 6.
    trackChoices.add ("ALLA");
    for (int rate = 0; rate < vemla::laneRateCount; ++rate)
        rateChoices.add (utf8 (vemla::laneRateName (rate)));

    for (int lane = 1; lane <= 8; ++lane)
    {
        const auto& d = laneDefaults[lane - 1];
        // Lane 3 with the suffix " MÅL" gives "BANA 3 MÅL"; suffixes go through utf8 because
        // several hold Å.
        const auto name = [lane] (const char* suffix) { return "BANA " + juce::String (lane) + utf8 (suffix); };

        add.addChoice (id::lane (lane, "mal"), name (" MÅL"), targetChoices, d.target);
        add.addChoice (id::lane (lane, "spar"), name (" SPÅR"), trackChoices, d.track);
        add.addInt (id::lane (lane, "steg"), name (" STEG"), 1, 32, d.steps);
        add.addInt (id::lane (lane, "slag"), name (" SLAG"), 0, 32, d.hits);
        // ROTERA stops at 31, while STEG and SLAG reach 32.
        add.addInt (id::lane (lane, "rot"), name (" ROTERA"), 0, 31, d.rotation);
        add.addChoice (id::lane (lane, "takt"), name (" TAKT"), rateChoices, d.rate);
        // DJUP is the one float that reaches below zero, shown as -100% to 100%.
        add.addFloat (id::lane (lane, "djup"), name (" DJUP"), -1.0f, 1.0f, d.depth);
        add.addFloat (id::lane (lane, "decay"), name (" DECAY"), 0.0f, 1.0f, d.decay);
    }

    for (int track = 0; track < 6; ++track)
    {
        const auto name = [track] (const char* suffix) { return utf8 (vemla::trackName (track)) + utf8 (suffix); };

        add.addFloat (id::track (id::trackEcho, track), name (" EKO"), 0.0f, 1.0f, trackEchoDefaults[track]);
        // The level may rise to 1.5, above its default of 1.0.
        add.addFloat (id::track (id::trackLevel, track), name (" NIV"), 0.0f, 1.5f, 1.0f);
        add.addSwitch (id::track (id::trackLock, track), name (" LÅS"), false);
    }

    return layout;
}

} // namespace vemla
