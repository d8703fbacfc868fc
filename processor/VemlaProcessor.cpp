#include "processor/VemlaProcessor.h"
#include "editor/VemlaEditor.h"

#include "processor/EventSort.h"
#include "processor/HostTransport.h"
#include "processor/KitSamples.h"
#include "processor/ParameterIds.h"
#include "processor/ParameterLayout.h"
#include "processor/StepNotes.h"
#include "conductor/SeedHash.h"
#include "conductor/StyleTable.h"

#include <cmath>
#include <limits>

namespace vemla
{

namespace
{
bool isOn (const std::atomic<float>* value) noexcept
{
    return value->load (std::memory_order_relaxed) > 0.5f;
}
} // namespace

//==============================================================================
VemlaProcessor::VemlaProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameterTree (*this, nullptr, "VEMLA", createParameterLayout()),
      aliveToken (std::make_shared<int> (0))
{
    for (auto& e : events)
        e.velocity = 1.0f;
    for (auto& e : lastTrackEvent)
        e.velocity = 1.0f;
    for (auto& e : pendingStutter)
        e.velocity = 1.0f;

    fetchParameterPointers();
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            parameterTree.addParameterListener (ranged->paramID, &parameterChanges);

    ownTransport = wrapperType == wrapperType_Standalone;

    // A host that only scans the plug-in constructs it and lets it go: the samples decode
    // beside that, and prepareToPlay (or whoever needs a sample first) waits for them.
    vemla::decodeKitSamplesInBackground();
    publishTrackSoundChoices();
    startTimer (100);
}

VemlaProcessor::~VemlaProcessor()
{
    stopTimer();
    aliveToken.reset();
}

void VemlaProcessor::fetchParameterPointers()
{
    namespace id = ParameterIds;
    auto get = [this] (const juce::String& parameterId)
    {
        auto* value = parameterTree.getRawParameterValue (parameterId);
        jassert (value != nullptr);
        return value;
    };

    params.seed = get (id::seed);
    params.stil = get (id::stil);
    params.kaos = get (id::kaos);
    params.fras = get (id::fras);
    params.langd = get (id::langd);
    params.energiAuto = get (id::energiAuto);
    params.energi = get (id::energi);
    params.svang = get (id::svang);
    params.pump = get (id::pump);
    params.rot = get (id::rot);
    params.volym = get (id::volym);
    params.tempo = get (id::tempo);
    params.spela = get (id::spela);
    params.midiUt = get (id::midiUt);
    params.kanaler = get (id::kanaler);
    params.evighet = get (id::evighet);
    params.stilVandring = get (id::stilVandring);
    params.tonVandring = get (id::tonVandring);

    for (int t = 0; t < trackCount; ++t)
        params.level[t] = get (id::track (id::trackLevel, t));
    for (int t = 0; t < trackCount; ++t)
        params.lock[t] = get (id::track (id::trackLock, t));
    for (int t = 0; t < trackCount; ++t)
        params.echoSend[t] = get (id::track (id::trackEcho, t));

    params.kross = get (id::kross);
    params.skev = get (id::skev);
    params.ekoTid = get (id::ekoTid);
    params.ekoFb = get (id::ekoFb);
    params.ekoTon = get (id::ekoTon);
    params.ekoNiv = get (id::ekoNiv);

    for (int lane = 0; lane < vemla::laneCount; ++lane)
        for (int field = 0; field < id::laneFieldCount; ++field)
            params.lane[lane][field] = get (id::lane (lane + 1, id::laneFields[field]));

    params.kit = get (id::kit);
}

//==============================================================================
const juce::String VemlaProcessor::getName() const
{
    return "VEMLA DEMO";
}

juce::AudioProcessorValueTreeState::ParameterLayout VemlaProcessor::createParameterLayout()
{
    return createVemlaParameterLayout();
}

void VemlaProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : 44100.0;

    bank.prepare (sampleRate);
    bank.lanes = &lanes;
    bank.trackEffect = &VemlaProcessor::runTrackEffect;
    bank.trackEffectContext = &hostRack;

    lanes.prepare (sampleRate);

    pendingStutterCount = 0;
    for (auto& e : lastTrackEvent)
        e.track = -1;

    hostRack.prepare (sampleRate);
    loadMeasurer.reset (sampleRate, juce::jmax (1, maximumExpectedSamplesPerBlock));

    // Notes already sent cannot be released here (there is no MIDI buffer): the next
    // block releases them first.
    if (midiWriter.getHeldCount() > 0)
        releaseMidiAtNextBlock = true;

    songClock.prepare (sampleRate);
    translationDue = true;
    displayDue = true;
    pieceLength = pieceOutput = 0;
    pieceEventCount = pieceMidiCursor = 0;

    wasPlaying = false;
    lastTempo = -1.0;
    conductor.prepare();
    conductor.markCacheEmpty();
    if (standstillConductor == nullptr)
        standstillConductor = std::make_unique<Conductor>();
    standstillConductor->prepare();

    // The audio thread reads the kits' samples from the first block on.
    vemla::kitSamples (0);
}

//==============================================================================
bool VemlaProcessor::usesOwnTransport() const noexcept
{
    return ownTransport;
}

void VemlaProcessor::setEventObserver (EventObserver observer, void* context) noexcept
{
    eventObserver = observer;
    eventObserverContext = context;
}

void VemlaProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The float work (the translation, the pieces) flushes denormals where it runs; the rest
    // of the block only moves values, so a small block pays for no mode switch.
    const int totalSamples = buffer.getNumSamples();
    buffer.clear();

    if (totalSamples <= 0)
        return;

    // Incoming notes only set the key; the last note-on of the block wins.
    for (const auto metadata : midi)
    {
        const auto* data = metadata.data;
        if (metadata.numBytes >= 3 && (data[0] & 0xF0) == 0x90 && data[2] > 0)
            midiRootOverride.store (36 + (data[1] & 0x7F) % 12);
    }
    midi.clear();

    handlePinRequests();
    if (applyParameters())
        displayDue = true;
    // Stored only when it changed: a store other threads see at once costs a barrier per block.
    if (auto* head = getPlayHead(); hostRack.playHead.load (std::memory_order_relaxed) != head)
        hostRack.playHead.store (head, std::memory_order_release);

    // Transport.
    TransportState transport;
    const double ownBpm = params.tempo->load (std::memory_order_relaxed);

    if (usesOwnTransport())
    {
        transport.bpm = clampTempo (ownBpm);
        transport.playing = isOn (params.spela);
        if (transport.playing && ! wasPlaying)
            standalonePosition = 0.0;
        transport.ppq = standalonePosition;
        if (transport.playing)
            standalonePosition += totalSamples / sampleRate * transport.bpm / 60.0;
    }
    else
    {
        auto* hostPlayHead = getPlayHead();
        transport = readHostTransport (hostPlayHead != nullptr ? hostPlayHead->getPosition()
                                                               : juce::Optional<juce::AudioPlayHead::PositionInfo>(),
                                       ownBpm);
    }

    const bool playing = transport.playing;
    const double bpm = transport.bpm;
    const double ppq = transport.ppq;
    displayState.bpm.store (bpm, std::memory_order_relaxed);

    // A restored state is another song: it starts over like a jump, and nothing of what
    // played before rings on into it (no echo tail, no pump, no lane envelope), so it sounds
    // as it does in an instance that never played. A host may skip a second prepareToPlay
    // with the same rate and block size, so this cannot wait for one.
    const bool stateRestored = restartRequested.load (std::memory_order_relaxed) && restartRequested.exchange (false);
    if (stateRestored)
    {
        songClock.stop();
        bank.reset();
        lanes.prepare (sampleRate);
    }

    const bool restarted = playing && songClock.followBlock (ppq, bpm);
    if (! playing)
        songClock.stop();

    // MIDI out: nothing may be left sounding after a stop, a jump, a re-prepare or turning it off.
    const bool midiOut = isOn (params.midiUt);
    if ((! playing && wasPlaying) || (restarted && wasPlaying) || (midiWasOn && ! midiOut) || releaseMidiAtNextBlock)
        releaseHeldMidiNotes (midi);
    releaseMidiAtNextBlock = false;
    midiWasOn = midiOut;

    // What was rendered ahead belongs to the old position after a stop or a jump.
    if (! playing || restarted || stateRestored)
        pieceLength = pieceOutput = pieceEventCount = pieceMidiCursor = 0;

    if (restarted)
        restartPlayback();
    else if (playing && bpm != songClock.tempo())
        songClock.changeTempoAt (songClock.blockStartSample() + (pieceLength - pieceOutput), bpm);

    wasPlaying = playing;

    if (std::abs (bpm - lastTempo) > 0.001)
    {
        bank.setTempo (bpm);
        lastTempo = bpm;
    }

    float* outLeft = buffer.getNumChannels() > 0 ? buffer.getWritePointer (0) : nullptr;
    float* outRight = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;

    for (int written = 0; written < totalSamples;)
    {
        if (pieceOutput >= pieceLength)
        {
            const std::int64_t start = songClock.blockStartSample() + written;
            int length = juce::jmin (maxPieceSamples, totalSamples - written);
            if (playing)
            {
                // Pieces end at every 512th song sample and at every bar start: the bar's
                // first piece starts with its kit and its macros.
                const auto intoGrid = ((start % maxPieceSamples) + maxPieceSamples) % maxPieceSamples;
                const auto nextBar = songClock.sampleOfStep ((barAtSample (start) + 1.0) * vemla::stepsPerBar);
                length = (int) std::min<std::int64_t> (maxPieceSamples - intoGrid, nextBar - start);
            }
            renderPiece (playing, start, length, written);
        }

        const int take = juce::jmin (pieceLength - pieceOutput, totalSamples - written);

        if (outLeft != nullptr)
            juce::FloatVectorOperations::copy (outLeft + written, mixLeft + pieceOutput, take);
        if (outRight != nullptr)
            juce::FloatVectorOperations::copy (outRight + written, mixRight + pieceOutput, take);

        if (midiOut)
            sendPieceAsMidi (midi, pieceOutput, pieceOutput + take, written);
        else
            pieceMidiCursor = pieceEventCount;

        pieceOutput += take;
        written += take;
    }

    if (playing)
        songClock.advance (totalSamples);

    midiWriter.finishBlock (midi, totalSamples);

    // While the transport stands the display shows what the settings give where the song
    // stands, as it does while playing, and not a bar of before (or none at all before the
    // first play) made under other settings.
    const auto& shown = playing ? shownBar : barAtStandstill (ppq);
    const auto& composer = playing || standstillConductor == nullptr ? conductor : *standstillConductor;

    displayState.playing.store (playing, std::memory_order_relaxed);
    displayState.key.store (keyNote + shown.transposition, std::memory_order_relaxed);
    displayState.pinCount.store (pinsInForce.load (std::memory_order_relaxed), std::memory_order_relaxed);
    displayState.currentStep.store ((int) std::floor ((ppq + totalSamples / sampleRate * bpm / 60.0) * 4.0),
                                    std::memory_order_relaxed);
    if (displayDue)
    {
        publishDisplayState (composer, shown);
        displayDue = false;
    }
}

const BarPattern& VemlaProcessor::barAtStandstill (double ppq) noexcept
{
    if (standstillConductor == nullptr)
        return shownBar;

    // Any change that acts on the bars composes the bar anew from the song start, not only
    // one that plans the song anew: there is no history of playing to grow it from here.
    const auto& settings = conductor.getSettings();
    if (! vemla::generatesAlike (settings, standstillConductor->getSettings()))
        standstillConductor->forgetComposedBars();
    standstillConductor->setSettings (settings);

    const double bar = std::floor (ppq * 4.0 / vemla::stepsPerBar);
    return standstillConductor->barPattern ((int) juce::jlimit (0.0, 1.0e9, bar));
}

void VemlaProcessor::restartPlayback()
{
    bank.restartClocks();

    // The lanes start from silence too, not only their steps: an envelope of before would
    // bend the lane filters and the echo sends of the new place, and float filters never
    // quite forget such a difference.
    lanes.prepare (sampleRate);
    kitDue = true;

    // Repeats and last notes of another place in the song do not belong here.
    pendingStutterCount = 0;
    for (auto& e : lastTrackEvent)
        e.track = -1;
}

int VemlaProcessor::barAtSample (std::int64_t songSample) const noexcept
{
    const double step = songClock.quarterNotesAt (songSample) * 4.0;
    auto bar = (std::int64_t) std::floor (step / vemla::stepsPerBar);

    // The step position of a sample and the sample of a step round differently near a bar start.
    if (songClock.sampleOfStep ((double) (bar + 1) * vemla::stepsPerBar) <= songSample)
        ++bar;
    else if (songClock.sampleOfStep ((double) bar * vemla::stepsPerBar) > songSample)
        --bar;

    return (int) juce::jlimit<std::int64_t> (-1000000000, 1000000000, bar);
}

void VemlaProcessor::renderPiece (bool playing, std::int64_t songSample, int n, int blockPosition)
{
    const juce::ScopedNoDenormals noDenormals;
    const double startMilliseconds = juce::Time::getMillisecondCounterHiRes();

    renderPieceSound (playing, songSample, n, blockPosition);

    // The load is the rendering's share of the piece's duration: the pieces hold nearly all
    // of a block's work, and timing them (not every block) keeps the clock out of small blocks.
    loadMeasurer.registerRenderTime (juce::Time::getMillisecondCounterHiRes() - startMilliseconds, n);
    const double load = loadMeasurer.getLoadAsProportion();
    displayState.load.store (std::isfinite (load) ? (float) juce::jlimit (0.0, 1.0, load) : 0.0f, std::memory_order_relaxed);
    displayDue = true;
}

void VemlaProcessor::renderPieceSound (bool playing, std::int64_t songSample, int n, int blockPosition)
{
    const double bpm = songClock.tempo();

    putTrackSoundsInForce (playing, songSample);

    int count = 0;
    if (playing)
    {
        count = generateEvents (songSample, n);
        bank.setSongPosition (songSample);
    }

    const double ppqPiece = playing ? songClock.quarterNotesAt (songSample) : 0.0;
    lanes.renderBlock (playing, ppqPiece, bpm, n);
    count = applyLanesToEvents (count, n, playing ? bpm : lastTempo);

    if (eventObserver != nullptr)
        eventObserver (eventObserverContext, events, count, blockPosition, n);

    // Sound macros: the bar's value plus the lanes aimed at M1..M4, at the piece's middle.
    float macros[trackCount][4];
    bool macroLanes[4];
    for (int k = 0; k < 4; ++k)
        macroLanes[k] = lanes.anyLaneAims (vemla::laneTargetMacro1 + k);

    for (int t = 0; t < trackCount; ++t)
    {
        for (int k = 0; k < 4; ++k)
        {
            float laneSum = 0.0f;
            for (int l = 0; l < vemla::laneCount && macroLanes[k]; ++l)
                if (vemla::LaneModulator::addresses (lanes.settings[l], vemla::laneTargetMacro1 + k, t))
                    laneSum += lanes.lane (l).envelope[n / 2] * lanes.settings[l].depth;

            macros[t][k] = juce::jlimit (0.0f, 1.0f, shownBar.macro[t][k] + laneSum);
            bank.synthVoice (t).setParam (k, macros[t][k]);
            bank.sampleVoice (t).setParam (k, macros[t][k]);
            bank.acidVoice (t).setParam (k, macros[t][k]);
        }
    }

    for (int i = 0; i < count; ++i)
        displayState.activity[events[i].track].store (1.0f, std::memory_order_relaxed);

    // Only the tracks that host a plug-in call the rack.
    const float* hostedLeftPointers[trackCount];
    const float* hostedRightPointers[trackCount];
    for (int t = 0; t < trackCount; ++t)
    {
        bool played = false;
        if (hostRack.hostsInstrument (t))
        {
            juce::FloatVectorOperations::clear (hostedLeft[t], n);
            juce::FloatVectorOperations::clear (hostedRight[t], n);
            played = hostRack.processInstrument (t, events, count, macros[t], hostedLeft[t], hostedRight[t], n);
        }
        bank.hostedInstrument[t] = played ? 1 : 0;
        hostedLeftPointers[t] = hostedLeft[t];
        hostedRightPointers[t] = hostedRight[t];
    }
    bank.trackEffect = hostRack.hostsAnyEffect() ? &VemlaProcessor::runTrackEffect : nullptr;

    bank.renderBlock (events, count, mixLeft, mixRight, n, hostedLeftPointers, hostedRightPointers);

    pieceLength = n;
    pieceOutput = 0;
    pieceEventCount = count;
    pieceMidiCursor = 0;
}

int VemlaProcessor::generateEvents (std::int64_t pieceStart, int numSamples)
{
    const double stepsPerSample = songClock.tempo() / 60.0 * 4.0 / sampleRate;
    const double stepStart = songClock.quarterNotesAt (pieceStart) * 4.0;
    const double stepEnd = songClock.quarterNotesAt (pieceStart + numSamples) * 4.0;

    const int root = keyNote;
    int count = 0;

    // One step before the piece: a hit shifted late by up to a step still falls into it.
    const auto firstStep = (std::int64_t) juce::jmax (0.0, std::floor (stepStart - 1.0));
    const auto lastStep = (std::int64_t) std::floor (stepEnd);

    for (auto s = firstStep; s <= lastStep && count < maxEventsPerPiece; ++s)
    {
        const auto& bp = conductor.barPattern ((int) (s / vemla::stepsPerBar));

        for (int t = 0; t < trackCount; ++t)
        {
            if (bp.enabled[t] == 0)
                continue;

            // Every track loops over its own length against the song step, not the bar.
            const auto& pattern = bp.tracks[t];
            const int loopLength = juce::jmin (pattern.stepCount, vemla::maxSteps);
            if (loopLength <= 0)
                continue;

            const auto& st = pattern.steps[(size_t) (s % loopLength)];
            if (st.hit == 0)
                continue;

            if (! stepSounds (st, conductor.getSettings().seed, s, t))
                continue;

            const auto& style = vemla::styleRecordFor (bp.style, conductor.getSettings().learnedStyle);
            const double offset = stepDelayInSteps (st, t, s, bp, style, swingAmount);

            // The song sample the hit falls on, counted from the clock's anchor rather than
            // from the piece, so it is the same however the song is cut into pieces, and a
            // hit on a piece boundary is found exactly once.
            const std::int64_t sampleInPiece = songClock.sampleOfStep ((double) s + offset) - pieceStart;
            if (! (sampleInPiece >= 0 && sampleInPiece < numSamples))
                continue;

            if (count >= maxEventsPerPiece)
                break;

            NoteEvent e;
            e.sampleOffset = (int) sampleInPiece;
            e.velocity = stepVelocity (st, t, bp.energy);
            e.note = stepNoteNumber (st, t, root, bp.transposition);
            e.lengthSamples = (int) (stepLengthInSteps (t, st.open != 0) / stepsPerSample);
            e.flag = st.open;
            e.track = t;
            events[count++] = e;
        }
    }

    sortEventsByOffset (events, count);

    shownBar = conductor.barPattern ((int) (lastStep / vemla::stepsPerBar));
    return count;
}

void VemlaProcessor::sendPieceAsMidi (juce::MidiBuffer& midi, int from, int to, int blockPosition)
{
    for (; pieceMidiCursor < pieceEventCount && events[pieceMidiCursor].sampleOffset < to; ++pieceMidiCursor)
        sendEventAsMidi (midi, events[pieceMidiCursor], blockPosition + events[pieceMidiCursor].sampleOffset - from);
}

void VemlaProcessor::sendEventAsMidi (juce::MidiBuffer& midi, const NoteEvent& event, int samplePosition)
{
    midiWriter.sendEvent (midi, event.track, event.note, event.velocity, event.lengthSamples,
                          samplePosition, isOn (params.kanaler));
}

void VemlaProcessor::releaseHeldMidiNotes (juce::MidiBuffer& midi)
{
    midiWriter.releaseAll (midi);
}

//==============================================================================
double VemlaProcessor::getTailLengthSeconds() const
{
    return std::numeric_limits<double>::infinity();
}

juce::AudioProcessorEditor* VemlaProcessor::createEditor()
{
    return new vemla::VemlaEditor (*this);
}

bool VemlaProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

} // namespace vemla

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new vemla::VemlaProcessor();
}
