#pragma once
// Runs kemro-keys, or any command, through the shell, as a user would, and collects its output
// and exit status.

#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace kp::test {

struct ToolRun {
    std::string out;  // standard output, and standard error where the command sends it there
    int status;
};

// Runs a command through the shell; `out` is what it writes to standard output (and standard
// error too, when the command sends it there with 2>&1).
inline ToolRun runCommand(const std::string& cmd) {
    ToolRun r{{}, -1};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

#ifdef KEMRO_KEYS
// `input` is given to printf as its format, so "\\n" in it is a line end on standard input.
inline ToolRun runKemroKeys(const std::string& args, const std::string& input = "") {
    return runCommand("printf '" + input + "' | " + KEMRO_KEYS + " " + args + " 2>&1");
}
#endif

}  // namespace kp::test
