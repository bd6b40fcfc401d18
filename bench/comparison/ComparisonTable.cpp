/*
 * Adds up each contender's frame sizes by stage and prints them with one column per contender and
 * a closing ratio column. ContenderTally::count gathers the numbers, add stores a finished tally
 * under its name, and print formats them through the helpers here. Since add takes the tally by
 * value, counting has to be finished before it is handed over.
 */
#include "bench/comparison/ComparisonTable.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace morrowg1::bench {

namespace {

bool isShimmer(Stage stage) {
    return stage == Stage::Shimmer || stage == Stage::ShimmerUnderCredits;
}

// 12,345: the figures are read by people.
std::string grouped(std::size_t number) {
    const std::string digits = std::to_string(number);
    std::string text;
    for (std::size_t index = 0; index < digits.size(); ++index) {
        // A comma goes in wherever a multiple of three digits remains: for 12345 that is at index
        // 2, with three left, giving 12,345.
        if (index > 0 && (digits.size() - index) % 3 == 0) {
            text += ',';
        }
        text += digits[index];
    }
    return text;
}

// Shimmer stages show the mean bytes per frame, other stages their total. A shimmer stage without
// frames gives a dash, which also avoids dividing by zero.
std::string figure(const ContenderTally& tally, Stage stage) {
    const auto index = static_cast<std::size_t>(stage);
    if (!isShimmer(stage)) {
        return grouped(tally.bytes[index]);
    }
    if (tally.frames[index] == 0) {
        return "-";
    }
    const double mean =
        static_cast<double>(tally.bytes[index]) / static_cast<double>(tally.frames[index]);
    // From 1000 on the decimal is dropped and the mean rounded to the nearest whole: 1234.5
    // becomes 1,235, while 87.25 keeps one decimal.
    if (mean >= 1000) {
        return grouped(static_cast<std::size_t>(mean + 0.5));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", mean);
    return text;
}

std::string ratio(double numerator, double denominator) {
    if (denominator == 0) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", numerator / denominator);
    return text;
}

}  // namespace

// Called once per frame. The largest frame is kept across both shimmer stages together, not for
// each of them.
void ContenderTally::count(Stage stage, std::size_t frameBytes) {
    const auto index = static_cast<std::size_t>(stage);
    bytes[index] += frameBytes;
    ++frames[index];
    if (isShimmer(stage)) {
        largestShimmerFrame = std::max(largestShimmerFrame, frameBytes);
    }
}

std::size_t ContenderTally::total() const {
    std::size_t sum = 0;
    for (const std::size_t stageBytes : bytes) {
        sum += stageBytes;
    }
    return sum;
}

void ComparisonTable::add(std::string name, ContenderTally tally) {
    contenders_.emplace_back(std::move(name), std::move(tally));
}

// The name must have been added before, as the search result is used without a check. With
// duplicate names the first one added is found.
const ContenderTally& ComparisonTable::tallyOf(const std::string& name) const {
    return std::find_if(contenders_.begin(), contenders_.end(),
                        [&name](const auto& contender) { return contender.first == name; })
        ->second;
}

bool ComparisonTable::print(std::ostream& out, const std::string& numerator,
                            const std::string& denominator) const {
    const ContenderTally& top = tallyOf(numerator);
    const ContenderTally& bottom = tallyOf(denominator);
    out << "| bytes |";
    for (const auto& [name, tally] : contenders_) {
        out << ' ' << name << " |";
    }
    out << ' ' << numerator << " / " << denominator << " |\n|---|";
    // One column more than there are contenders, for the ratio; the label column's rule is already
    // written above.
    for (std::size_t column = 0; column <= contenders_.size(); ++column) {
        out << "---:|";
    }
    out << '\n';
    // The cell function gives the printed text and the value function the number for the ratio. On
    // shimmer rows the text is a mean but the ratio divides total bytes, which equals the ratio of
    // the means when both contenders counted the same number of frames.
    const auto row = [&](const std::string& label,
                         const std::function<std::string(const ContenderTally&)>& cell,
                         const std::function<double(const ContenderTally&)>& value) {
        out << "| " << label << " |";
        for (const auto& contender : contenders_) {
            out << ' ' << cell(contender.second) << " |";
        }
        out << ' ' << ratio(value(top), value(bottom)) << " |\n";
    };
    for (std::size_t index = 0; index < kStageCount; ++index) {
        const auto stage = static_cast<Stage>(index);
        row(
            std::string(stageName(stage)),
            [stage](const ContenderTally& tally) { return figure(tally, stage); },
            [index](const ContenderTally& tally) {
                return static_cast<double>(tally.bytes[index]);
            });
        // The largest frame gets its own row right after the first shimmer row, though it covers
        // the later shimmer under the credits too.
        if (stage == Stage::Shimmer) {
            row(
                "shimmer frame, largest",
                [](const ContenderTally& tally) { return grouped(tally.largestShimmerFrame); },
                [](const ContenderTally& tally) {
                    return static_cast<double>(tally.largestShimmerFrame);
                });
        }
    }
    row(
        "whole intro", [](const ContenderTally& tally) { return grouped(tally.total()); },
        [](const ContenderTally& tally) { return static_cast<double>(tally.total()); });
    // Every wrong screen is reported below the table before the result is returned, not just the
    // first.
    bool allRight = true;
    for (const auto& [name, tally] : contenders_) {
        if (!tally.wrongScreen.empty()) {
            out << "\n**" << name << " left a wrong screen** at " << tally.wrongScreen << '\n';
            allRight = false;
        }
    }
    return allRight;
}

}  // namespace morrowg1::bench
