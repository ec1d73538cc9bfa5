#include "howto/search/walk.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <unistd.h>

namespace kp::keysearch {
namespace {

// errno is 0 for a short read at the end of the file or an offset out of range (see readAt):
// then no system error is named.
[[noreturn]] void failedFile(const char* what, const std::string& where = {}) {
    throw std::runtime_error(std::string("key search: ") + what + " the temporary file of a long line" +
                             (where.empty() ? std::string() : " in " + where) +
                             (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()));
}

// The folder for temporary files: TMPDIR, as for every program, or /tmp.
std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

// A temporary file of the search's own, removed from its folder at once (it lives while open).
std::FILE* temporaryFile() {
    const std::string folder = temporaryFolder();
    std::string path = folder + "/kemro-keys-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) failedFile("cannot make", folder);
    ::unlink(path.c_str());
    std::FILE* file = ::fdopen(fd, "w+b");
    if (!file) {
        ::close(fd);
        failedFile("cannot make", folder);
    }
    return file;
}
}  // namespace

// The trail read back from its end, a step at a time, from memory or from the file: what a walk
// back reads, wherever the step is held. Steps are asked for at decreasing positions.
struct Walk::TrailReader {
    explicit TrailReader(const Walk& walk) : walk(walk) {}
    // The bytes of the step that ends at `end` (its ways, then its length).
    std::span<const std::uint8_t> stepBefore(Position end) {
        if (end > walk.spilled) {
            const std::uint8_t* last = walk.trail.data() + (end - walk.spilled);
            return {last - lengthAt(last), last};
        }
        if (end > blockEnd || end < blockStart + 2) load(end);
        std::size_t length = lengthAt(block.data() + (end - blockStart));
        if (end - length < blockStart) load(end), length = lengthAt(block.data() + (end - blockStart));
        const std::uint8_t* last = block.data() + (end - blockStart);
        return {last - length, last};
    }

private:
    static std::size_t lengthAt(const std::uint8_t* last) { return last[-2] | static_cast<std::size_t>(last[-1]) << 8; }
    // The block of the file that ends at `end`: larger than any step, so that it holds the step.
    void load(Position end) {
        constexpr std::size_t kBlock = std::size_t{1} << 20;
        static_assert(kBlock > 0xFFFF);
        blockStart = end - std::min<Position>(kBlock, end - walk.dropped);
        blockEnd = end;
        block.resize(static_cast<std::size_t>(blockEnd - blockStart));
        walk.readAt(blockStart, block.data(), block.size());
    }
    const Walk& walk;
    std::vector<std::uint8_t> block;
    Position blockStart = 0, blockEnd = 0;
};

bool Walk::step(CharCode character, CharCode next, std::vector<Press>& fixed) {
    if (steps.bytes() > kStepMemoryLimit) {
        const WaySet keep = steps.setAt(set);
        steps.forget();
        set = steps.setOf(keep.ways, keep.rules);
    }
    std::uint32_t id = steps.stepFor(set, character, kAnyNext);
    if (next == kEnd ? steps.stepAt(id).nextCount != 0 : SetSteps::matters(steps.stepAt(id), next)) id = steps.stepFor(set, character, next);
    const StepView view = steps.stepAt(id);
    if (view.waysBytes == 0) return false;
    const std::size_t length = view.waysBytes + 2u;  // with the two bytes of the length itself
    trail.insert(trail.end(), view.ways, view.ways + view.waysBytes);
    trail.push_back(static_cast<std::uint8_t>(length & 0xFF));
    trail.push_back(static_cast<std::uint8_t>(length >> 8));
    set = view.outSet;
    if (prunedAfterFirst) {
        set = steps.setOf(steps.setAt(set).ways, Rules::PrunedWithoutCancel);
        prunedAfterFirst = false;
    }
    if (held() > nextFlush) flush(fixed);
    if (trail.size() > spillBytes) spill();
    return true;
}

// The trail in memory, whole steps, to the end of the file.
void Walk::spill() {
    if (!file) file.reset(temporaryFile());  // without a file, `spilled` is `dropped`: the file starts there
    if (std::fseek(file.get(), 0, SEEK_END) != 0 || std::fwrite(trail.data(), 1, trail.size(), file.get()) != trail.size() ||
        std::fflush(file.get()) != 0)
        failedFile("cannot write");
    spilled += trail.size();
    trail.clear();
}

void Walk::flush(std::vector<Press>& fixed) {
    // Back from every way of the last step (`all`), each step's ways mapped to those they came
    // from, until one is left.
    TrailReader reader(*this);
    Position end = trailEnd();
    bool all = true;
    ways.clear();
    while (end > dropped && (all || ways.size() > 1)) {
        const std::span<const std::uint8_t> s = reader.stepBefore(end);
        earlier.clear();
        std::size_t next = 0;  // in `ways`
        for (std::size_t way = 0, index = 0; way + 2 < s.size() && (all || next < ways.size()); way += 3 + s[way + 2], ++index) {
            if (!all) {
                if (ways[next] != index) continue;
                ++next;
            }
            earlier.push_back(static_cast<std::uint16_t>(fromOf(s, way)));
        }
        std::sort(earlier.begin(), earlier.end());
        earlier.erase(std::unique(earlier.begin(), earlier.end()), earlier.end());
        ways.swap(earlier);
        all = false;
        end -= s.size();
    }
    if (end > dropped && ways.size() == 1) {
        fix(end, ways[0], fixed);
        dropBefore(end);
        window.erase(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(k - windowStart));
        windowStart = k;
    }
    nextFlush = std::max<Position>(heldBytes, 2 * held());
}

// Lets go of the trail before `end`, whose presses are fixed.
void Walk::dropBefore(Position end) {
    if (end >= spilled) {
        trail.erase(trail.begin(), trail.begin() + static_cast<std::ptrdiff_t>(end - spilled));
        file.reset();
        spilled = end;
    } else {
        // What is left of the file goes to a new one, a block at a time.
        std::unique_ptr<std::FILE, CloseFile> rest(temporaryFile());
        std::vector<std::uint8_t> block(std::size_t{1} << 20);
        for (Position from = end; from < spilled;) {
            const std::size_t n = static_cast<std::size_t>(std::min<Position>(block.size(), spilled - from));
            readAt(from, block.data(), n);
            if (std::fwrite(block.data(), 1, n, rest.get()) != n) failedFile("cannot write");
            from += n;
        }
        if (std::fflush(rest.get()) != 0) failedFile("cannot write");
        file = std::move(rest);
    }
    dropped = end;
}

void Walk::readAt(Position from, std::uint8_t* out, std::size_t n) const {
    const Position offset = from - dropped;
    errno = 0;
    if (offset > static_cast<Position>(std::numeric_limits<long>::max()) ||
        std::fseek(file.get(), static_cast<long>(offset), SEEK_SET) != 0 || std::fread(out, 1, n, file.get()) != n)
        failedFile("cannot read back");
}

// The presses from the trail's start to the way `way` of the step that ends at `end`, appended
// to `fixed` and checked.
void Walk::fix(Position end, std::size_t way, std::vector<Press>& fixed) {
    TrailReader reader(*this);
    // Each part's end and the way there, the last part first.
    std::vector<std::pair<Position, std::size_t>> parts{{end, way}};
    if (end - dropped > spillBytes) {
        for (Position from = end; from > dropped;) {
            const std::span<const std::uint8_t> s = reader.stepBefore(from);
            way = fromOf(s, wayAt(s, way));
            from -= s.size();
            if (from > dropped && parts.back().first - from >= spillBytes) parts.emplace_back(from, way);
        }
    }
    for (std::size_t p = parts.size(); p-- > 0;) {
        fixPart(reader, p + 1 < parts.size() ? parts[p + 1].first : dropped, parts[p].first, parts[p].second, fixed);
        if (handOn && *handOn && p > 0) (*handOn)();
    }
}

void Walk::fixPart(TrailReader& reader, Position begin, Position end, std::size_t way, std::vector<Press>& fixed) {
    actions.clear();  // backwards: the last press first
    while (end > begin) {
        const std::span<const std::uint8_t> s = reader.stepBefore(end);
        const std::size_t at = wayAt(s, way);
        const std::size_t count = s[at + 2], written = actions.size();
        actions.resize(written + count);
        std::reverse_copy(s.begin() + static_cast<std::ptrdiff_t>(at + 3), s.begin() + static_cast<std::ptrdiff_t>(at + 3 + count),
                          actions.begin() + static_cast<std::ptrdiff_t>(written));
        way = fromOf(s, at);
        end -= s.size();
    }
    std::reverse(actions.begin(), actions.end());
    const std::size_t written = fixed.size();
    fixed.resize(written + actions.size());
    for (std::size_t i = 0; i < actions.size(); ++i) fixed[written + i] = situations.press(static_cast<std::size_t>(actions[i]));
    check();
}

void Walk::check() {
    auto next = window.cbegin() + static_cast<std::ptrdiff_t>(k - windowStart);  // the character committed next
    for (const char a : actions) {
        const Transition& t = situations.learntAt(at).transitions[static_cast<std::size_t>(a)];
        if (t.next < 0) throw std::logic_error("key search: the script has a press that cannot act");
        for (std::uint32_t i = 0; i < t.committed >> 24; ++i) {
            if (next == window.cend()) {  // more than the text
                same = false;
                continue;
            }
            same = same && byteOf(*next, inChar) == static_cast<char>(t.committed >> (16 - 8 * i));
            if (++inChar == lengthOf(*next)) ++k, inChar = 0, ++next;
        }
        at = t.next;
    }
}

void Walk::finishText(std::vector<Press>& fixed) {
    fix(trailEnd(), 0, fixed);  // from the cheapest way to the end
    trail.clear();
    file.reset();
    std::string rest;  // what is left of the text, to be in progress at the end (at most two bytes)
    for (std::size_t c = k - windowStart; c < window.size() && rest.size() <= 2; ++c)
        for (std::size_t i = c == k - windowStart ? inChar : 0; i < lengthOf(window[c]); ++i)
            rest += byteOf(window[c], i);
    if (!same || rest != situations[at].pendingText())
        throw std::logic_error("key search: the script does not type the text");
}

}  // namespace kp::keysearch
