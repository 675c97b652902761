#include "sweep.hpp"

#include <algorithm>
#include <thread>

#include "frequency.hpp"
#include "quoting.hpp"
#include "words.hpp"

namespace saa1057 {
namespace {

using Ratios = std::vector<std::int32_t>;

constexpr std::string_view kSweepParts[] = {"START", "STOP", "STEP"};

// A part beside the whole value the message quotes already: repeated only when short and plain,
// so that the message stays short whatever came in.
std::string partShown(std::string_view part) {
    const bool plain = part.size() <= kShownLength && std::all_of(part.begin(), part.end(), [](char c) {
                           return c >= 0x20 && c <= 0x7E && c != '"' && c != '\\';
                       });
    return plain ? " " + quoted(part) : "";
}

// START:STOP:STEP, each part read by its own rule.
Parsed<Ratios> sweepOf(std::string_view text, std::string_view example,
                       const std::function<ParsedRatio(std::string_view)>& readEnd,
                       const std::function<ParsedRatio(std::string_view)>& readStep) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t colon = text.find(':', from);
        parts.push_back(text.substr(from, colon - from));
        if (colon == std::string_view::npos) {
            break;
        }
        from = colon + 1;
    }
    if (parts.size() != std::size(kSweepParts)) {
        return {{}, "give START:STOP:STEP, such as " + std::string(example)};
    }
    std::int32_t values[std::size(kSweepParts)];
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const ParsedRatio parsed = (i + 1 < parts.size() ? readEnd : readStep)(parts[i]);
        if (!parsed) {
            return {{}, std::string(kSweepParts[i]) + partShown(parts[i]) + ": " + parsed.problem};
        }
        values[i] = parsed.ratio;
    }
    return {sweepRatios(values[0], values[1], values[2]), ""};
}

ParsedRatio ratioStepOf(std::string_view text) {
    std::int32_t step = 0;
    if (!readWholeNumber(text, step) || !kStepRange.holds(step)) {
        return {0, wholeNumberRule("the step", kStepRange)};
    }
    return {step, ""};
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlank = " \t\r";
    const std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// A whole number of four digits or more is a ratio (no frequency of the range has one); anything
// else is read as MHz.
ParsedRatio entryOf(std::string_view entry, const Grid& grid) {
    return entry.size() >= 4 && allDigits(entry) ? ratioOfRatioText(entry) : ratioOfMHzText(entry, grid);
}

// "50ms" -> 50, "1.5s" -> 1500: whole milliseconds, so at most three digits after a point.
std::optional<std::int64_t> millisecondsOf(std::string_view text) {
    if (text == "0") {
        return 0;
    }
    const bool seconds = !text.ends_with("ms");
    if (!text.ends_with("s")) {
        return std::nullopt;
    }
    text.remove_suffix(seconds ? 1 : 2);
    const std::size_t point = text.find('.');
    const bool pointed = point != std::string_view::npos;
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = pointed ? text.substr(point + 1) : "";
    if (whole.size() > 7 || !allDigits(whole) ||
        (pointed && (!allDigits(fraction) || !seconds || fraction.size() > 3))) {
        return std::nullopt;
    }
    std::int64_t milliseconds = 0;
    for (const char digit : whole) {
        milliseconds = milliseconds * 10 + (digit - '0');
    }
    milliseconds *= seconds ? 1000 : 1;
    std::int64_t place = 100;
    for (const char digit : fraction) {
        milliseconds += (digit - '0') * place;
        place /= 10;
    }
    return milliseconds;
}

}  // namespace

Ratios sweepRatios(std::int32_t start, std::int32_t stop, std::int32_t step) {
    Ratios ratios;
    const std::int32_t way = stop < start ? -1 : 1;
    for (std::int32_t ratio = start; (stop - ratio) * way >= 0; ratio += way * step) {
        ratios.push_back(ratio);
    }
    return ratios;
}

std::optional<std::size_t> SweepPlan::frames() const {
    if (!passes) {
        return std::nullopt;
    }
    const auto count = static_cast<std::size_t>(*passes);
    if (backAndForth && ratios.size() > 1) {
        return ratios.size() + (count - 1) * (ratios.size() - 1);
    }
    return count * ratios.size();
}

std::int32_t SweepPlan::ratioAt(std::size_t index) const {
    if (!backAndForth || ratios.size() < 2) {
        return ratios[index % ratios.size()];
    }
    const std::size_t period = 2 * (ratios.size() - 1);
    const std::size_t phase = index % period;
    return ratios[phase < ratios.size() ? phase : period - phase];
}

Parsed<Ratios> sweepOfMHzText(std::string_view text, const Grid& grid, std::string_view decimalSeparator) {
    return sweepOf(
        text, "87.5:108:0.1",
        [&](std::string_view end) { return ratioOfMHzText(end, grid, decimalSeparator); },
        [&](std::string_view step) { return stepOfMHzText(step, grid, decimalSeparator); });
}

Parsed<Ratios> sweepOfRatioText(std::string_view text) {
    return sweepOf(text, "8750:10800:10", ratioOfRatioText, ratioStepOf);
}

Parsed<Ratios> listOfText(std::string_view text, const Grid& grid) {
    Ratios ratios;
    std::size_t number = 0;
    for (std::size_t from = 0; from < text.size(); ++number) {
        std::size_t end = text.find('\n', from);
        end = end == std::string_view::npos ? text.size() : end;
        std::string_view line = text.substr(from, end - from);
        from = end + 1;
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        const ParsedRatio parsed = entryOf(line, grid);
        if (!parsed) {
            return {{}, "line " + std::to_string(number + 1) + " " + quoted(line) + ": " + parsed.problem};
        }
        ratios.push_back(parsed.ratio);
    }
    if (ratios.empty()) {
        return {{}, "no frequency or ratio in it: give one a line, in MHz (98.2) or as a ratio (9820); # starts a comment"};
    }
    return {ratios, ""};
}

Parsed<std::chrono::milliseconds> dwellOfText(std::string_view text) {
    const auto milliseconds = millisecondsOf(text);
    if (!milliseconds || *milliseconds > kLongestDwell.count()) {
        return {{}, "the dwell must be a time from 0ms to " + std::to_string(kLongestDwell.count() / 1000) +
                        "s, in ms or s (such as 50ms or 2s)"};
    }
    return {std::chrono::milliseconds(*milliseconds), ""};
}

Parsed<std::optional<std::int32_t>> passesOfText(std::string_view text) {
    if (text == kForever) {
        return {std::nullopt, ""};
    }
    std::int32_t passes = 0;
    const Range allowed{1, kMostPasses};
    if (!readWholeNumber(text, passes) || !allowed.holds(passes)) {
        return {{}, wholeNumberRule("the repeat", allowed) + ", or " + std::string(kForever)};
    }
    return {passes, ""};
}

Sweep::Sweep(SweepPlan plan, std::function<SweepClock::time_point()> now)
    : plan_(std::move(plan)), now_(std::move(now)) {}

bool Sweep::done() const {
    const auto frames = plan_.frames();
    return stopped_ || (frames && sent_ >= *frames);
}

void Sweep::sendNext(Tuner& tuner) {
    tuner.setRatio(nextRatio());
    tuner.sendWordA();
    ++sent_;
    nextDue_ = now_() + plan_.dwell;
}

std::string Sweep::stepText() const {
    const auto frames = plan_.frames();
    return "step " + std::to_string(sent_) + (frames ? " of " + std::to_string(*frames) : "");
}

std::string Sweep::progressText(const Grid& grid, std::string_view decimalSeparator) const {
    return stepText() + ": " + frequencyText(lastRatio(), grid, decimalSeparator) + " MHz (ratio " +
           std::to_string(lastRatio()) + ")";
}

std::string Sweep::reachedText(const Grid& grid, std::string_view decimalSeparator) const {
    if (sent_ == 0) {
        return "before the first step";
    }
    return "after " + stepText() + " (" + frequencyText(lastRatio(), grid, decimalSeparator) + " MHz, ratio " +
           std::to_string(lastRatio()) + ")";
}

bool waitUntil(SweepClock::time_point due, const std::function<bool()>& stopRequested) {
    for (;;) {
        if (stopRequested()) {
            return false;
        }
        const SweepClock::time_point now = SweepClock::now();
        if (now >= due) {
            return true;
        }
        std::this_thread::sleep_until(std::min(due, now + kStopLook));
    }
}

}  // namespace saa1057
