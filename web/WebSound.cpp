// The tone and the readying of the audio, each a short call into the page.
#include "web/WebSound.h"

#include "game/MergingSound.h"

#include <emscripten/emscripten.h>

namespace zelqorin {

namespace {

// The browser lets a page make sound only once the player has acted on it: the audio is made
// ready from a click's own handler, and a beep before that, or while the browser holds the
// audio back, is not heard rather than heard late.
//
// Between tones the audio rests, suspended: a running context keeps the browser's audio threads,
// and a phone's sound hardware, at work all the while, silent or not. Resumed, it sounds within a
// frame or two. Once the browser has let it run, the page may resume it without a click.
EM_JS(void, pageReadyAudio, (), {
    if (!Module.audio) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) {
            return;
        }
        Module.audio = new Context();
        Module.tonesSounding = 0;
        // Suspends the audio once no tone is sounding or about to.
        Module.restAudio = () => {
            if (Module.tonesSounding === 0 && Module.audio.state === 'running') {
                Module.audio.suspend();
            }
        };
    }
    if (!Module.audioAllowed) {
        // Refused only once the game has ended and closed it.
        Module.audio.resume().then(() => {
            Module.audioAllowed = true;
            Module.restAudio();
        }, () => {});
    }
});

EM_JS(void, pageBeep, (int milliseconds, int spanMilliseconds), {
    const audio = Module.audio;
    if (!audio || !Module.audioAllowed || audio.state === 'closed') {
        return;
    }
    const asked = performance.now();
    const done = () => {
        Module.tonesSounding--;
        Module.restAudio();
    };
    const sound = () => {
        // A beep that waited out its span for the audio is dropped, not heard off its mark.
        if (audio.state !== 'running' || performance.now() - asked > spanMilliseconds) {
            done();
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
        tone.onended = done;
        tone.start(now);
        tone.stop(end);
    };
    // Resumed even while it seems to run: a suspension asked for a moment ago may not have
    // taken hold yet, and the resume comes after it.
    Module.tonesSounding++;
    audio.resume().then(sound, sound);
});

} // namespace

void WebSound::playSound(Sound)
{
    // A tone a little shorter than the span that merges requests: merged ones never find it
    // still sounding.
    pageBeep(static_cast<int>(MergingSound::kBeepMilliseconds * 0.8), MergingSound::kBeepMilliseconds);
}

void WebSound::prepareSound()
{
    pageReadyAudio();
}

} // namespace zelqorin
