// Merging beep requests by their time on the game's clock, across midnight too.
#include "game/MergingSound.h"

namespace zelqorin {

namespace {

constexpr double kSpanSeconds = MergingSound::kBeepMilliseconds / 1000.0;

} // namespace

MergingSound::MergingSound(Clock& clock, SoundInterface& platform) : clock_(clock), platform_(platform)
{
}

void MergingSound::playSound(Sound sound)
{
    const double now = clock_.secondsSinceMidnight();
    if (lastBeep_) {
        // The clock wraps to 0 at midnight: a request just after it comes a moment after a beep
        // just before it, not most of a day earlier.
        double since = now - *lastBeep_;
        if (since < 0) {
            since += kSecondsPerDay;
        }
        if (since < kSpanSeconds) {
            return;
        }
    }
    lastBeep_ = now;
    platform_.playSound(sound);
}

void MergingSound::prepareSound()
{
    platform_.prepareSound();
}

bool MergingSound::isLate(double waitedSeconds)
{
    return waitedSeconds > kSpanSeconds;
}

} // namespace zelqorin
