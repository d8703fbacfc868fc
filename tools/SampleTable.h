#pragma once

#include "tools/SoundFamilies.h"

#include <functional>
#include <vector>

namespace gen
{

/** One file of the bank: its name (without ".flac") and how to render it. */
struct SampleRecipe
{
    const char* name;
    std::function<Sound (uint64_t seed)> render;
};

/** Every sample of the embedded bank, in file-name order of their prefixes. */
std::vector<SampleRecipe> sampleRecipes();

/** The loudness (LUFS, loudest 400 ms) every sound of a family is set to, chosen by the
    file name's prefix so that a kit's tracks sit together in the default mix. */
double familyLoudness (const char* name);

} // namespace gen
