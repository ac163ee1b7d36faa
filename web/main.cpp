// The page's entry: creates the browser's clock, the random source, the beep and the page, and leaves them to the browser's events.
#include "game/DayClock.h"
#include "game/MergingSound.h"
#include "game/RunningClock.h"
#include "game/SeededRandom.h"
#include "platform/SystemDayClock.h"
#include "web/Page.h"
#include "web/WebSound.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

int main()
{
    // The time of day once, from the browser's idea of the time zone, then the page's steady
    // clock, with the sleep of a machine put back when the page is seen again: setting the
    // computer's clock never moves a round.
    zelqorin::RunningClock running([] { return emscripten_get_now() / 1000.0; },
                                   [] { return emscripten_date_now() / 1000.0; });
    zelqorin::DayClock clock(zelqorin::SystemDayClock::localSecondsSinceMidnight, [&running] { return running.seconds(); });
    zelqorin::SeededRandom random;
    zelqorin::WebSound beep;
    zelqorin::MergingSound sound(clock, beep);
    zelqorin::Page page(clock, running, random, sound);
    // From here the page's events call into these for as long as the page is open: main's
    // frame stays as it is while the browser runs them.
    emscripten_exit_with_live_runtime();
}
