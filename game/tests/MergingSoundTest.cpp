// The one beep rule: which of the game's requests are heard, timed on a fake clock, and when a waiting beep is too late.
#include "game/MergingSound.h"
#include "game/tests/FakeClock.h"
#include "game/tests/GameTest.h"

#include <cmath>
#include <vector>

namespace zelqorin {
namespace {

// The platform's beep: notes the clock's reading at each beep it is asked to sound.
class Speaker : public SoundInterface {
public:
    explicit Speaker(Clock& clock) : clock_(clock) {}

    std::vector<double> heard;
    int prepared = 0;

    void playSound(Sound) override { heard.push_back(clock_.secondsSinceMidnight()); }
    void prepareSound() override { ++prepared; }

private:
    Clock& clock_;
};

struct RequestsCase {
    const char* name;
    std::vector<double> requests; // the clock's readings at which the game asks for a beep
    std::vector<double> heard;
};

class Requests : public ::testing::TestWithParam<RequestsCase> {
protected:
    FakeClock clock;
    Speaker speaker{clock};
    MergingSound sound{clock, speaker};
};

TEST_P(Requests, AreHeardAsTheBeepsOfTheRule)
{
    for (const double at : GetParam().requests) {
        clock.now = at;
        sound.playSound(Sound::Beep);
    }

    EXPECT_EQ(speaker.heard, GetParam().heard);
}

// The readings are binary fractions, so a span of exactly 250 ms is exactly that.
INSTANTIATE_TEST_SUITE_P(MergingSound, Requests, ::testing::Values(
    RequestsCase{"TheFirstIsHeardAtOnce", {1000.0}, {1000.0}},
    RequestsCase{"TheTicksOfAMarkAreOneBeep", {1000.0, 1000.001, 1000.002, 1000.125, 1000.2}, {1000.0}},
    RequestsCase{"ExactlyTheSpanLaterIsHeard", {1000.0, 1000.25}, {1000.0, 1000.25}},
    RequestsCase{"JustUnderTheSpanMerges", {1000.0, std::nextafter(1000.25, 0.0)}, {1000.0}},
    // The span runs from the beep heard, not from the last request merged into it: ticks every
    // millisecond through a mark's window still beep every quarter second.
    RequestsCase{"MergedRequestsDoNotStretchTheSpan", {1000.0, 1000.125, 1000.1875, 1000.25, 1000.375},
                 {1000.0, 1000.25}},
    RequestsCase{"MarksASecondApartEachBeep", {1000.0, 1000.0625, 1001.0, 1001.0625, 1002.0},
                 {1000.0, 1001.0, 1002.0}},
    // The game's clock wraps to 0 at midnight: a request just after it follows a beep just before.
    RequestsCase{"JustAfterMidnightMerges", {86399.875, 0.0625}, {86399.875}},
    RequestsCase{"TheSpanAcrossMidnightIsHeard", {86399.875, 0.125}, {86399.875, 0.125}},
    RequestsCase{"AMidnightLaterIsHeard", {0.0, 86399.875}, {0.0, 86399.875}}), RowName{});

TEST(MergingSound, PassesTheWishToPrepareOn)
{
    FakeClock clock;
    Speaker speaker{clock};
    MergingSound sound{clock, speaker};

    sound.prepareSound();

    EXPECT_EQ(speaker.prepared, 1);
    EXPECT_TRUE(speaker.heard.empty());
}

struct WaitCase {
    const char* name;
    double waitedSeconds;
    bool late;
};

class AWaitingBeep : public ::testing::TestWithParam<WaitCase> {};

TEST_P(AWaitingBeep, IsLateOnlyPastTheSpan)
{
    EXPECT_EQ(MergingSound::isLate(GetParam().waitedSeconds), GetParam().late);
}

INSTANTIATE_TEST_SUITE_P(MergingSound, AWaitingBeep, ::testing::Values(
    WaitCase{"AtOnce", 0.0, false},
    WaitCase{"ExactlyTheSpan", 0.25, false},
    WaitCase{"JustPastTheSpan", std::nextafter(0.25, 1.0), true},
    WaitCase{"ASecond", 1.0, true}), RowName{});

} // namespace
} // namespace zelqorin
