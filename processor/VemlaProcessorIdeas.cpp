/*
 * Implements the editor's message-thread actions on ideas and randomness: each one writes
 * parameters through the value tree and returns status text through tr. An idea is the parameters
 * plus the six track sound sources; captureIdea reads them and applyIdea puts them back. New and
 * similar ideas first store the settings in force with keepCurrentIdea, then capture, alter, add
 * and apply a new idea, so the arrows in stepIdea can lead back. The audio thread takes up the
 * changes itself: the pin clear is only requested here, and the learned style is switched through
 * atomics.
 */
#include "processor/VemlaProcessor.h"

#include "conductor/StyleTable.h"
#include "language/Translation.h"
#include "processor/KitTable.h"
#include "processor/MidiExport.h"
#include "processor/ParameterLayout.h"
#include "processor/StyleLearner.h"

namespace vemla
{

namespace
{
    // The separator placed between the parts of the idea caption.
    const juce::String middleDot = juce::String::fromUTF8 ("  \xc2\xb7  ");

    // Every randomising action here draws from this one shared generator rather than from the
    // song's seed parameter.
    juce::Random& userDice()
    {
        return juce::Random::getSystemRandom();
    }

    /** The kit rows a style row suggests, as choice indices of the `kit` parameter. */
    juce::Array<int> suggestedKitChoices (int styleRow)
    {
        // Kit choice indices are the kit row plus one. For example, a style that lists the kit in
        // row 3 suggests choice 4.
        juce::Array<int> choices;
        // A style row out of range suggests no kits.
        if (! juce::isPositiveAndBelow (styleRow, vemla::styleKitListCount))
            return choices;

        for (auto* name : vemla::styleKitLists[styleRow])
        {
            // Null and empty names are skipped. A kit that is listed twice is added only once,
            // because of addIfNotAlreadyThere.
            if (name == nullptr || name[0] == 0)
                continue;
            for (int row = 0; row < vemla::kitCount; ++row)
                if (std::strcmp (vemla::kitTable[row].name, name) == 0)
                    choices.addIfNotAlreadyThere (row + 1);
        }
        return choices;
    }
}

//==============================================================================
void VemlaProcessor::setParameterById (const juce::String& id, float plainValue)
{
    vemla::setParameterById (parameterTree, id, plainValue);
}

void VemlaProcessor::randomiseLane (int lane)
{
    vemla::randomiseLane (parameterTree, lane, userDice());
}

juce::String VemlaProcessor::newLanes()
{
    return vemla::newLanes (parameterTree, userDice());
}

IdeaRecord VemlaProcessor::captureIdea()
{
    // The parameters alone do not make an idea; the per-track sound sources are copied in as well.
    auto idea = captureIdeaParameters (parameterTree);
    for (int t = 0; t < trackCount; ++t)
        idea.sounds[t] = trackSoundSources[t];
    return idea;
}

void VemlaProcessor::applyIdea (const IdeaRecord& idea)
{
    applyIdeaParameters (parameterTree, idea);
    for (int t = 0; t < trackCount; ++t)
        trackSoundSources[t] = idea.sounds[t];

    // The idea's own key must be heard, not the last note played in.
    midiRootOverride.store (-1);
    // The pins belong to the idea being left. The audio thread clears them at its next block.
    clearPinsRequest.exchange (true);
    // Reloads the tracks so the sources just copied in are heard.
    reloadTrackSounds();
}

void VemlaProcessor::addIdea (IdeaRecord&& idea)
{
    ideaHistory.add (std::move (idea));
}

juce::String VemlaProcessor::stepIdea (int step)
{
    if (ideaHistory.isEmpty())
        return tr ("Inga idéer än. Tryck NY IDÉ.");

    // Edits made since the idea was applied are stored into it before leaving, so stepping back
    // returns to them.
    ideaHistory.currentIdea() = captureIdea();

    const auto next = ideaHistory.indexAfterStep (step);
    // When the move fails, nothing is applied and the caption describes the idea still in force.
    if (ideaHistory.moveTo (next))
        applyIdea (ideaHistory[next]);

    return describeCurrentIdea();
}

int VemlaProcessor::ideaCount() const noexcept
{
    return ideaHistory.size();
}

int VemlaProcessor::currentIdeaIndex() const noexcept
{
    return ideaHistory.isEmpty() ? -1 : ideaHistory.currentIndex();
}

juce::String VemlaProcessor::currentStyleName() const
{
    const auto settings = readConductorSettings();

    if (settings.style == vemla::learnedStyleIndex && activeLearnedStyle.load() >= 0)
        return getLearnedStyleName();

    // A negative style means the style follows the seed. Any other value wraps modulo the row
    // count.
    const auto row = settings.style < 0 ? vemla::automaticStyleFor (settings.seed)
                                        : settings.style % vemla::styleRowCount;
    return juce::String::fromUTF8 (vemla::styleTable[row].name);
}

juce::String VemlaProcessor::describeCurrentIdea()
{
    // The root is clamped to 0..11 so it can index noteNameChoices. The caption shows it as a
    // minor key.
    const auto root = juce::jlimit (0, 11, (int) params.rot->load());

    // Each piece is translated on its own; the kit is a name and stays as it is.
    return tr ("IDÉ ") + juce::String (ideaHistory.currentIndex() + 1) + "/" + juce::String (ideaHistory.size())
         + middleDot + tr (currentStyleName())
         + middleDot + "kit " + getCurrentKitName()
         + middleDot + noteNameChoices[root] + "m";
}

//==============================================================================
void VemlaProcessor::keepCurrentIdea()
{
    // The settings in force are the idea being left: store them so the arrow leads back.
    if (ideaHistory.isEmpty())
        ideaHistory.add (captureIdea());
    else
        ideaHistory.currentIdea() = captureIdea();
}

juce::String VemlaProcessor::newIdea()
{
    keepCurrentIdea();

    auto& random = userDice();
    auto idea = captureIdea();
    // The seed is drawn from 1..9999. The style is stored as row plus one, because similarIdea
    // treats 0 as "the seed picks the style".
    idea.seed = 1 + random.nextInt (9999);
    const auto styleRow = random.nextInt (vemla::styleRowCount);
    idea.stil = styleRow + 1;

    const auto kits = suggestedKitChoices (styleRow);
    // With no suggested kit, choice 0 is stored.
    idea.kit = kits.isEmpty() ? 0 : kits[random.nextInt (kits.size())];
    idea.rot = random.nextInt (12);

    // A new song starts from its kit's own sounds.
    for (auto& sound : idea.sounds)
        sound = {};

    addIdea (std::move (idea));
    applyIdea (ideaHistory.currentIdea());
    return describeCurrentIdea();
}

juce::String VemlaProcessor::similarIdea()
{
    keepCurrentIdea();

    auto idea = captureIdea();

    // Keep the style in force even when the seed picked it: a new seed must not move it.
    const auto settings = readConductorSettings();
    // The seed-picked style is fixed explicitly. For example, if the seed maps to row 4, stil
    // becomes 5, and the new seed below cannot move it.
    if (idea.stil == 0)
        idea.stil = vemla::automaticStyleFor (settings.seed) + 1;

    // Keep the kit in force too, for the same reason.
    if (idea.kit == 0 && juce::isPositiveAndBelow (loadedKitIndex(), vemla::kitCount))
        idea.kit = loadedKit + 1;

    // The loop draws again until the seed differs, so a similar idea never repeats the seed in
    // force.
    auto& random = userDice();
    auto seed = idea.seed;
    while (seed == idea.seed)
        seed = 1 + random.nextInt (9999);
    idea.seed = seed;

    addIdea (std::move (idea));
    applyIdea (ideaHistory.currentIdea());
    return describeCurrentIdea();
}

//==============================================================================
juce::String VemlaProcessor::spark()
{
    // The default case of the switch below handles crushOrSkew.
    enum Kind { newSound, newLaneRhythm, echo, kit, chaos, swing, crushOrSkew, kindCount };

    auto& random = userDice();

    // A track counts as open when its lock parameter is at or below 0.5. Only open tracks get a
    // new sound or echo.
    juce::Array<int> openTracks;
    for (int t = 0; t < trackCount; ++t)
        if (params.lock[t]->load() <= 0.5f)
            openTracks.add (t);

    const auto settings = readConductorSettings();
    const auto styleRow = settings.style < 0 ? vemla::automaticStyleFor (settings.seed)
                                             : settings.style % vemla::styleRowCount;
    auto kits = suggestedKitChoices (styleRow);
    // The kit in force is removed from the list, so a kit spark always changes the kit.
    kits.removeFirstMatchingValue (loadedKitIndex() + 1);

    // Kinds that would have nothing to act on are dropped, so the kind drawn below can always make
    // a change.
    juce::Array<int> kinds;
    for (int kind = 0; kind < kindCount; ++kind)
    {
        if ((kind == newSound || kind == echo) && openTracks.isEmpty())
            continue;
        if (kind == kit && kits.isEmpty())
            continue;
        kinds.add (kind);
    }

    if (kinds.isEmpty())
        return tr ("GNISTA: inget att ändra just nu.");

    // A lane's track parameter can point past the six tracks; such a value is labelled ALLA.
    const auto trackLabel = [] (int track)
    {
        return tr (track >= trackCount ? "ALLA" : vemla::trackName (track));
    };

    switch (kinds[random.nextInt (kinds.size())])
    {
        case newSound:
        {
            const auto track = openTracks[random.nextInt (openTracks.size())];
            randomiseTrackSound (track);
            return tr ("GNISTA: nytt ljud på ") + trackLabel (track);
        }

        case newLaneRhythm:
        {
            const auto lane = random.nextInt (vemla::laneCount);
            randomiseLane (lane);
            // The lane's target track is read after randomiseLane, so the label names the track it
            // now acts on.
            const auto track = (int) params.lane[lane][1]->load();
            return tr ("GNISTA: bana ") + juce::String (lane + 1) + tr (" fick ny rytm") + tr (" på ") + trackLabel (track);
        }

        case echo:
        {
            const auto track = openTracks[random.nextInt (openTracks.size())];
            // The echo send is drawn from 0.2..0.6.
            setParameterById ("eko" + juce::String (track), 0.2f + 0.4f * random.nextFloat());
            return tr ("GNISTA: eko på ") + trackLabel (track);
        }

        case kit:
        {
            const auto choice = kits[random.nextInt (kits.size())];
            setParameterById ("kit", (float) choice);
            // Calls followKit now instead of waiting for the timer, so the kit and sound labels
            // match the new kit at once.
            followKit();
            // The choice index minus one gives the kit's row in kitTable.
            return tr ("GNISTA: kit ") + juce::String::fromUTF8 (vemla::kitTable[choice - 1].name);
        }

        case chaos:
        {
            // KAOS is drawn from 0.15..0.85, SVÄNG from 0.05..0.5, and KROSS or SKEV from
            // 0.1..0.5.
            const auto value = 0.15f + 0.7f * random.nextFloat();
            setParameterById ("kaos", value);
            // The text reads back the parameter's value after setting it, so it shows what the
            // parameter actually holds.
            return tr ("GNISTA: KAOS ") + percentText (params.kaos->load());
        }

        case swing:
        {
            const auto value = 0.05f + 0.45f * random.nextFloat();
            setParameterById ("svang", value);
            return tr ("GNISTA: SVÄNG ") + percentText (params.svang->load());
        }

        default:
        {
            const auto crush = random.nextBool();
            const auto value = 0.1f + 0.4f * random.nextFloat();
            setParameterById (crush ? "kross" : "skev", value);
            return tr ("GNISTA: ") + tr (crush ? "KROSS " : "SKEV ")
                 + percentText (crush ? params.kross->load() : params.skev->load());
        }
    }
}

//==============================================================================
juce::String VemlaProcessor::getLearnedStyleName() const
{
    const auto slot = activeLearnedStyle.load();
    // A slot of -1 (no learned style) or any other value outside 0..1 gives an empty name.
    return juce::isPositiveAndBelow (slot, 2) ? learnedStyles[slot].getName() : juce::String();
}

juce::String VemlaProcessor::exportMidiFile (const juce::File& file, int bars)
{
    const auto playedRoot = midiRootOverride.load();
    // A note played in overrides the root parameter. Otherwise the root is 36 plus rot; for
    // example, rot 3 gives note 39.
    const auto root = playedRoot >= 0 ? playedRoot : 36 + juce::jlimit (0, 11, (int) params.rot->load());
    // Uses the tempo the audio thread last published, and falls back to the tempo parameter while
    // that is not positive.
    const auto bpm = displayState.bpm.load();

    // The request copies the pins and the learned style, so the pins are read under their lock.
    lockPins();
    const auto request = MidiExportRequest::fromSettings (readConductorSettings(), root, params.svang->load(),
                                                          bpm > 0.0 ? bpm : (double) params.tempo->load(),
                                                          params.kanaler->load() > 0.5f, bars);
    // The lock is released before the file is written, so the audio thread's pin handling is not
    // held off during file output.
    unlockPins();

    return vemla::exportMidiFile (request, file);
}

juce::String VemlaProcessor::learnStyleFromMidi (const juce::Array<juce::File>& files)
{
    // The active slot and the serial are passed in, so the audio thread's translation inputs
    // change and pick up the new style.
    return learnStyleIntoInactiveSlot (files, learnedStyles, activeLearnedStyle, learnedStyleSerial);
}

} // namespace vemla
