// The Draw key over real settings files: counts over many draws held to bounds computed here, the no-repeat
// round across writers and edits, the two targets of one write, and today's draw kept where no key is set.
#include "engine/draw/Selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/model/Settings.h"
#include "engine/writing/SignatureWriter.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

// The chance that a correct draw fails one bound check; the checks of a whole run stay far below one in a million.
constexpr double kFalseFailure = 1e-9;

// The z for which a normal variable lies beyond ±z with probability alpha, by bisection on erfc.
double TwoSidedZ(double alpha) {
    double low = 0, high = 40;
    for (int i = 0; i < 200; ++i) {
        double mid = (low + high) / 2;
        (std::erfc(mid / std::sqrt(2.0)) > alpha ? low : high) = mid;
    }
    return high;
}

// A binomial count of n trials at probability p within z standard deviations of its mean (plus one for the
// continuity of a count).
void ExpectBinomialCount(std::uint64_t count, std::uint64_t n, double p, const std::string& what) {
    const double mean = n * p;
    const double bound = TwoSidedZ(kFalseFailure) * std::sqrt(n * p * (1 - p)) + 1;
    EXPECT_LE(std::abs(static_cast<double>(count) - mean), bound)
        << what << ": " << count << " of " << n << ", expected " << mean << " ± " << bound;
}

// A settings file whose entries are their own names, each opened by the comment line given.
std::string SettingsFile(const std::string& files, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text = "[Files]\r\nSigFile=sig.txt\r\n" + files + "[Header]\r\n-- \r\n;\r\n[Body]\r\n";
    for (const auto& [comment, name] : entries) {
        text += comment + "\r\n" + name + "\r\n";
    }
    return text + ";\r\n";
}

// The entry of a signature of a one-line header and a one-line entry, whichever line ends the build writes.
std::string EntryOf(const std::string& signature) {
    std::string text;
    for (char c : signature) {
        if (c != '\r') text.push_back(c);
    }
    const std::string::size_type headerEnd = text.find('\n');
    if (headerEnd == std::string::npos || headerEnd + 1 >= text.size()) return "(none)";
    return text.substr(headerEnd + 1, text.find('\n', headerEnd + 1) - headerEnd - 1);
}

class SelectionTest : public testing::Test {
public:
    SelectionTest() : inDir_(dir_.Path()) {}

    // A writer as a program holds one: the settings loaded from the file, seeded once, for many writes.
    struct Program {
        Program(const TempDir& dir, engine::MonthDay today, std::uint64_t seed = 0)
            : settings(engine::LoadSettings(dir.Path("Orvo.ini"))),
              writer(settings, dir.Path("Orvo.ini"),
                     {[] { return 0u; }, [this](const std::string& m) { warnings.push_back(m); }, [] {}},
                     seed == 0 ? engine::SelectionSources{nullptr, [today] { return today; }}
                               : engine::SelectionSources{[seed] { return seed; }, [today] { return today; }}) {}

        // The entries of the two targets after one write.
        std::pair<std::string, std::string> Write(const TempDir& dir) {
            writer.WriteNewSignatures();
            return {EntryOf(dir.Read("sig.txt")), dir.Exists("sig2.txt") ? EntryOf(dir.Read("sig2.txt")) : ""};
        }

        engine::TSettings settings;
        std::vector<std::string> warnings;
        engine::SignatureWriter writer;
    };

protected:
    // How often each entry reached the primary target (and with alternate the alternate one) over n writes.
    std::map<std::string, std::uint64_t> Counts(int n, bool alternate = false, engine::MonthDay today = {6, 15}) {
        Program program(dir_, today);
        std::map<std::string, std::uint64_t> counts;
        for (int i = 0; i < n; ++i) {
            auto [primary, second] = program.Write(dir_);
            ++counts[alternate ? second : primary];
        }
        EXPECT_TRUE(program.warnings.empty());
        return counts;
    }

    TempDir dir_;
    testing_support::ScopedWorkingDirectory inDir_;
};

struct CountCase {
    const char* name;
    std::string draw;
    std::vector<std::pair<std::string, std::string>> entries;
    engine::MonthDay today;
    bool alternate;                          // count the Sig2File target
    std::map<std::string, double> expected;  // each entry's share; an entry not named never comes
};

class DrawCounts : public SelectionTest, public testing::WithParamInterface<CountCase> {};

TEST_P(DrawCounts, MatchTheSharesTheAttributesGive) {
    const CountCase& c = GetParam();
    dir_.Write("Orvo.ini",
               SettingsFile("Draw=" + c.draw + "\r\n" + (c.alternate ? "Sig2File=sig2.txt\r\n" : ""), c.entries));
    constexpr int kWrites = 2000;
    const std::map<std::string, std::uint64_t> counts = Counts(kWrites, c.alternate, c.today);
    for (const auto& [entry, count] : counts) {
        EXPECT_TRUE(c.expected.count(entry)) << entry << " came " << count << " times";
    }
    for (const auto& [entry, share] : c.expected) {
        auto found = counts.find(entry);
        ExpectBinomialCount(found == counts.end() ? 0 : found->second, kWrites, share, entry);
    }
}

const std::vector<std::pair<std::string, std::string>> kPlain = {{";", "A"}, {";", "B"}, {";", "C"}, {";", "D"}};
const std::vector<std::pair<std::string, std::string>> kWeights = {
    {"; weight=3", "A"}, {";", "B"}, {"; weight=0", "Z"}, {"; Weight=2 a remark", "C"}};
const std::vector<std::pair<std::string, std::string>> kDated = {
    {"; dates=12-24..12-26", "Xmas"}, {"; dates=12-31..01-01,02-29", "New"}, {";", "A"}, {"; weight=3", "B"}};
const std::vector<std::pair<std::string, std::string>> kSets = {
    {"; for=1", "Work"}, {"; for=1 weight=2", "Office"}, {"; for=2", "Home"}, {";", "Any"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawCounts,
    testing::Values(
        CountCase{"PlainEntriesAreEquallyLikely",
                  "Weighted",
                  kPlain,
                  {6, 15},
                  false,
                  {{"A", .25}, {"B", .25}, {"C", .25}, {"D", .25}}},
        CountCase{"WeightsGiveShares", "Weighted", kWeights, {6, 15}, false, {{"A", .5}, {"B", 1 / 6.}, {"C", 1 / 3.}}},
        CountCase{
            "ShuffleKeepsTheShares", "shuffle", kWeights, {6, 15}, false, {{"A", .5}, {"B", 1 / 6.}, {"C", 1 / 3.}}},
        CountCase{"ADayWithDatedEntriesDrawsAmongThemAlone", "Weighted", kDated, {12, 25}, false, {{"Xmas", 1}}},
        CountCase{"ARangeRunsOverTheNewYear", "Weighted", kDated, {1, 1}, false, {{"New", 1}}},
        CountCase{"ASingleDayOfALeapYear", "Weighted", kDated, {2, 29}, false, {{"New", 1}}},
        CountCase{"OtherDaysLeaveDatedEntriesOut", "Weighted", kDated, {1, 2}, false, {{"A", .25}, {"B", .75}}},
        CountCase{"ThePrimaryTargetGetsItsSet",
                  "Weighted",
                  kSets,
                  {6, 15},
                  false,
                  {{"Work", .25}, {"Office", .5}, {"Any", .25}}},
        // Any, drawn for the primary target a quarter of the time, then goes to the alternate one no more.
        CountCase{"TheAlternateTargetGetsItsSet",
                  "Weighted",
                  kSets,
                  {6, 15},
                  true,
                  {{"Home", .5 + .25 / 2}, {"Any", .5 - .25 / 2}}}),
    [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST_F(SelectionTest, TwoTargetsOfOneWriteGetDifferentEntries) {
    for (const char* draw : {"Weighted", "Shuffle"}) {
        dir_.Write("Orvo.ini", SettingsFile(std::string("Draw=") + draw + "\r\nSig2File=sig2.txt\r\n",
                                            {{";", "A"}, {"; weight=5", "B"}}));
        Program program(dir_, {6, 15});
        std::map<std::string, int> primaries;
        for (int i = 0; i < 400; ++i) {
            auto [primary, second] = program.Write(dir_);
            ASSERT_NE(primary, second) << draw << " write " << i;
            ++primaries[primary];
        }
        // Weighted draws each for itself; in Shuffle's rounds the weight-5 entry outlasts the other, so which
        // target gets which settles after the first write.
        if (std::string(draw) == "Weighted") {
            EXPECT_EQ(primaries.size(), 2u);
        }
    }
}

// The entries of targets 1 to count after one write of a program whose file names Sig2File to SigNFile.
std::vector<std::string> TargetEntries(SelectionTest::Program& program, const TempDir& dir, int count) {
    program.writer.WriteNewSignatures();
    std::vector<std::string> entries;
    for (int n = 1; n <= count; ++n) {
        entries.push_back(EntryOf(dir.Read(n == 1 ? "sig.txt" : "sig" + std::to_string(n) + ".txt")));
    }
    return entries;
}

std::string TargetKeys(int count) {
    std::string keys;
    for (int n = 2; n <= count; ++n) {
        const std::string number = std::to_string(n);
        keys += "Sig" + number + "File=sig" + number + ".txt\r\n";
    }
    return keys;
}

TEST_F(SelectionTest, TargetsGetEntriesOfTheirOwnWheneverTheEntriesAllowIt) {
    // A drawn first for target 3 would leave target 4 nothing of its own, and the other entries are each for
    // one target: only A, B, C, D in that order gives each its own, and so it comes every time.
    dir_.Write("Orvo.ini", SettingsFile("Draw=Weighted\r\n" + TargetKeys(4),
                                        {{"; for=1", "A"}, {"; for=2", "B"}, {";", "C"}, {"; for=4", "D"}}));
    Program program(dir_, {6, 15});
    for (int i = 0; i < 150; ++i) {
        ASSERT_EQ(TargetEntries(program, dir_, 4), (std::vector<std::string>{"A", "B", "C", "D"})) << "write " << i;
    }
    // Where no assignment exists the targets share as few as they must: target 3 and 4 both want the one entry.
    dir_.Write("Orvo.ini", SettingsFile("Draw=Weighted\r\n" + TargetKeys(4),
                                        {{"; for=3", "X"}, {"; for=4", "X"}, {";", "Y"}, {";", "Z"}}));
    Program sharing(dir_, {6, 15});
    for (int i = 0; i < 50; ++i) {
        const std::vector<std::string> entries = TargetEntries(sharing, dir_, 4);
        ASSERT_NE(entries[0], entries[1]) << "write " << i;
        ASSERT_EQ(entries[2], "X");
        ASSERT_EQ(entries[3], "X");
    }
    // Where no complete assignment exists, as many targets as can get one of their own still do: only target 4,
    // whose one entry for it weighs nothing, must share C, and target 3 keeps C as its own.
    dir_.Write("Orvo.ini", SettingsFile("Draw=Weighted\r\n" + TargetKeys(4),
                                        {{"; for=1", "A"}, {"; for=2", "B"}, {";", "C"}, {"; for=4 weight=0", "D"}}));
    Program partial(dir_, {6, 15});
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(TargetEntries(partial, dir_, 4), (std::vector<std::string>{"A", "B", "C", "C"})) << "write " << i;
    }
}

TEST_F(SelectionTest, AWeightedDrawOverMoreEntriesThanItKeepsKeepsTheShares) {
    // Forty entries, far more than a target keeps while the file passes: two heavy ones among light ones. Target
    // 1 draws in proportion to the weights, target 2 the same among what target 1 left.
    std::vector<std::pair<std::string, std::string>> entries;
    std::vector<double> weights;
    for (int k = 1; k <= 40; ++k) {
        const int weight = k == 7 ? 20 : k == 33 ? 10 : 1;
        entries.push_back({"; weight=" + std::to_string(weight), "E" + std::to_string(k)});
        weights.push_back(weight);
    }
    dir_.Write("Orvo.ini", SettingsFile("Draw=Weighted\r\n" + TargetKeys(3), entries));
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    const auto secondShare = [&](std::size_t j) {
        double share = 0;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (i != j) share += weights[i] / total * weights[j] / (total - weights[i]);
        }
        return share;
    };
    constexpr int kWrites = 2000;
    Program program(dir_, {6, 15});
    std::map<std::string, std::uint64_t> first, second;
    for (int i = 0; i < kWrites; ++i) {
        const std::vector<std::string> drawn = TargetEntries(program, dir_, 3);
        ASSERT_TRUE(drawn[0] != drawn[1] && drawn[1] != drawn[2] && drawn[0] != drawn[2]);
        ++first[drawn[0]];
        ++second[drawn[1]];
    }
    for (const std::size_t j : {std::size_t{6}, std::size_t{32}, std::size_t{0}, std::size_t{39}}) {
        const std::string name = "E" + std::to_string(j + 1);
        ExpectBinomialCount(first[name], kWrites, weights[j] / total, "target 1 " + name);
        ExpectBinomialCount(second[name], kWrites, secondShare(j), "target 2 " + name);
    }
}

// The draws of one folder in order, with a new program every few writes, as launchers are: the round lives in
// the state file, not in the program.
std::vector<std::string> DrawsOfPrograms(const TempDir& dir, int programs, int writesEach, bool alternate) {
    std::vector<std::string> sequence;
    for (int program = 0; program < programs; ++program) {
        SelectionTest::Program writer(dir, {6, 15});
        for (int i = 0; i < writesEach; ++i) {
            auto [primary, second] = writer.Write(dir);
            sequence.push_back(primary);
            if (alternate) sequence.push_back(second);
        }
    }
    return sequence;
}

// Each run of roundSize draws from the start holds every entry its weight's times.
void ExpectRounds(const std::vector<std::string>& sequence, std::size_t roundSize,
                  const std::map<std::string, int>& expected) {
    for (std::size_t start = 0; start + roundSize <= sequence.size(); start += roundSize) {
        std::map<std::string, int> round;
        for (std::size_t i = start; i < start + roundSize; ++i) ++round[sequence[i]];
        EXPECT_EQ(round, expected) << "round from draw " << start;
    }
}

TEST_F(SelectionTest, ShuffleBringsEveryEntryOnceBeforeAnyAgainAcrossProgramsAndTargets) {
    std::vector<std::pair<std::string, std::string>> entries;
    std::map<std::string, int> once;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G"}) {
        entries.push_back({";", name});
        once[name] = 1;
    }
    dir_.Write("Orvo.ini", SettingsFile("Draw=Shuffle\r\nSig2File=sig2.txt\r\n", entries));
    // Seven entries and two targets: the rounds end after either target's draw.
    const std::vector<std::string> sequence = DrawsOfPrograms(dir_, 14, 3, true);
    ExpectRounds(sequence, 7, once);
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        EXPECT_NE(sequence[i], sequence[i - 1]) << "draw " << i;
    }
    EXPECT_TRUE(dir_.Exists("Orvo.drw"));
}

TEST_F(SelectionTest, ShuffleBringsAnEntryOfWeightNNTimesInEachRound) {
    dir_.Write("Orvo.ini", SettingsFile("Draw=Shuffle\r\n", {{";", "A"}, {"; weight=3", "B"}, {";", "C"}}));
    ExpectRounds(DrawsOfPrograms(dir_, 10, 5, false), 5, {{"A", 1}, {"B", 3}, {"C", 1}});
}

TEST_F(SelectionTest, ShuffleStartsEachRoundWithAnyEntryAlike) {
    dir_.Write("Orvo.ini", SettingsFile("Draw=Shuffle\r\n", kPlain));
    constexpr int kRounds = 2000;
    std::map<std::string, std::uint64_t> firsts;
    for (int i = 0; i < kRounds; ++i) {
        std::filesystem::remove(dir_.Path("Orvo.drw"));
        ++firsts[Program(dir_, {6, 15}).Write(dir_).first];
    }
    for (const char* entry : {"A", "B", "C", "D"}) {
        ExpectBinomialCount(firsts[entry], kRounds, .25, entry);
    }
}

TEST_F(SelectionTest, AnEditedBodyStartsAFreshRound) {
    dir_.Write("Orvo.ini", SettingsFile("Draw=Shuffle\r\n", kPlain));
    Program program(dir_, {6, 15});
    std::set<std::string> before;
    for (int i = 0; i < 3; ++i) before.insert(program.Write(dir_).first);
    // Reordered: the round so far does not count, so all four come in the next four draws.
    dir_.Write("Orvo.ini", SettingsFile("Draw=Shuffle\r\n", {{";", "D"}, {";", "C"}, {";", "B"}, {";", "A"}}));
    std::set<std::string> after;
    for (int i = 0; i < 4; ++i) after.insert(program.Write(dir_).first);
    EXPECT_EQ(after, (std::set<std::string>{"A", "B", "C", "D"}));
}

TEST_F(SelectionTest, AStateFileThatIsNotOursStartsAFreshRound) {
    dir_.Write("Orvo.ini", SettingsFile("Draw=Shuffle\r\n", kPlain));
    for (const std::string& state :
         {std::string("garbage\r\n"), std::string("Orvo95 draw state 1\r\nlist=zz\r\n"), std::string(),
          std::string("Orvo95 draw state 1\r\nlist=0\r\nlast=99999999999999999999\r\n1 4294967296\r\n")}) {
        dir_.Write("Orvo.drw", state);
        Program program(dir_, {6, 15});
        std::set<std::string> round;
        for (int i = 0; i < 4; ++i) round.insert(program.Write(dir_).first);
        EXPECT_EQ(round, (std::set<std::string>{"A", "B", "C", "D"})) << testing::PrintToString(state);
        EXPECT_EQ(dir_.Read("Orvo.drw").rfind("Orvo95 draw state 1\r\nlist=", 0), 0u);
    }
}

TEST_F(SelectionTest, ShuffleWhereNoStateCanBeKeptDrawsAsAnOrdinaryDrawAndSaysNothing) {
    dir_.Write("Orvo.ini", SettingsFile("Draw=Shuffle\r\n", kPlain));
    // A folder in the lock file's place stands for a folder that cannot be written.
    std::filesystem::create_directory(dir_.Path("Orvo.drw.lck"));
    const std::map<std::string, std::uint64_t> counts = Counts(400);
    EXPECT_EQ(counts.size(), 4u);
    EXPECT_FALSE(dir_.Exists("Orvo.drw"));
}

TEST_F(SelectionTest, TheGeneratorIsSeededOncePerProgramFromTheSeedSource) {
    dir_.Write("Orvo.ini", SettingsFile("Draw=Weighted\r\n", kPlain));
    // Programs with the same seed draw the same sequence, whatever the clock; different seeds differ.
    auto sequence = [this](std::uint64_t seed) {
        Program program(dir_, {6, 15}, seed);
        std::string drawn;
        for (int i = 0; i < 40; ++i) drawn += program.Write(dir_).first;
        return drawn;
    };
    EXPECT_EQ(sequence(7), sequence(7));
    EXPECT_NE(sequence(7), sequence(8));
    const std::string drawn = sequence(7);
    EXPECT_EQ(std::set<char>(drawn.begin(), drawn.end()).size(), 4u);
}

TEST_F(SelectionTest, AttributesWithoutADrawKeyChangeNothing) {
    // Today's draw: the clock's seed picks entry k among Sigs, weights and sets or not.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"; weight=0", "A"}, {"; for=2", "B"}, {"; dates=01-01", "C"}, {";", "D"}};
    for (const char* draw : {"", "Draw=\r\n", "Draw=Sometimes\r\n"}) {
        dir_.Write("Orvo.ini", SettingsFile(std::string(draw) + "Sigs=4\r\n", entries));
        const engine::TSettings settings = engine::LoadSettings(dir_.Path("Orvo.ini"));
        for (std::uint32_t seed : {0u, 1u, 12345678u, 86399999u}) {
            engine::Random random;
            random.Reseed(seed);
            const std::string expected(1, static_cast<char>('A' + random.Draw(4)));
            engine::SignatureWriter writer(settings, dir_.Path("Orvo.ini"),
                                           {[seed] { return seed; }, nullptr, nullptr});
            writer.WriteNewSignatures();
            EXPECT_EQ(EntryOf(dir_.Read("sig.txt")), expected) << draw << " seed " << seed;
        }
        EXPECT_FALSE(dir_.Exists("Orvo.drw"));
    }
}

TEST_F(SelectionTest, NothingToDrawGivesTheHeaderAlone) {
    dir_.Write("Orvo.ini", SettingsFile("Draw=Weighted\r\n", {{"; weight=0", "A"}, {"; for=2", "B"}}));
    Program program(dir_, {6, 15});
    EXPECT_EQ(program.Write(dir_).first, "(none)");
    EXPECT_EQ(dir_.Read("sig.txt").substr(0, 3), "-- ");
}

}  // namespace
