#include "processor/VemlaProcessor.h"
#include "editor/VemlaEditor.h"

#include "processor/EventSort.h"
#include "processor/HostTransport.h"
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
// Hits this close below a sample boundary count as on it (in samples).
constexpr double sampleSnap = 1.0e-6;

// A host position that moves by more than this between blocks is a jump (quarter notes).
constexpr double jumpToleranceQuarterNotes = 0.01;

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
    ownTransport = wrapperType == wrapperType_Standalone;

    reloadTrackSounds();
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

    wasPlaying = false;
    lastTempo = -1.0;
    conductor.prepare();
    conductor.markCacheEmpty();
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
    juce::ScopedNoDenormals noDenormals;

    const int totalSamples = buffer.getNumSamples();
    buffer.clear();

    // Before the load timer starts: an empty block must not count as a measurement.
    if (totalSamples <= 0)
        return;

    juce::AudioProcessLoadMeasurer::ScopedTimer loadTimer (loadMeasurer, totalSamples);

    // Incoming notes only set the key; the last note-on of the block wins.
    for (const auto metadata : midi)
    {
        const auto* data = metadata.data;
        if (metadata.numBytes >= 3 && (data[0] & 0xF0) == 0x90 && data[2] > 0)
            midiRootOverride.store (36 + (data[1] & 0x7F) % 12);
    }
    midi.clear();

    handlePinRequests();
    applyParameters();
    hostRack.playHead.store (getPlayHead());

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

    // MIDI out: nothing may be left sounding after a stop, a jump, a re-prepare or turning it off.
    const bool midiOut = isOn (params.midiUt);
    const bool jumped = playing && wasPlaying && std::abs (ppq - expectedBlockPpq) > jumpToleranceQuarterNotes;
    if ((! playing && wasPlaying) || jumped || (midiWasOn && ! midiOut) || releaseMidiAtNextBlock)
        releaseHeldMidiNotes (midi);
    releaseMidiAtNextBlock = false;
    midiWasOn = midiOut;

    wasPlaying = playing;
    expectedBlockPpq = ppq + totalSamples / sampleRate * bpm / 60.0;

    if (std::abs (bpm - lastTempo) > 0.001)
    {
        bank.setTempo (bpm);
        lastTempo = bpm;
    }

    float* outLeft = buffer.getNumChannels() > 0 ? buffer.getWritePointer (0) : nullptr;
    float* outRight = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;

    for (int pos = 0; pos < totalSamples; pos += maxPieceSamples)
    {
        const int n = juce::jmin (maxPieceSamples, totalSamples - pos);
        const double ppqPiece = ppq + pos / sampleRate * bpm / 60.0;

        int count = 0;
        if (playing && n > 0 && bpm > 1.0 && sampleRate > 0.0)
            count = generateEvents (ppqPiece, bpm, n);
        else
            positionKnown = false;

        lanes.renderBlock (playing, ppqPiece, bpm, n);
        count = applyLanesToEvents (count, n, bpm);

        if (eventObserver != nullptr)
            eventObserver (eventObserverContext, events, count, pos, n);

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

        if (midiOut)
            sendPieceAsMidi (midi, count, pos);

        const float* hostedLeftPointers[trackCount];
        const float* hostedRightPointers[trackCount];
        for (int t = 0; t < trackCount; ++t)
        {
            juce::FloatVectorOperations::clear (hostedLeft[t], n);
            juce::FloatVectorOperations::clear (hostedRight[t], n);
            const bool played = hostRack.processInstrument (t, events, count, macros[t], hostedLeft[t], hostedRight[t], n);
            bank.hostedInstrument[t] = played ? 1 : 0;
            hostedLeftPointers[t] = hostedLeft[t];
            hostedRightPointers[t] = hostedRight[t];
        }

        bank.renderBlock (events, count, mixLeft, mixRight, n, hostedLeftPointers, hostedRightPointers);

        if (outLeft != nullptr)
            juce::FloatVectorOperations::copy (outLeft + pos, mixLeft, n);
        if (outRight != nullptr)
            juce::FloatVectorOperations::copy (outRight + pos, mixRight, n);
    }

    midiWriter.finishBlock (midi, totalSamples);

    displayState.playing.store (playing, std::memory_order_relaxed);
    displayState.key.store (keyNote + shownBar.transposition, std::memory_order_relaxed);
    displayState.pinCount.store (pinsInForce.load (std::memory_order_relaxed), std::memory_order_relaxed);
    publishDisplayState ((int) std::floor ((ppq + totalSamples / sampleRate * bpm / 60.0) * 4.0));
    const double load = loadMeasurer.getLoadAsProportion();
    displayState.load.store (std::isfinite (load) ? (float) juce::jlimit (0.0, 1.0, load) : 0.0f, std::memory_order_relaxed);
}

int VemlaProcessor::generateEvents (double ppqPiece, double bpm, int numSamples)
{
    const double stepsPerSample = bpm / 60.0 * 4.0 / sampleRate;
    double stepStart = ppqPiece * 4.0;

    // Continue exactly where the previous piece ended, without rounding drift.
    if (positionKnown && std::abs (stepStart - expectedStep) < 0.001)
        stepStart = expectedStep;

    const double stepEnd = stepStart + numSamples * stepsPerSample;
    expectedStep = stepEnd;
    positionKnown = true;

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

            // The sample the hit falls on. Rounding noise in the running step position differs
            // with the block sizes, so a hit within a millionth of a sample below a sample
            // boundary counts as on it: the notes then land on the same samples however the host
            // cuts its blocks, and a hit on a piece boundary is found exactly once.
            const double time = (double) s + offset;
            const double sampleInPiece = std::floor ((time - stepStart) / stepsPerSample + sampleSnap);
            if (! (sampleInPiece >= 0.0 && sampleInPiece < (double) numSamples))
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

void VemlaProcessor::sendPieceAsMidi (juce::MidiBuffer& midi, int count, int piecePosition)
{
    for (int i = 0; i < count; ++i)
        sendEventAsMidi (midi, events[i], piecePosition + events[i].sampleOffset);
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
