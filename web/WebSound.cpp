// The tone and the readying of the audio, each a short call into the page.
#include "web/WebSound.h"

#include "game/MergingSound.h"

#include <emscripten/emscripten.h>

namespace zelqorin {

namespace {

// The browser lets a page make sound only once the player has acted on it: the audio is made
// ready from a click's own handler, and a beep before that, or while the browser holds the
// audio back, is not heard rather than heard late.
EM_JS(void, pageReadyAudio, (), {
    if (!Module.audio) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) {
            return;
        }
        Module.audio = new Context();
    }
    if (Module.audio.state === 'suspended') {
        Module.audio.resume();
    }
});

EM_JS(void, pageBeep, (int milliseconds), {
    const audio = Module.audio;
    if (!audio || audio.state !== 'running') {
        return;
    }
    const now = audio.currentTime;
    const end = now + milliseconds / 1000;
    const tone = audio.createOscillator();
    const level = audio.createGain();
    tone.frequency.value = 880;
    level.gain.setValueAtTime(0.3, now);
    level.gain.exponentialRampToValueAtTime(0.001, end);
    tone.connect(level).connect(audio.destination);
    tone.start(now);
    tone.stop(end);
});

} // namespace

void WebSound::playSound(Sound)
{
    // A tone a little shorter than the span that merges requests: merged ones never find it
    // still sounding.
    pageBeep(static_cast<int>(MergingSound::kBeepMilliseconds * 0.8));
}

void WebSound::prepareSound()
{
    pageReadyAudio();
}

} // namespace zelqorin
