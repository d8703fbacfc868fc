#include "processor/VemlaProcessor.h"

namespace vemla
{

namespace
{
// A plain value as an integer: truncated toward zero, then held to the range.
int toInt (const std::atomic<float>* value, int low, int high) noexcept
{
    const float v = value->load (std::memory_order_relaxed);
    if (! (v == v))
        return low;
    return juce::jlimit (low, high, (int) juce::jlimit (-1.0e6f, 1.0e6f, v));
}

float toFloat (const std::atomic<float>* value) noexcept
{
    return value->load (std::memory_order_relaxed);
}

bool toSwitch (const std::atomic<float>* value) noexcept
{
    return value->load (std::memory_order_relaxed) > 0.5f;
}

constexpr int phraseBarChoices[] = { 4, 8, 16, 32 };
constexpr int songBarChoices[] = { 64, 128, 192, 256, 512 };
constexpr float echoBeatChoices[] = { 0.25f, 0.5f, 1.0f / 3.0f, 0.75f, 1.0f, 1.5f, 1.25f };
} // namespace

vemla::ConductorSettings VemlaProcessor::readConductorSettings() const
{
    vemla::ConductorSettings s;
    s.seed = toInt (params.seed, 1, 9999);
    s.style = toInt (params.stil, 0, 17) - 1;
    s.phraseBars = phraseBarChoices[toInt (params.fras, 0, 3)];
    s.songBars = songBarChoices[toInt (params.langd, 0, 4)];
    s.kaos = toFloat (params.kaos);
    s.energyAuto = toSwitch (params.energiAuto) ? 1 : 0;
    s.energy = toFloat (params.energi);
    s.evighet = toSwitch (params.evighet) ? 1 : 0;
    s.stilVandring = toSwitch (params.stilVandring) ? 1 : 0;
    s.tonVandring = toSwitch (params.tonVandring) ? 1 : 0;

    for (int t = 0; t < trackCount; ++t)
        s.locks[t] = toSwitch (params.lock[t]) ? 1 : 0;

    // Acquire: the slot's contents were written before the switch published it.
    const int learned = activeLearnedStyle.load (std::memory_order_acquire);
    s.learnedStyle = juce::isPositiveAndBelow (learned, 2) ? &learnedStyles[learned].style : nullptr;
    s.learnedSerial = learnedStyleSerial.load (std::memory_order_relaxed);
    s.pins = pinnedBars;
    s.pinCount = pinsInForce.load (std::memory_order_relaxed);
    s.pinSerial = pinChangeCounter.load (std::memory_order_relaxed);
    return s;
}

bool VemlaProcessor::applyParameters()
{
    // The count first: a parameter whose change is counted already holds its new value.
    TranslationInputs inputs;
    inputs.parameterChanges = parameterChanges.count();
    inputs.playedRoot = midiRootOverride.load();
    inputs.learnedStyle = activeLearnedStyle.load (std::memory_order_acquire);
    inputs.learnedSerial = learnedStyleSerial.load (std::memory_order_relaxed);
    inputs.pinCount = pinsInForce.load (std::memory_order_relaxed);
    inputs.pinSerial = pinChangeCounter.load (std::memory_order_relaxed);

    // The same inputs give the same settings: most blocks have nothing to translate.
    if (! translationDue && inputs == translatedInputs)
        return false;

    const juce::ScopedNoDenormals noDenormals;
    inputs.playedRoot = translateParameters();
    translatedInputs = inputs;
    translationDue = false;
    return true;
}

int VemlaProcessor::translateParameters()
{
    const auto s = readConductorSettings();

    // Only a plan-shaping change throws the cached bars away; chaos, energy, locks and the
    // pin count act on the bars generated from now on.
    if (! lastSettingsValid || ! vemla::settingsMatch (s, lastSettings))
        conductor.markCacheEmpty();

    lastSettings = s;
    lastSettingsValid = true;
    conductor.setSettings (s);
    swingAmount = toFloat (params.svang);

    // A played note sets the key until the root choice is changed.
    const int rootIndex = toInt (params.rot, 0, 11);
    if (rootIndex != lastRootIndex)
    {
        midiRootOverride.store (-1);
        lastRootIndex = rootIndex;
    }
    const int playedRoot = midiRootOverride.load();
    keyNote = playedRoot >= 0 ? playedRoot : 36 + rootIndex;

    for (int t = 0; t < trackCount; ++t)
    {
        bank.level[t] = toFloat (params.level[t]);
        bank.echoSend[t] = toFloat (params.echoSend[t]);
    }

    bank.pump = toFloat (params.pump);
    bank.echoBeats = echoBeatChoices[toInt (params.ekoTid, 0, 6)];
    bank.echoFeedback = toFloat (params.ekoFb) * 0.92f;
    bank.echoTone = toFloat (params.ekoTon);
    bank.echoLevel = toFloat (params.ekoNiv);
    bank.crush = toFloat (params.kross);
    bank.skew = toFloat (params.skev);

    for (int l = 0; l < vemla::laneCount; ++l)
    {
        const auto& p = params.lane[l];
        auto& lane = lanes.settings[l];
        lane.target = toInt (p[0], 0, 11);
        lane.track = toInt (p[1], 0, 6);
        lane.steps = toInt (p[2], 1, 32);
        lane.hits = toInt (p[3], 0, 32);
        lane.rotation = toInt (p[4], 0, 31);
        lane.rate = toInt (p[5], 0, 8);
        lane.depth = toFloat (p[6]);
        lane.decay = toFloat (p[7]);
    }

    bank.master = toFloat (params.volym) * 1.2f;
    return playedRoot;
}

void VemlaProcessor::runTrackEffect (void* context, int track, float* left, float* right, int numSamples)
{
    static_cast<vemla::HostRack*> (context)->processEffect (track, left, right, numSamples);
}

} // namespace vemla
