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

} // namespace gen
