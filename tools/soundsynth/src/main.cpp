// gridhold-soundsynth: renders every sound recipe in a folder to <out>/sounds/<Name>.wav, music
// to <out>/sounds/<Name>.ogg (the game streams it).
#include "OggVorbis.h"
#include "Render.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* USAGE =
    "usage: gridhold-soundsynth --recipes DIR --out DIR\n"
    "  Renders each *.json sound recipe under DIR to OUT/sounds/<name>.wav (16-bit, 44100 Hz),\n"
    "  and each music recipe (\"type\": \"music\") to OUT/sounds/<name>.ogg (Ogg Vorbis).\n";

std::vector<fs::path> RecipeFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no specified order; sorting makes the order of rendering, and so the
    // printed list, repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

bool IsMusic(const fs::path& recipe) {
    std::ifstream in(recipe);
    // Parsing without exceptions gives a discarded value for bad JSON, which is not an object and
    // so counts as not music. The error itself is reported by RenderRecipeFile, which parses the
    // same file with exceptions on.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    return doc.is_object() && doc.value("type", std::string()) == "music";
}

void WriteClip(const soundsynth::Clip& clip, const fs::path& folder, bool music) {
    const auto bytes = music ? soundsynth::EncodeOggVorbis(clip) : soundsynth::EncodeWav(clip);
    const fs::path file = folder / (clip.name + (music ? ".ogg" : ".wav"));
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers both steps, since a failed open leaves the stream in a failed state that
    // the write does not reset.
    if (!out) throw std::runtime_error("cannot write " + file.string());
    std::printf("%-10s %6.2f s  %d ch  peak %.3f\n", clip.name.c_str(), clip.Seconds(), clip.channels, clip.Peak());
}

} // namespace

int main(int argc, char** argv) {
    fs::path recipes, out;
    // Flags are read in pairs with their values. In "--recipes a --out" the last flag has no value
    // and is not read, so the output folder stays empty and the usage text is printed.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        if (flag == "--recipes") recipes = argv[i + 1];
        else if (flag == "--out") out = argv[i + 1];
    }
    if (recipes.empty() || out.empty()) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    try {
        const fs::path folder = out / "sounds";
        fs::create_directories(folder);
        // The first recipe that throws ends the run with exit code 1; clips written before it stay
        // in the folder.
        for (const auto& file : RecipeFiles(recipes))
            WriteClip(soundsynth::RenderRecipeFile(file), folder, IsMusic(file));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gridhold-soundsynth: %s\n", error.what());
        return 1;
    }
    return 0;
}
