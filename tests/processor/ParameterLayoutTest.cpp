/*
 * Checks the processor's parameter layout as a host sees it: 107 parameters in a fixed order, with
 * their IDs, display names, value texts, plain defaults and fixed choice lists. Each test builds a
 * fresh VemlaProcessor. Some tests read parameters by position through getParameters and others by
 * ID through parameterState, so both views have to agree. The free helpers percentText,
 * phraseLengthChoices and noteNameChoices are checked directly as well as through the parameters
 * that use them.
 */
#include "processor/ParameterLayout.h"
#include "processor/VemlaProcessor.h"

#include <gtest/gtest.h>

using namespace vemla;

namespace
{
// Names with non-ASCII letters are written as UTF-8 literals and converted explicitly, so the
// comparison does not depend on how a plain const char* would be turned into a juce::String.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// Precondition: the index must hold a RangedAudioParameter, because the result of the dynamic_cast
// is dereferenced without a check.
juce::RangedAudioParameter& parameterAt (VemlaProcessor& processor, int index)
{
    return *dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
}
} // namespace

TEST (ParameterLayout, HasTheParametersInHostOrder)
{
    VemlaProcessor processor;
    // The table below checks positions, so adding or removing a parameter anywhere before the last
    // position shifts the indices checked here.
    ASSERT_EQ (processor.getParameters().size(), 107);

    // The rows sample the layout instead of listing it. The lanes take 8 slots each from 25: b1mal
    // is at 25, b1rot at 25+4, and b8decay at 25+7*8+7 = 88. Groups of three follow from 89, so
    // las5 lands at 89+5*3+2 = 106, the last index.
    const struct { int index; const char* id; const char* name; } table[] = {
        { 0, "seed", "SEED" },          { 1, "stil", "STIL" },        { 4, "langd", "LÄNGD" },
        { 11, "tempo", "TEMPO" },       { 14, "kanaler", "MIDI-KANALER" },
        { 18, "kit", "KIT" },           { 22, "ekoFb", "EKO ÅTERKOPPLING" },
        { 24, "ekoNiv", "EKO NIVÅ" },   { 25, "b1mal", "BANA 1 MÅL" }, { 26, "b1spar", "BANA 1 SPÅR" },
        { 29, "b1rot", "BANA 1 ROTERA" }, { 88, "b8decay", "BANA 8 DECAY" },
        { 89, "eko0", "KICK EKO" },     { 90, "lvl0", "KICK NIV" },   { 91, "las0", "KICK LÅS" },
        { 106, "las5", "STAB LÅS" },
    };
    for (const auto& row : table)
    {
        auto& p = parameterAt (processor, row.index);
        EXPECT_EQ (p.getParameterID(), row.id) << row.index;
        // The limit of 100 characters is well above every name, so the full name is compared.
        EXPECT_EQ (p.getName (100), utf8 (row.name)) << row.index;
        EXPECT_TRUE (p.isAutomatable());
        // No parameter carries a unit label; units appear in the value text instead, as in "126.0
        // BPM" in the next test.
        EXPECT_TRUE (p.getLabel().isEmpty());
    }
}

TEST (ParameterLayout, ValueTextsReadAsTheInstrumentWritesThem)
{
    VemlaProcessor processor;
    auto& params = processor.parameterState();
    // Goes through the normalised 0..1 value, the same route a host takes when it asks for a
    // display string.
    auto textOf = [&] (const char* id, float plain)
    {
        auto* p = params.getParameter (id);
        return p->getText (p->convertTo0to1 (plain), 100);
    };

    EXPECT_EQ (textOf ("seed", 126.0f), "126");
    EXPECT_EQ (textOf ("kaos", 0.35f), "35%");
    EXPECT_EQ (textOf ("lvl0", 1.5f), "150%");
    EXPECT_EQ (textOf ("b1djup", -1.0f), "-100%");
    EXPECT_EQ (textOf ("tempo", 126.0f), "126.0 BPM");
    EXPECT_EQ (textOf ("rot", 7.0f), "G");
    EXPECT_EQ (textOf ("ekoTid", 3.0f), "1/8.");
    EXPECT_EQ (textOf ("b8spar", 6.0f), "ALLA");
    // Halves round to the even neighbour, so 12.5 gives 12 while 13.5 gives 14.
    EXPECT_EQ (percentText (0.125f), "12%") << "halves go to the even neighbour";
    EXPECT_EQ (percentText (0.135f), "14%");

    auto* tempo = params.getParameter ("tempo");
    // The tempo range is quantised, so 126.04 snaps back to the 126.0 step after the round trip
    // through 0..1.
    EXPECT_NEAR (tempo->convertFrom0to1 (tempo->convertTo0to1 (126.04f)), 126.0f, 1.0e-4f);
}

TEST (ParameterLayout, DefaultsMatchTheFreshInstrument)
{
    VemlaProcessor processor;
    // Values are plain, not normalised. Choice and bool parameters give their index or 0/1. For
    // example, rot 7 is index 7 of noteNameChoices, shown as "G", and fras 1 is "8" in
    // phraseLengthChoices.
    const struct { const char* id; float plain; } defaults[] = {
        { "seed", 126 }, { "stil", 0 }, { "kaos", 0.35f }, { "fras", 1 }, { "langd", 1 },
        { "energiAuto", 1 }, { "energi", 0.6f }, { "svang", 0.15f }, { "pump", 0.55f }, { "rot", 7 },
        { "volym", 0.75f }, { "tempo", 126 }, { "spela", 0 }, { "midiUt", 1 }, { "kanaler", 1 },
        { "evighet", 1 }, { "stilVandring", 1 }, { "tonVandring", 1 }, { "kit", 0 }, { "kross", 0 },
        { "skev", 0 }, { "ekoTid", 3 }, { "ekoFb", 0.55f }, { "ekoTon", 0.45f }, { "ekoNiv", 0.7f },
        { "b1mal", 3 }, { "b1spar", 5 }, { "b1steg", 8 }, { "b1slag", 3 }, { "b1rot", 2 }, { "b1takt", 1 },
        { "b1djup", 0.8f }, { "b1decay", 0.35f }, { "b3mal", 6 }, { "b4mal", 7 }, { "b4takt", 2 },
        { "b6takt", 4 }, { "b7rot", 1 }, { "b8spar", 6 }, { "b8takt", 7 },
        { "eko0", 0 }, { "eko2", 0.08f }, { "eko3", 0.08f }, { "eko5", 0.15f }, { "lvl3", 1 }, { "las2", 0 },
    };
    // getRawParameterValue holds the plain value, so the 1e-6 tolerance only absorbs float
    // storage.
    for (const auto& d : defaults)
        EXPECT_NEAR (processor.parameterState().getRawParameterValue (d.id)->load(), d.plain, 1.0e-6f) << d.id;
}

TEST (ParameterLayout, ChoiceListsHaveTheirFixedEntries)
{
    VemlaProcessor processor;
    auto choices = [&] (const char* id)
    {
        // Every ID passed here must be a choice parameter, because the cast result is used without
        // a null check.
        return dynamic_cast<juce::AudioParameterChoice*> (processor.parameterState().getParameter (id))->choices;
    };

    const auto styles = choices ("stil");
    ASSERT_EQ (styles.size(), 18);
    EXPECT_EQ (styles[0], "AUTO (SEED)");
    EXPECT_EQ (styles[1], "LESS IS MORE");
    EXPECT_EQ (styles[7], utf8 ("TUNGT SVÄNG"));
    EXPECT_EQ (styles[16], "ACID MINIMAL");
    EXPECT_EQ (styles[17], utf8 ("LÄRD (MIDI)"));

    const auto kits = choices ("kit");
    ASSERT_EQ (kits.size(), 45);
    EXPECT_EQ (kits[0], utf8 ("AUTO (följer stilen)"));
    EXPECT_EQ (kits[2], utf8 ("Järnverket"));
    EXPECT_EQ (kits[44], utf8 ("Stålpressen"));

    const auto channels = choices ("kanaler");
    ASSERT_EQ (channels.size(), 2);
    EXPECT_EQ (channels[0], "GM (trummor 10)");
    EXPECT_EQ (channels[1], utf8 ("ETT PER SPÅR"));
    EXPECT_EQ (choices ("fras").size(), 4);
    // Only the fifth entry of the langd list is pinned; its other entries are not checked.
    EXPECT_EQ (choices ("langd")[4], "512");
    EXPECT_EQ (choices ("rot").size(), 12);
    EXPECT_EQ (choices ("ekoTid").size(), 7);
    EXPECT_EQ (choices ("b1mal").size(), 12);
    EXPECT_EQ (choices ("b1mal")[11], utf8 ("Rotera nästa"));
    EXPECT_EQ (choices ("b1spar").size(), 7);
    EXPECT_EQ (choices ("b1takt").size(), 9);
    EXPECT_EQ (choices ("b1takt")[8], "5-del");
}

TEST (ParameterLayout, EveryInstanceSharesTheSameChoiceLists)
{
    VemlaProcessor first, second;
    for (int i = 0; i < 107; ++i)
    {
        auto* a = dynamic_cast<juce::AudioParameterChoice*> (first.getParameters()[i]);
        auto* b = dynamic_cast<juce::AudioParameterChoice*> (second.getParameters()[i]);
        // Both instances must agree on which positions hold choice parameters before their lists
        // are compared.
        ASSERT_EQ (a == nullptr, b == nullptr);
        if (a != nullptr)
            EXPECT_EQ (a->choices, b->choices) << a->getParameterID();
    }
    // The shared lists are also checked directly: fras offers four phrase lengths, and
    // noteNameChoices puts G at index 7, the rot default.
    EXPECT_EQ (phraseLengthChoices, juce::StringArray ({ "4", "8", "16", "32" }));
    EXPECT_EQ (noteNameChoices[7], "G");
}
