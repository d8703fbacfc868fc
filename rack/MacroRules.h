#pragma once

#include <juce_core/juce_core.h>

#include <array>

#include "rack/MacroMapping.h"

namespace vemla
{
    /** Lower-cases a parameter name independently of the process locale, so Swedish
        letters (Å Ä Ö and friends) fold the same way on every machine. */
    juce::String lowerCaseParameterName (const juce::String& name);

    /** True when a lower-case parameter name must never be mapped automatically nor
        randomised (levels, routing, transport, presets). */
    bool isExcludedParameterName (const juce::String& lowerCaseName);

    /** What the automatic mapping needs to know of one plug-in parameter. */
    struct MacroCandidate
    {
        juce::String name;        ///< the parameter's name, any case
        bool automatable = true;
        bool discrete = false;
        bool meta = false;
    };

    /** Chooses a parameter for each unmapped macro by the keyword table: returns, per macro,
        the chosen index, or -1 when the macro is already mapped or nothing fits.
        `mapped` holds the current parameter index of M1..M4 (-1 = unmapped); existing
        maps are kept and no index is used twice. */
    std::array<int, 4> chooseAutoMapParameters (const juce::Array<MacroCandidate>& parameters,
                                                const std::array<int, 4>& mapped);

    /** The map a macro gets around a parameter's current value: a window of +-0.35 held to 0..1. */
    MacroMapping macroWindowAround (int parameterIndex, float value, float lastSent);
}
