// Runs the fuzz target without libFuzzer, for builds with other compilers: over the files and
// folders given (the committed corpus), and over --random N generated inputs from a fixed seed.
//
//   kemro-fuzz-replay [--random N] [FILE|DIR]...

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void runFile(const std::filesystem::path& path, int& files) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ++files;
}

}  // namespace

int main(int argc, char** argv) {
    int files = 0;
    long randomInputs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--random" && i + 1 < argc) {
            randomInputs = std::strtol(argv[++i], nullptr, 10);
            continue;
        }
        const std::filesystem::path path(arg);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file()) runFile(entry.path(), files);
        } else if (std::filesystem::is_regular_file(path)) {
            runFile(path, files);
        } else {
            std::fprintf(stderr, "kemro-fuzz-replay: no such file or folder: %s\n", arg.c_str());
            return 2;
        }
    }
    // Random scripts, mostly of the script characters so that syllables get long, with some
    // raw bytes for the other kinds of press.
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> length(1, 400), byte(0, 255), pick(0, 15);
    static constexpr char kTokens[] = "1234567890*#MCTR";
    std::vector<std::uint8_t> input;
    for (long n = 0; n < randomInputs; ++n) {
        input.resize(static_cast<std::size_t>(length(rng)));
        for (auto& b : input) b = static_cast<std::uint8_t>(byte(rng) < 16 ? byte(rng) : kTokens[pick(rng)]);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("kemro-fuzz-replay: %d files and %ld random inputs passed\n", files, randomInputs);
    return 0;
}
