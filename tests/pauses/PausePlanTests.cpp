/*
 * Checks how a list of pause candidates becomes a plan of timed pauses under a reading mode, a
 * speed and a start index. Worked examples and limit cases come first, with sums small enough to
 * follow by hand. A plain quadratic selection then serves as the model for random lists, and
 * finally general rules are checked on plans built from whole texts, which pass through
 * tokenizing, detection and resolving before the plan is made. The skip causes are asked for
 * separately, from the finished plan and its mode, so many tests check both the plan and the
 * causes derived from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>

#include "pauses/PausePlan.hpp"
#include "tests/pauses/PausePrinting.hpp"
#include "text/Tokens.hpp"

namespace quillmark {

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks its printers up by
inline void PrintTo(SkipCause cause, std::ostream* os) {
    *os << (cause == SkipCause::tooClose ? "tooClose" : "overBudget");
}

namespace {

using Candidates = std::vector<PauseCandidate>;
using Causes = std::vector<SkipCause>;
using R = PauseReason;
using Mode = SmartPauseMode;

PauseCandidate at(std::int64_t index, PauseReason reason) {
    return makeCandidate(index, reason);
}

// Changes the duration alone, on a copy. The priority and reason stay as they were, which is what
// a selected candidate looks like after the cap has shortened it.
PauseCandidate withDuration(PauseCandidate c, std::int64_t durationMs) {
    c.durationMs = durationMs;
    return c;
}

// At 300 wpm a word lasts 200 ms, so 100 words take 20000 ms; the budget is a tenth of that and
// the cap 1.8 words, or 360 ms. The 700 and 550 ms pauses shrink to 360, while 350 and 125 pass
// unchanged: 360 + 360 + 350 + 125 = 1195. Index 45 is only 5 from the chosen 40, under the
// spacing of 12.
TEST(SmartPausePlan, BalancedWorkedExampleSkipsTheCandidateNearAChosenPause) {
    const Candidates resolved = {at(99, R::paragraphBoundary), at(40, R::sentenceEndDense),
                                 at(20, R::sentenceEnd), at(45, R::sentenceEnd),
                                 at(60, R::clauseBoundary)};
    const SmartPausePlan plan(resolved, 100, Mode::balanced, 300, 0);
    EXPECT_EQ(plan.candidates, resolved);
    EXPECT_EQ(plan.budgetMs, 2000);
    EXPECT_EQ(plan.selected, (Candidates{withDuration(at(99, R::paragraphBoundary), 360),
                                         withDuration(at(40, R::sentenceEndDense), 360),
                                         at(20, R::sentenceEnd), at(60, R::clauseBoundary)}));
    EXPECT_EQ(plan.skipped, (Candidates{at(45, R::sentenceEnd)}));
    EXPECT_EQ(plan.totalPauseMs, 1195);
    EXPECT_EQ(plan.pauseMsByBoundaryIndex,
              (BoundaryMap{{99, 360}, {40, 360}, {20, 350}, {60, 125}}));
    EXPECT_EQ(plan.reasonByBoundaryIndex(),
              (std::map<std::int64_t, PauseReason>{{99, R::paragraphBoundary},
                                                   {40, R::sentenceEndDense},
                                                   {20, R::sentenceEnd},
                                                   {60, R::clauseBoundary}}));
    EXPECT_EQ(skipCauses(plan, Mode::balanced), (Causes{SkipCause::tooClose}));

    // Selection considers candidates by priority, then index, whatever the list order.
    const Candidates reversed(resolved.rbegin(), resolved.rend());
    // Indexes 20 and 45 share priority 55, so only the index decides between them. The reversed
    // list would swap them if the order given mattered.
    const SmartPausePlan fromReversed(reversed, 100, Mode::balanced, 300, 0);
    EXPECT_EQ(fromReversed.selected, plan.selected);
    EXPECT_EQ(fromReversed.skipped, plan.skipped);
}

// 60 words at 200 ms give 12000 ms, and light allows a twentieth: 600. After two pauses capped to
// 220 the total is 440. The question would add 220 and reach 660, so it is skipped; the later
// clause adds 125 and fits at 565. A budget skip therefore must not end the selection loop.
TEST(SmartPausePlan, LightWorkedExampleGoesOnAfterABudgetSkip) {
    const Candidates resolved = {at(59, R::paragraphBoundary), at(30, R::sentenceEndDense),
                                 at(10, R::question), at(5, R::clauseBoundary)};
    const SmartPausePlan plan(resolved, 60, Mode::light, 300, 0);
    EXPECT_EQ(plan.budgetMs, 600);
    EXPECT_EQ(plan.selected, (Candidates{withDuration(at(59, R::paragraphBoundary), 220),
                                         withDuration(at(30, R::sentenceEndDense), 220),
                                         at(5, R::clauseBoundary)}));
    // The skipped question keeps its own 500 ms and does not block index 5.
    EXPECT_EQ(plan.skipped, (Candidates{at(10, R::question)}));
    EXPECT_EQ(plan.totalPauseMs, 565);
    EXPECT_EQ(plan.pauseMsByBoundaryIndex, (BoundaryMap{{59, 220}, {30, 220}, {5, 125}}));
    // Index 5, chosen later, lies within the spacing of 10; the skip was still for the budget.
    EXPECT_EQ(skipCauses(plan, Mode::light), (Causes{SkipCause::overBudget}));
}

TEST(SelectPauses, BudgetAndCapFollowTheModeAndSpeed) {
    struct Case {
        Mode mode;
        std::int64_t wordCount;
        std::int64_t wpm;
        std::int64_t budgetMs;
        std::int64_t capMs;
    };
    const Case cases[] = {
        {Mode::light, 1000, 100, 30000, 660},
        {Mode::balanced, 1000, 100, 60000, 1080},
        {Mode::deep, 1000, 100, 108000, 1560},
        {Mode::light, 1000, 300, 10000, 220},
        {Mode::balanced, 1000, 300, 20000, 360},
        {Mode::deep, 1000, 300, 36000, 520},
        {Mode::light, 1000, 1000, 3000, 66},
        {Mode::balanced, 1000, 1000, 6000, 108},
        {Mode::deep, 1000, 1000, 10800, 156},
        // Halves round away from zero: 312.5 and 562.5 (balanced), 82.5 (light).
        {Mode::balanced, 10, 192, 313, 563},
        {Mode::light, 1000, 800, 3750, 83},
        // Speeds below 1 count as 1: one word lasts a minute.
        {Mode::balanced, 10, 0, 60000, 108000},
        {Mode::balanced, 10, -5, 60000, 108000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << rawValue(c.mode) << " " << c.wordCount << " words at " << c.wpm << " wpm");
        // The budget must be worked out even when there are no candidates to spend it on.
        EXPECT_EQ(selectPauses({}, c.mode, c.wordCount, c.wpm).budgetMs, c.budgetMs);
        // A long reading, so that the budget holds one pause of any capped length.
        const PauseSelection capped = selectPauses(
            {withDuration(at(0, R::sectionBoundary), 10'000'000)}, c.mode, 1'000'000, c.wpm);
        // Asserted rather than expected, because the next line reads element 0. The 10,000,000 ms
        // asked for lies above every cap in the table, so the duration that comes back is the cap
        // itself.
        ASSERT_EQ(capped.selected.size(), 1u);
        EXPECT_EQ(capped.selected[0].durationMs, c.capMs);
        EXPECT_EQ(capped.totalPauseMs, c.capMs);
    }
}

TEST(SelectPauses, TakesATotalEqualToTheBudgetButNotOneMillisecondMore) {
    // Balanced at 300 wpm over 100 words: budget 2000, cap 360, spacing 12.
    const Candidates fiveFull = {at(0, R::paragraphBoundary), at(12, R::paragraphBoundary),
                                 at(24, R::paragraphBoundary), at(36, R::paragraphBoundary),
                                 at(48, R::paragraphBoundary)};
    for (const std::int64_t last : {200, 201}) {
        SCOPED_TRACE(last);
        Candidates candidates = fiveFull;
        // A sentence end ranks below the paragraph boundaries, so it is considered last, when 5 ×
        // 360 = 1800 ms are spent. It stands exactly 12 after index 48 and is shorter than the
        // cap, which leaves the budget as the only limit that can reject it: 1800 + 200 fits, 1800
        // + 201 does not.
        candidates.push_back(withDuration(at(60, R::sentenceEnd), last));
        const SmartPausePlan plan(candidates, 100, Mode::balanced, 300, 0);
        EXPECT_EQ(plan.budgetMs, 2000);
        if (last == 200) {
            EXPECT_EQ(plan.totalPauseMs, 2000);
            EXPECT_EQ(plan.selected.size(), 6u);
            EXPECT_TRUE(plan.skipped.empty());
        } else {
            EXPECT_EQ(plan.totalPauseMs, 1800);
            EXPECT_EQ(plan.selected.size(), 5u);
            EXPECT_EQ(plan.skipped, (Candidates{candidates.back()}));
            EXPECT_EQ(skipCauses(plan, Mode::balanced), (Causes{SkipCause::overBudget}));
        }
    }
}

TEST(SelectPauses, AllowsPausesExactlyTheMinimumSpacingApart) {
    for (const Mode mode : {Mode::light, Mode::balanced, Mode::deep}) {
        // Read from the mode's own parameters, so the test follows the spacing if it is changed.
        const std::int64_t spacing = modeParameters(mode).minSpacing;
        // The lower-priority candidate on either side of the chosen one at 100.
        for (const std::int64_t side : {-1, 1}) {
            for (const std::int64_t distance : {spacing, spacing - 1}) {
                SCOPED_TRACE(testing::Message()
                             << rawValue(mode) << " side " << side << " distance " << distance);
                // The sentence end has priority 55 against 25 for the clause, so index 100 is
                // chosen first whichever side the other is on. Even in light mode 1000 words give
                // 10000 ms, so the budget cannot be what rejects the second.
                const PauseCandidate first = at(100, R::sentenceEnd);
                const PauseCandidate second = at(100 + side * distance, R::clauseBoundary);
                const SmartPausePlan plan({first, second}, 1000, mode, 300, 0);
                if (distance == spacing) {
                    EXPECT_EQ(plan.selected.size(), 2u);
                    EXPECT_TRUE(plan.skipped.empty());
                } else {
                    EXPECT_EQ(plan.selected.size(), 1u);
                    EXPECT_EQ(plan.skipped, (Candidates{second}));
                    EXPECT_EQ(skipCauses(plan, mode), (Causes{SkipCause::tooClose}));
                }
            }
        }
    }
}

TEST(SelectPauses, AgreesWithCheckingTheDistanceToEveryChosenPause) {
    // Boundaries crowded around zero, where windows of the spacing round toward minus infinity,
    // and some at the ends of the index range; durations below every cap, budgets that run out.
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    // Together with the lowest value this puts boundaries at both ends of the range, where a
    // signed subtraction or a neighbour lookup of the form index plus spacing would overflow.
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<std::int64_t> near(-40, 40);
    // The smallest cap at 300 wpm is 220 ms, so durations up to 100 are never shortened and the
    // model below can compare candidates unchanged.
    std::uniform_int_distribution<std::int64_t> duration(1, 100);
    std::uniform_int_distribution<int> reason(0, 10);
    std::uniform_int_distribution<int> count(0, 60);
    std::uniform_int_distribution<std::int64_t> words(0, 400);
    for (int n = 0; n < 2000; ++n) {
        // Index 0 is the off mode, which selects nothing; adding 1 cycles through light, balanced
        // and deep.
        const Mode mode = allSmartPauseModes()[1 + n % 3];
        Candidates list;
        for (int i = count(rng); i > 0; --i) {
            const std::int64_t offset = near(rng);
            // About one index in eight is moved to an end of the range: an offset of -3 becomes
            // lowest + 3, and 3 becomes highest - 3. Both stay inside the range because the sign
            // of the offset picks the end.
            const std::int64_t index = rng() % 8 != 0 ? offset
                                       : offset < 0   ? lowest - offset
                                                      : highest - offset;
            PauseCandidate c = at(index, static_cast<PauseReason>(reason(rng)));
            c.durationMs = duration(rng);
            list.push_back(c);
        }
        SCOPED_TRACE(testing::PrintToString(list));
        const PauseSelection selection = selectPauses(list, mode, words(rng), 300);
        Candidates order = list;
        // The sort must be stable. Candidates with the same priority and index tie under the
        // order, yet may differ in duration, and the one listed first has to be considered first.
        std::stable_sort(order.begin(), order.end(), priorityOrder);
        const auto spacing = static_cast<std::uint64_t>(modeParameters(mode).minSpacing);
        PauseSelection expected;
        // Taken from the result, not computed again: this test judges only which candidates are
        // taken, while the budget's own value is checked by the table of modes and speeds.
        expected.budgetMs = selection.budgetMs;
        if (expected.budgetMs == 0) {  // no words: nothing considered, the list left as it is
            order = list;
        }
        for (const PauseCandidate& c : order) {
            // Compares with every pause chosen so far, which is slow but plainly right, and so a
            // fit model for whatever faster lookup the selection uses.
            const bool close = std::any_of(
                expected.selected.begin(), expected.selected.end(), [&](const PauseCandidate& s) {
                    // The distance is taken in unsigned arithmetic, larger minus smaller, since
                    // the gap between the two ends of the range does not fit a signed 64-bit
                    // value. Wrapping gives the true distance for mixed signs too: for 3 and -2
                    // the result is 5.
                    const auto a = static_cast<std::uint64_t>(s.tokenBoundaryIndex);
                    const auto b = static_cast<std::uint64_t>(c.tokenBoundaryIndex);
                    return (s.tokenBoundaryIndex > c.tokenBoundaryIndex ? a - b : b - a) < spacing;
                });
            if (close || expected.totalPauseMs + c.durationMs > expected.budgetMs) {
                expected.skipped.push_back(c);
            } else {
                expected.selected.push_back(c);
                expected.totalPauseMs += c.durationMs;
            }
        }
        // An assertion ends the test at the first list that differs, and the trace above prints
        // that list.
        ASSERT_EQ(selection.selected, expected.selected);
        ASSERT_EQ(selection.skipped, expected.skipped);
        ASSERT_EQ(selection.totalPauseMs, expected.totalPauseMs);
    }
}

TEST(SmartPausePlan, ModeOffSkipsEveryEligibleCandidateInTheGivenOrder) {
    // Deliberately not in priority order: off keeps the order given.
    const Candidates candidates = {at(3, R::clauseBoundary), at(50, R::sectionBoundary),
                                   at(20, R::sentenceEnd), at(80, R::paragraphBoundary)};
    for (const std::int64_t wpm : {1, 300, 1000}) {
        for (const std::int64_t start : {0, 10}) {
            SCOPED_TRACE(testing::Message() << wpm << " wpm from " << start);
            const SmartPausePlan plan(candidates, 100, Mode::off, wpm, start);
            Candidates eligible;
            // Copying with a filter keeps the order. From start 10 the candidate at 3 drops out
            // altogether: it is neither selected nor skipped, though the plan's full candidate
            // list still holds it.
            std::copy_if(
                candidates.begin(), candidates.end(), std::back_inserter(eligible),
                [start](const PauseCandidate& c) { return c.tokenBoundaryIndex >= start; });
            EXPECT_EQ(plan.candidates, candidates);
            EXPECT_TRUE(plan.selected.empty());
            EXPECT_EQ(plan.skipped, eligible);
            EXPECT_EQ(plan.totalPauseMs, 0);
            EXPECT_EQ(plan.budgetMs, 0);
            EXPECT_TRUE(plan.pauseMsByBoundaryIndex.empty());
            EXPECT_TRUE(plan.reasonByBoundaryIndex().empty());
            // With nothing chosen there is no pause to be too close to, so each skip counts as one
            // for the budget.
            EXPECT_EQ(skipCauses(plan, Mode::off), Causes(eligible.size(), SkipCause::overBudget));
        }
    }
}

TEST(SmartPausePlan, EmptyInputsGiveAnEmptyPlan) {
    // No tokens and no candidates must equal a default plan in full, so no field may keep a trace
    // of the mode or speed.
    EXPECT_EQ(SmartPausePlan({}, 0, Mode::balanced, 300, 0), SmartPausePlan());
    const SmartPausePlan noCandidates({}, 100, Mode::balanced, 300, 0);
    EXPECT_EQ(noCandidates.budgetMs, 2000);
    EXPECT_TRUE(noCandidates.selected.empty());
    EXPECT_TRUE(noCandidates.skipped.empty());
}

TEST(SmartPausePlan, StartIndexLimitsTheCandidatesAndTheBudget) {
    const Candidates candidates = {at(99, R::paragraphBoundary), at(5, R::sentenceEnd),
                                   at(30, R::sentenceEnd)};
    // The 20 tokens before the start are no longer read, so they earn no budget: 80 × 200 ms =
    // 16000, a tenth of which is 1600. Index 5 lies before the start and appears in neither result
    // list.
    const SmartPausePlan fromTwenty(candidates, 100, Mode::balanced, 300, 20);
    EXPECT_EQ(fromTwenty.candidates, candidates);
    EXPECT_EQ(fromTwenty.budgetMs, 1600);  // 80 remaining tokens
    EXPECT_EQ(fromTwenty.selected, (Candidates{withDuration(at(99, R::paragraphBoundary), 360),
                                               at(30, R::sentenceEnd)}));
    EXPECT_TRUE(fromTwenty.skipped.empty());

    // A negative start counts as 0; otherwise it would add words to the remaining count and raise
    // the budget.
    EXPECT_EQ(SmartPausePlan(candidates, 100, Mode::balanced, 300, -7),
              SmartPausePlan(candidates, 100, Mode::balanced, 300, 0));

    // Past the end nothing remains to be read: budget 0, the late candidate skipped.
    const SmartPausePlan pastEnd({at(150, R::sentenceEnd), at(5, R::sentenceEnd)}, 100, Mode::deep,
                                 300, 120);
    // 100 tokens less a start of 120 would be negative, and the budget must stop at 0.
    EXPECT_EQ(pastEnd.budgetMs, 0);
    EXPECT_TRUE(pastEnd.selected.empty());
    EXPECT_EQ(pastEnd.skipped, (Candidates{at(150, R::sentenceEnd)}));
}

// The causes are derived after the fact, and two candidates of equal priority and index can leave
// the same plan lists in either order. Only the order in the plan's full candidate list then tells
// which was considered first, so it must be kept as given.
TEST(SkipCauses, TellsEqualRankCandidatesApartByTheirListOrder) {
    // Balanced at 300 wpm over 100 words: budget 2000, cap 360. Four chosen pauses leave 560,
    // then one of 250 leaves 310: a 700 (capped to 360) does not fit, a 300 does.
    const Candidates chosen = {at(0, R::sectionBoundary), at(15, R::sectionBoundary),
                               at(30, R::sectionBoundary), at(45, R::sectionBoundary),
                               withDuration(at(60, R::sectionBoundary), 250)};
    // Same index and same priority, so they rank equal and differ only in duration. Capped, this
    // one needs 360 ms where 310 are left; the other needs 300.
    const PauseCandidate longer{90, R::sentenceEnd, 55, 700};
    const PauseCandidate shorter{90, R::sentenceEnd, 55, 300};
    struct Case {
        const char* name;
        Candidates atNinety;
        Candidates skipped;
        Causes causes;
    };
    // Take «longer first»: nothing is chosen near 90 yet, so the longer fails on the budget and
    // the shorter is then taken, for a total of 1990. In «shorter first» the longer meets a pause
    // at its own boundary. It would break the budget as well, so when both limits are broken the
    // spacing is the cause reported.
    const Case cases[] = {
        // The same plan lists, told apart only by which of the two was considered first.
        {"longer first", {longer, shorter}, {longer}, {SkipCause::overBudget}},
        {"shorter first", {shorter, longer}, {longer}, {SkipCause::tooClose}},
        {"twins", {shorter, shorter}, {shorter}, {SkipCause::tooClose}},
        {"longer between twins",
         {shorter, longer, shorter},
         {longer, shorter},
         {SkipCause::tooClose, SkipCause::tooClose}},
        {"longer on both sides",
         {longer, shorter, longer},
         {longer, longer},
         {SkipCause::overBudget, SkipCause::tooClose}},
        {"twins of the longer",
         {longer, longer, shorter},
         {longer, longer},
         {SkipCause::overBudget, SkipCause::overBudget}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Candidates candidates = chosen;
        candidates.insert(candidates.end(), c.atNinety.begin(), c.atNinety.end());
        const SmartPausePlan plan(candidates, 100, Mode::balanced, 300, 0);
        // The shorter one must be chosen in every case, last and with its 300 ms uncapped.
        EXPECT_EQ(plan.selected.back(), shorter);
        EXPECT_EQ(plan.skipped, c.skipped);
        EXPECT_EQ(skipCauses(plan, Mode::balanced), c.causes);
    }
}

// Property checks over real and generated texts.

const char* const realTexts[] = {
    "How Quillmark works\n\nSelect text anywhere and press the hotkey. The reader opens in the "
    "middle of the screen, and the words come to you one at a time; the red letter stays put.\n\n"
    "Why it helps\n\nYour eyes stop jumping. However, speed is not everything: the key insight is "
    "that pauses, placed well, let structure register. In short, fewer pauses that matter.\n",
    "Shopping list:\n- apples\n- pears, ripe ones\n* bread\n12. Get milk\n\nDone? Yes!",
    "The economy grew 3.5% in 2024 (after a flat 2023), because exports rose; imports, oddly, "
    "fell. Therefore the deficit shrank. This means little on its own. A deficit is defined as "
    "spending beyond income, in other words borrowing. The takeaway: watch the trend, not the "
    "number. Nevertheless, on the other hand, some called it luck \xE2\x80\x94 well-known "
    "economists among them.\n\n* * *\n\nCHAPTER 2\n\nIt went on\xE2\x80\x94"
    "and on.",
};

// clang-format off
const char* const wordPool[] = {
    "the", "reading", "However", "but", "Butter", "means", "called", "takeaway", "in", "short",
    "5%", "2020", "3.5", "(see", "below)", "U.S.", "caf\xC3\xA9", "na\xC3\xAFve",
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xF0\x9F\x99\x82", "e\xCC\x81", "well-known",
    "state-of-the-art", "yes\xE2\x80\x94no", "\xE2\x80\x9Cquoted\xE2\x80\x9D", "don\xE2\x80\x99t",
    "x_1", "Title", "CHAPTER", "\xE2\x80\xA2", "\xE2\x80\x94", "*", "-",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one word, split to end the \x escape
    ("bad\xFF" "byte"),
};

// The plain space is repeated to make it the likeliest gap. The bare comma at the end has no space
// after it, so it glues two pieces together.
const char* const gapPool[] = {
    " ", " ", " ", " ", ", ", "; ", ": ", ". ", "? ", "! ", "?! ", ".\xE2\x80\x9D ",
    " \xE2\x80\x94 ", "\n", "\n\n", "\n \t\n", "\n- ", "\n* ", "\n12. ", "\t", "\xC2\xA0", ",",
};
// clang-format on

/// A random code point outside the surrogates, UTF-8 encoded.
std::string randomCharacter(std::mt19937& rng) {
    // Drawn as a 32-bit integer because the standard does not list char32_t among the types this
    // distribution may produce. Starting at 0x20 leaves out the low control characters; tabs and
    // line feeds come from the gaps.
    char32_t c = std::uniform_int_distribution<std::uint32_t>(0x20, 0x10FFFF)(rng);
    // Surrogates have no valid UTF-8 form, so a middle dot takes their place.
    if (c >= 0xD800 && c <= 0xDFFF) {
        c = U'\u00B7';
    }
    std::string out;
    // The limits are the largest values that one, two and three bytes can hold: 7, 11 and 16 bits.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The lead byte carries the top bits and each following byte six more. U+00B7 gives 0xC0 |
        // 2 = 0xC2, then 0x80 | 0x37 = 0xB7.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

template <std::size_t N>
const char* pick(std::mt19937& rng, const char* const (&pool)[N]) {
    // The distribution includes both its bounds, hence N - 1. N is deduced from the array, so a
    // pool can grow without a change here.
    return pool[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

/// Sentences, clauses, paragraphs, headings, list items and stray Unicode.
std::string randomText(std::mt19937& rng) {
    const int pieces = std::uniform_int_distribution<int>(0, 300)(rng);
    std::string text;
    for (int i = 0; i < pieces; ++i) {
        // One piece in twenty is a stray character and one a heading set off by blank lines; the
        // other eighteen are words. A count of zero pieces gives the empty text, which the checks
        // must also hold for.
        const int kind = std::uniform_int_distribution<int>(0, 19)(rng);
        if (kind == 0) {
            text += randomCharacter(rng);
        } else if (kind == 1) {
            text += "\n\nSection Heading\n\n";
        } else {
            text += pick(rng, wordPool);
        }
        text += pick(rng, gapPool);
    }
    return text;
}

void expectPlanInvariants(const Candidates& resolved, std::int64_t tokenCount, Mode mode,
                          std::int64_t wpm, std::int64_t start) {
    SCOPED_TRACE(testing::Message() << rawValue(mode) << " at " << wpm << " wpm from " << start);
    const SmartPausePlan plan(resolved, tokenCount, mode, wpm, start);
    const ModeParameters& parameters = modeParameters(mode);
    // Works the cap out independently of the plan. At 237 wpm in balanced mode, 253.16 × 1.8 =
    // 455.7 rounds to 456. The speed must be at least 1 here, as this formula does not raise lower
    // ones.
    const std::int64_t cap =
        std::llround(60000.0 / static_cast<double>(wpm) * parameters.maxPauseFactor);
    EXPECT_EQ(plan.candidates, resolved);

    std::map<std::int64_t, PauseCandidate> eligible;
    for (const PauseCandidate& c : resolved) {
        if (c.tokenBoundaryIndex >= start) {
            eligible.emplace(c.tokenBoundaryIndex, c);
        }
    }
    // Equal sizes here, membership in the eligible map and a count of one for each boundary below
    // together prove that selected and skipped split the eligible candidates, with none lost or
    // repeated.
    ASSERT_EQ(plan.selected.size() + plan.skipped.size(), eligible.size());
    std::map<std::int64_t, int> seen;
    std::int64_t total = 0;
    for (const PauseCandidate& s : plan.selected) {
        ++seen[s.tokenBoundaryIndex];
        total += s.durationMs;
        const auto original = eligible.find(s.tokenBoundaryIndex);
        ASSERT_NE(original, eligible.end());
        // Selection may shorten a candidate to the cap but change nothing else, whereas a skipped
        // one keeps its original duration.
        EXPECT_EQ(s, withDuration(original->second, std::min(original->second.durationMs, cap)));
        EXPECT_EQ(plan.pauseMsByBoundaryIndex.at(s.tokenBoundaryIndex), s.durationMs);
        EXPECT_EQ(plan.reasonByBoundaryIndex().at(s.tokenBoundaryIndex), s.reason);
    }
    for (const PauseCandidate& s : plan.skipped) {
        ++seen[s.tokenBoundaryIndex];
        const auto original = eligible.find(s.tokenBoundaryIndex);
        ASSERT_NE(original, eligible.end());
        EXPECT_EQ(s, original->second);
    }
    for (const auto& [index, count] : seen) {
        EXPECT_EQ(count, 1) << "boundary " << index;
    }
    EXPECT_EQ(plan.pauseMsByBoundaryIndex.size(), plan.selected.size());
    EXPECT_EQ(plan.reasonByBoundaryIndex().size(), plan.selected.size());
    EXPECT_EQ(plan.totalPauseMs, total);
    if (!plan.selected.empty()) {
        EXPECT_LE(plan.totalPauseMs, plan.budgetMs);
    }
    std::vector<std::int64_t> chosen;
    for (const PauseCandidate& s : plan.selected) {
        chosen.push_back(s.tokenBoundaryIndex);
    }
    // Selected pauses come in priority order, so they are sorted by index first. Then checking
    // neighbours is enough: if each adjacent gap is wide enough, so is the gap of any pair.
    std::sort(chosen.begin(), chosen.end());
    for (std::size_t i = 1; i < chosen.size(); ++i) {
        EXPECT_GE(chosen[i] - chosen[i - 1], parameters.minSpacing);
    }
    // Off mode keeps the list order instead of ranking, so sorted results are asked of the other
    // modes only.
    if (mode != Mode::off) {
        EXPECT_TRUE(std::is_sorted(plan.selected.begin(), plan.selected.end(), priorityOrder));
        EXPECT_TRUE(std::is_sorted(plan.skipped.begin(), plan.skipped.end(), priorityOrder));
    }

    // Each cause must be borne out by the plan.
    const Causes causes = skipCauses(plan, mode);
    ASSERT_EQ(causes.size(), plan.skipped.size());
    for (std::size_t i = 0; i < causes.size(); ++i) {
        const PauseCandidate& s = plan.skipped[i];
        // Looks at the final choice, which may include pauses taken after this skip. It shows that
        // the cause is possible, not that it held at that moment; the tests with fixed causes
        // cover the timing.
        if (causes[i] == SkipCause::tooClose) {
            EXPECT_TRUE(std::any_of(chosen.begin(), chosen.end(),
                                    [&](std::int64_t index) {
                                        return std::abs(index - s.tokenBoundaryIndex) <
                                               parameters.minSpacing;
                                    }))
                << "boundary " << s.tokenBoundaryIndex;
        } else if (plan.budgetMs > 0) {
            // The total only grows during selection, so a candidate that did not fit when it was
            // considered cannot fit the final total either. The capped duration is used, since
            // that is what would have been spent.
            EXPECT_GT(plan.totalPauseMs + std::min(s.durationMs, cap), plan.budgetMs)
                << "boundary " << s.tokenBoundaryIndex;
        }
    }
}

void expectInvariantsForText(const std::string& text) {
    SCOPED_TRACE(text);
    const auto tokens = tokenize(text);
    const auto count = static_cast<std::int64_t>(tokens.size());
    const Candidates resolved = resolveCandidates(detectCandidates(tokens));

    // Any token at all yields a candidate, because the last one closes a paragraph.
    EXPECT_EQ(resolved.empty(), tokens.empty());
    EXPECT_TRUE(std::is_sorted(resolved.begin(), resolved.end(), priorityOrder));
    std::map<std::int64_t, PauseCandidate> byIndex;
    for (const PauseCandidate& c : resolved) {
        // Insertion fails on a boundary seen before, so this proves that resolving leaves one
        // candidate for each.
        EXPECT_TRUE(byIndex.emplace(c.tokenBoundaryIndex, c).second);
        EXPECT_GE(c.tokenBoundaryIndex, 0);
        EXPECT_LT(c.tokenBoundaryIndex, count);
        // Detection and resolving must pass on the reason's own priority and duration; the cap
        // comes in only with the plan.
        EXPECT_EQ(c, makeCandidate(c.tokenBoundaryIndex, c.reason));
        EXPECT_NE(c.reason, R::longSentence);
    }
    if (count > 0) {
        ASSERT_TRUE(byIndex.contains(count - 1));
        // The last token ends a paragraph or a heading, so whatever wins there ranks at least as
        // high as a paragraph boundary.
        EXPECT_GE(byIndex.at(count - 1).priority, priority(R::paragraphBoundary));
    }

    for (const Mode mode : allSmartPauseModes()) {
        for (const std::int64_t wpm : {100, 237, 350, 1000}) {
            // Four modes, four speeds and two starts make 32 plans for each text. With fewer than
            // three tokens a third of the count is 0, and both starts are the same.
            for (const std::int64_t start : {std::int64_t{0}, count / 3}) {
                expectPlanInvariants(resolved, count, mode, wpm, start);
            }
        }
    }
}

TEST(SmartPausePlanProperties, HoldForRealTexts) {
    for (const char* text : realTexts) {
        expectInvariantsForText(text);
    }
}

TEST(SmartPausePlanProperties, HoldForGeneratedTexts) {
    // The fixed seed repeats the same texts on each run with one standard library. Another library
    // may turn the same generator output into different picks, since the distributions' algorithms
    // are not specified.
    std::mt19937 rng(20240611);
    // Stops after the first text that fails, so that one broken rule does not flood the log with
    // 32 plans for each remaining text.
    for (int i = 0; i < 250 && !HasFailure(); ++i) {
        expectInvariantsForText(randomText(rng));
    }
}

}  // namespace
}  // namespace quillmark
