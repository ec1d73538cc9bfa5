// kemro-window-probe: the phone window (TForm1 from the ui library), set up as the program
// `kemro` sets it up, for the window goals. Started by kemro-bench:
//   kemro-window-probe startup          prints when the first frame was shown and the peak memory
//   kemro-window-probe click N CHARS    puts CHARS characters into the display through the engine,
//                                       then clicks N keys of the phone picture, one at a time,
//                                       and prints the median time from the mouse event to the
//                                       display updated (handled) and repainted (painted)
//   kemro-window-probe practice N CHARS a practice text of CHARS characters (lines of at most
//                                       80) in the open practice panel; presses N keys of the
//                                       lines' shortest scripts and prints the median, the 99th
//                                       percentile and the longest time from the mouse event to
//                                       the display and the panel repainted

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QMouseEvent>
#include <QTextDocument>

#include "bench/window_probe.h"
#include "bench/workload.h"
#include "codes/euckr.h"
#include "core/display_text.h"
#include "core/key_script.h"
#include "ui/display_memo.h"
#include "ui/form1.h"
#include "howto/key_search.h"
#include "ui/key_script_player.h"
#include "ui/pictures.h"
#include "ui/practice/practice_mode.h"
#include "practice/practice_run.h"
#include "ui/settings.h"
#include "ui/start_up.h"
#include "ui/window_fonts.h"

namespace {

// As ui/main.cpp does before the first frame.
void setUpLikeTheProgram() {
    QApplication::setApplicationName(QStringLiteral("kemro"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    kp::ui::installFontSubstitutes();
    QApplication::setWindowIcon(kp::ui::windowIcon());
    kp::ui::loadQtTranslations(QLocale::system());
    kp::ui::rememberedZoom();  // none in a clean home: the window opens unzoomed
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Click {
    QWidget* target;
    QPointF local, global;
};

// Where a press of the key lands: the topmost control under its point of the phone picture.
Click clickFor(QWidget* picture, const kp::Press& press) {
    QWidget* content = picture->parentWidget();
    const QPoint at = picture->mapTo(content, kp::ui::pressPoint(press));
    QWidget* target = content->childAt(at);
    if (!target) target = content;
    return {target, target->mapFrom(content, QPointF(at)), content->mapToGlobal(QPointF(at))};
}

int clickRun(kp::ui::TForm1& form, int clicks, int chars) {
    // The display text: the Korean text over and over, cut at `chars` characters.
    const std::string unit = [] {
        std::optional<kp::CharacterError> error;
        return kp::utf8ToEucKr(std::string(kp::bench::koreanText()) + " ", &error);
    }();
    std::string text;
    while (kp::countChars(text) < static_cast<std::size_t>(chars)) text += unit;
    std::size_t bytes = 0;
    for (int n = 0; n < chars; ++n) bytes += static_cast<unsigned char>(text[bytes]) >= 0x80 ? 2 : 1;
    text.resize(bytes);

    // Through the engine: the text stands as the pending text of a full syllable (읽), so the
    // first key commits it and goes on typing after it.
    kp::NullHost scratchHost;
    kp::Engine scratch(scratchHost);
    scratch.init();
    for (const kp::KeyCode k : {8, 10, 4, 1}) scratch.keyDown(k);
    form.engine().restore(scratch.state(), text);

    auto* display = form.findChild<kp::ui::DisplayMemo*>(QStringLiteral("Memo3"));
    QWidget* picture = form.findChild<QWidget*>(QStringLiteral("Image1"));
    const std::vector<kp::Press> script = kp::bench::kemroScript(kp::bench::koreanText());
    QApplication::processEvents();

    // The first click commits the long text; the clicks after it are measured. A slow display
    // ends the run after 20 s, with at least 51 clicks measured.
    std::vector<double> handled, painted;
    const long long deadline = kp::bench::monotonicNs() + 20'000'000'000LL;
    for (int i = -1; i < clicks; ++i) {
        if (i >= 51 && kp::bench::monotonicNs() > deadline) break;
        const Click c = clickFor(picture, script[static_cast<std::size_t>(i + 1) % script.size()]);
        const long long t0 = kp::bench::monotonicNs();
        QMouseEvent down(QEvent::MouseButtonPress, c.local, c.global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.target, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, c.local, c.global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(c.target, &up);
        const long long t1 = kp::bench::monotonicNs();
        QApplication::processEvents();  // the repaint that the change asked for
        const long long t2 = kp::bench::monotonicNs();
        if (i < 0) continue;
        handled.push_back((t1 - t0) / 1e3);
        painted.push_back((t2 - t0) / 1e3);
    }
    // The clicks reached the engine, and the display shows the engine's text.
    const std::string shown = display->document()->toPlainText().remove(QChar(u'\n')).toStdString();
    const bool same = shown == kp::eucKrToUtf8(form.engine().displayText());
    const std::size_t shownChars = kp::countChars(form.engine().displayText());
    std::printf("clicks=%zu display_chars_before=%d display_chars_after=%zu same_text=%d handled_median_us=%.1f "
                "painted_median_us=%.1f peak_rss_bytes=%lld\n",
                handled.size(), chars, shownChars, same ? 1 : 0, median(handled), median(painted),
                kp::bench::peakResidentBytes());
    return same && shownChars > static_cast<std::size_t>(chars) ? 0 : 1;
}

// The CPU time of the calling thread: a press's own work, without the time the machine gave others.
long long threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// The panel with a practice text of CHARS characters, in lines of at most 80 (one target each, as
// a practice text is read): the keys of each line's shortest script are pressed, each checked
// against the target and the panel redrawn; the press that ends a line also starts the next. In
// the middle of each line a wrong key is pressed, then the cancel key.
int practiceRun(kp::ui::TForm1& form, kp::ui::practice::PracticeMode& practice, int presses, int chars) {
    const QStringList words = QString::fromUtf8(kp::bench::koreanText()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList lines;
    QString line;
    int total = 0;
    for (qsizetype w = 0; total < chars; ++w) {
        const QString& word = words[w % words.size()];
        if (!line.isEmpty() && line.size() + 1 + word.size() > 80) {
            lines << line;
            total += static_cast<int>(line.size()) + 1;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    const long long s0 = kp::bench::monotonicNs();
    practice.startText(lines);
    practice.open();
    practice.setIdleHintMs(1 << 30);
    const long long s1 = kp::bench::monotonicNs();
    kp::KeySearch search;
    QWidget* picture = form.findChild<QWidget*>(QStringLiteral("Image1"));
    QApplication::processEvents();
    std::vector<double> painted, cpu;  // per press: wall-clock time, and the CPU time of this thread
    std::vector<double> lineEnds, lineEndsCpu;  // the same of the presses that end a line and start the next
    std::vector<double> wrongs, wrongsCpu;      // the wrong keys, one in the middle of each line
    const auto click = [&](const kp::Press& press) {
        const Click c = clickFor(picture, press);
        const long long t0 = kp::bench::monotonicNs(), c0 = threadCpuNs();
        QMouseEvent down(QEvent::MouseButtonPress, c.local, c.global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.target, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, c.local, c.global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(c.target, &up);
        QApplication::processEvents();
        painted.push_back((kp::bench::monotonicNs() - t0) / 1e3);
        cpu.push_back((threadCpuNs() - c0) / 1e3);
    };
    const long long deadline = kp::bench::monotonicNs() + 60'000'000'000LL;
    for (qsizetype n = 0; n < lines.size() && static_cast<int>(painted.size()) < presses; ++n) {
        const kp::KeySearchResult found = search.keysFor(lines[n].toStdString());
        if (found.error) return 1;
        // The first half of the line's script; then a digit key after which the line is out of
        // reach (chosen outside the timing), which the panel marks and explains; then the keys
        // that the guide gives from there, the cancel key first, to the end of the line.
        kp::KeyGuide guide(lines[n].toStdString());
        const auto position = [&] { return kp::positionOf(form.engine(), form.commitTimer()->isActive()); };
        for (std::size_t i = 0; i < found.presses.size() / 2; ++i)
            if (found.presses[i].action != kp::Action::Timer) click(found.presses[i]);
        for (char token : std::string("1234567890")) {
            if (guide.leadsToTarget(position(), *kp::pressOf(token))) continue;
            click(*kp::pressOf(token));
            wrongs.push_back(painted.back());
            wrongsCpu.push_back(cpu.back());
            break;
        }
        for (std::size_t guard = 0; practice.run()->index() == static_cast<std::size_t>(n) && guard < 2 * found.presses.size(); ++guard) {
            const std::optional<kp::Press> next = guide.nextKey(position());
            if (next && next->action == kp::Action::Timer) return 1;  // the text is Korean: no pause
            click(next ? *next : *kp::pressOf('C'));
        }
        if (practice.run()->index() > static_cast<std::size_t>(n)) {
            lineEnds.push_back(painted.back());
            lineEndsCpu.push_back(cpu.back());
        }
        if (kp::bench::monotonicNs() > deadline) break;
    }
    const kp::practice::RunTotals t = kp::practice::totals(practice.run()->figures());
    std::printf("presses=%zu text_chars=%d lines=%lld lines_done=%d start_ms=%.1f median_us=%.1f p99_us=%.1f "
                "max_us=%.1f cpu_median_us=%.1f cpu_p99_us=%.1f cpu_max_us=%.1f line_end_median_us=%.1f line_end_max_us=%.1f "
                "line_end_cpu_median_us=%.1f line_end_cpu_max_us=%.1f wrong_keys=%zu wrong_median_us=%.1f "
                "wrong_max_us=%.1f wrong_cpu_median_us=%.1f wrong_cpu_max_us=%.1f errors=%d peak_rss_bytes=%lld\n",
                painted.size(), total, static_cast<long long>(lines.size()), t.done, (s1 - s0) / 1e6, median(painted),
                percentile(painted, 0.99), painted.empty() ? 0 : *std::max_element(painted.begin(), painted.end()),
                median(cpu), percentile(cpu, 0.99), cpu.empty() ? 0 : *std::max_element(cpu.begin(), cpu.end()),
                median(lineEnds), lineEnds.empty() ? 0 : *std::max_element(lineEnds.begin(), lineEnds.end()),
                median(lineEndsCpu), lineEndsCpu.empty() ? 0 : *std::max_element(lineEndsCpu.begin(), lineEndsCpu.end()),
                wrongs.size(), median(wrongs), wrongs.empty() ? 0 : *std::max_element(wrongs.begin(), wrongs.end()),
                median(wrongsCpu), wrongsCpu.empty() ? 0 : *std::max_element(wrongsCpu.begin(), wrongsCpu.end()), t.errors,
                kp::bench::peakResidentBytes());
    return t.errors == static_cast<int>(wrongs.size()) && t.done > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    kp::bench::mark("main");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    kp::bench::FirstFrameApplication app(argc, argv);
    kp::bench::mark("application");
    const std::string mode = argc > 1 ? argv[1] : "startup";
    setUpLikeTheProgram();
    kp::bench::mark("style_fonts_icon");
    kp::ui::TForm1 form;
    form.resize(kp::ui::TForm1::kOuterSize);
    auto* practice = new kp::ui::practice::PracticeMode(form);  // as the program has it: the opener
    kp::bench::mark("window");
    if (mode == "startup") return kp::bench::startupRun(app, form);
    if (mode == "click" && argc > 3) {
        int status = 1;
        app.watch(&form);
        app.onFirstFrame = [&] {
            status = clickRun(form, std::atoi(argv[2]), std::atoi(argv[3]));
            QApplication::exit(0);
        };
        form.show();
        QApplication::exec();
        return status;
    }
    if (mode == "practice" && argc > 3) {
        int status = 1;
        app.watch(&form);
        app.onFirstFrame = [&] {
            status = practiceRun(form, *practice, std::atoi(argv[2]), std::atoi(argv[3]));
            QApplication::exit(0);
        };
        form.show();
        QApplication::exec();
        return status;
    }
    std::fprintf(stderr, "usage: kemro-window-probe startup | click N CHARS | practice N CHARS\n");
    return 2;
}
