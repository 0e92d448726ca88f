// Filling a template against its size: one pass over it should cost the same per byte at every size, up to the
// largest template the programs take, which must be filled well within a second.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Verdict.h"
#include "engine/forms/HtmlTemplate.h"
#include "engine/forms/TargetTemplate.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kGoalSeconds = 1.0;  // at the largest size
constexpr int kRepetitions = 5;

// The layouts that cost a scan the most: a signature's markup (tags, attributes, images) throughout, its markers
// no more than a template may hold, and text full
// of < that opens nothing (where a scan that looks ahead for the tag's end finds none).
struct Layout {
    const char* name;
    std::string (*make)(std::size_t size);
};

std::string Markup(std::size_t size) {
    std::string html = "<table><tr><td>{{entry}}</td></tr>";
    while (html.size() < size) {
        html += "<tr><td class=x><img src = \"logo.png\" alt='a > b'><span>Ann</span></td></tr>\r\n";
    }
    return html;
}

std::string LessThans(std::size_t size) {
    std::string html = "<p>{{entry}}</p>";
    html.resize(size, '<');
    return html;
}

const Layout kLayouts[] = {{"markup", Markup}, {"less-thans", LessThans}};

double MedianSeconds(const std::string& html) {
    std::vector<double> seconds;
    for (int i = 0; i < kRepetitions; ++i) {
        const Clock::time_point start = Clock::now();
        const engine::FilledTemplate filled = engine::FillTemplate(html, "-- \r\nAnn\r\n", "E1\r\n", "file:///x/");
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (filled.problem != engine::TemplateProblem::kNone) {
            std::fprintf(stderr, "template bench: the template was not filled\n");
        }
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const bool smallest = argc > 1 && std::strcmp(argv[1], "--smallest") == 0;
    std::vector<std::size_t> sizes{100 * 1024};
    if (!smallest) {
        sizes.insert(sizes.end(), {400 * 1024, engine::kLargestTemplate});
    }
    bool met = true;
    std::printf("%-12s %10s %12s %14s\n", "layout", "KB", "median ms", "ns per byte");
    for (const Layout& layout : kLayouts) {
        for (const std::size_t size : sizes) {
            const std::string html = layout.make(size);
            const double seconds = MedianSeconds(html);
            std::printf("%-12s %10zu %12.2f %14.2f\n", layout.name, html.size() / 1024, seconds * 1000,
                        seconds * 1e9 / static_cast<double>(html.size()));
            if (size == engine::kLargestTemplate && seconds >= kGoalSeconds) {
                met = false;
            }
        }
    }
    std::printf("a %zu MB template within %.1f s: %s\n", engine::kLargestTemplate >> 20, kGoalSeconds,
                bench::Verdict(met, smallest));
    return 0;
}
