// Writes every sample of the embedded bank as a 16-bit FLAC file. The output depends
// only on this program's code, so running it again reproduces the files byte for byte.

#include "tools/SampleTable.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

namespace
{

constexpr int kBitsPerSample = 16;
constexpr int kHighestFlacCompression = 8;

/** Each name seeds its own noise, so editing one recipe leaves the other files alone. */
uint64_t seedFromName (const char* name)
{
    uint64_t hash = 1469598103934665603ull;
    for (const char* c = name; *c != '\0'; ++c)
        hash = (hash ^ (uint8_t) *c) * 1099511628211ull;
    return hash;
}

std::vector<int> toPcm (const std::vector<float>& channel)
{
    std::vector<int> pcm (channel.size());
    for (size_t i = 0; i < channel.size(); ++i)
    {
        const long value = std::lround ((double) channel[i] * 32768.0);
        pcm[i] = (int) std::clamp (value, -32768L, 32767L) * 65536; // left-justified for the writer
    }
    return pcm;
}

bool writeFlac (const gen::Sound& sound, const juce::File& file)
{
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk())
        return false;

    juce::FlacAudioFormat flac;
    const int channels = sound.stereo() ? 2 : 1;
    std::unique_ptr<juce::AudioFormatWriter> writer (flac.createWriterFor (stream.get(), gen::kRate, (unsigned int) channels,
                                                                            kBitsPerSample, {}, kHighestFlacCompression));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns the stream now

    const auto left = toPcm (sound.left);
    const auto right = toPcm (sound.right);
    const int* data[] = { left.data(), sound.stereo() ? right.data() : nullptr, nullptr };
    return writer->write (data, sound.size());
}

bool isValidName (const juce::String& name)
{
    return name.isNotEmpty() && name.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_");
}

} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2 && argc != 3)
    {
        std::cerr << "usage: VemlaSampleGenerator <output folder> [name prefix]\n";
        return 2;
    }
    // A prefix writes only the samples whose names start with it, to try out a recipe quickly.
    const juce::String only (argc == 3 ? argv[2] : "");

    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    const auto recipes = gen::sampleRecipes();
    juce::StringArray written;
    for (const auto& recipe : recipes)
    {
        const juce::String name (recipe.name);
        if (! isValidName (name) || written.contains (name))
        {
            std::cerr << "bad or repeated sample name: " << recipe.name << "\n";
            return 1;
        }

        if (! name.startsWith (only))
            continue;

        gen::Sound sound = recipe.render (seedFromName (recipe.name));
        gen::finish (sound, gen::familyLoudness (recipe.name));
        if (! writeFlac (sound, folder.getChildFile (name + ".flac")))
        {
            std::cerr << "cannot write " << recipe.name << "\n";
            return 1;
        }
        written.add (name);
    }

    std::cout << "wrote " << written.size() << " samples to " << folder.getFullPathName() << "\n";
    return 0;
}
