// Routing the page's events to the game, and the display and ticker the game calls, each a short call into the page.
#include "web/Page.h"

#include <emscripten/emscripten.h>

#include <string>

namespace zelqorin {

namespace {

// Texts cross into the page as UTF-8 bytes of the module's memory, decoded there: no helper of
// the runtime is needed, which both of Debian's emscripten releases then build alike. The time
// is written on every frame, so each label's one text node and the decoder are looked up once,
// and a caption is written into the node itself: the label keeps its node, and only the text
// is laid out again.

EM_JS(void, pageFindControls, (), {
    Module.captions = [null, 'Label1', 'Label2', 'Label3'].map(id => {
        if (!id) {
            return null;
        }
        const element = document.getElementById(id);
        element.replaceChildren(element.textContent);
        return element.firstChild;
    });
    Module.label3 = document.getElementById('Label3');
    Module.decoder = new TextDecoder();
});

EM_JS(void, pageSetCaption, (int label, const char* text, int length), {
    const node = Module.captions[label];
    const caption = Module.decoder.decode(HEAPU8.subarray(text, text + length));
    if (node.data !== caption) {
        node.data = caption;
    }
});

EM_JS(void, pageSetLabel3Color, (int red, int green, int blue), {
    Module.label3.style.color = 'rgb(' + red + ', ' + green + ', ' + blue + ')';
});

EM_JS(void, pageSetText1, (const char* text, int length), {
    const box = document.getElementById('Text1');
    const value = Module.decoder.decode(HEAPU8.subarray(text, text + length));
    if (box.value !== value) {
        box.value = value;
    }
});

EM_JS(void, pageSetText1Enabled, (int enabled), { document.getElementById('Text1').disabled = !enabled; });

// Copies the answer box's text into the buffer if it fits, and gives its length in bytes either
// way.
EM_JS(int, pageRead, (char* buffer, int capacity), {
    const text = document.getElementById('Text1').value;
    const bytes = new TextEncoder().encode(text);
    if (bytes.length <= capacity) {
        HEAPU8.set(bytes, buffer);
    }
    return bytes.length;
});

EM_JS(void, pageShowAbout, (), { document.getElementById('AboutBox').showModal(); });

// A page cannot close a tab it did not open: the game ends in place and says so.
EM_JS(void, pageEnd, (), {
    if (Module.audio) {
        Module.audio.close();
    }
    const box = document.getElementById('AboutBox');
    if (box.open) {
        box.close();
    }
    document.getElementById('Form1').hidden = true;
    const ended = document.getElementById('ended');
    ended.hidden = false;
    ended.querySelector('a').focus();
});

std::string readText1()
{
    std::string text(64, '\0');
    for (;;) {
        const int length = pageRead(text.data(), static_cast<int>(text.size()));
        if (length <= static_cast<int>(text.size())) {
            text.resize(static_cast<std::size_t>(length));
            return text;
        }
        text.resize(static_cast<std::size_t>(length));
    }
}

void setCaption(int label, const std::string& text)
{
    pageSetCaption(label, text.data(), static_cast<int>(text.size()));
}

// Element ids hold the design's names, brackets and all; a selector escapes the brackets.
std::string selector(const char* control, int index)
{
    return std::string("#") + control + "\\(" + std::to_string(index) + "\\)";
}

void clicked(const std::string& target, void* data, em_mouse_callback_func handle)
{
    // The handlers answer that they did not handle the click, so nothing is prevented: an
    // option's click still marks it.
    emscripten_set_click_callback(target.c_str(), data, EM_FALSE, handle);
}

} // namespace

Page::Page(Clock& clock, RunningClock& running, RandomSource& random, SoundInterface& sound)
    : running_(running), sound_(sound), game_(*this, *this, clock, random, sound)
{
    pageFindControls();
    clicked("#Command1", this, [](int, const EmscriptenMouseEvent*, void* page) -> EM_BOOL {
        // The button's own click may ready the audio: a round's last seconds beep.
        static_cast<Page*>(page)->sound_.prepareSound();
        static_cast<Page*>(page)->game_.command1Click();
        return EM_FALSE;
    });
    clicked("#Command2", this, [](int, const EmscriptenMouseEvent*, void* page) -> EM_BOOL {
        static_cast<Page*>(page)->game_.command2Click();
        return EM_FALSE;
    });
    // The ten options, each with its index and the choice it makes.
    for (std::size_t i = 0; i < optionClicks_.size(); ++i) {
        const bool digits = i < 7;
        const int index = static_cast<int>(digits ? i : i - 7);
        optionClicks_[i] = {this, index, digits ? &Game::option1Click : &Game::option2Click};
        clicked(selector(digits ? "Option1" : "Option2", index), &optionClicks_[i],
                [](int, const EmscriptenMouseEvent*, void* data) -> EM_BOOL {
                    const auto* click = static_cast<OptionClick*>(data);
                    (click->page->game_.*click->choose)(click->index);
                    return EM_FALSE;
                });
    }
    clicked(selector("SOFT", 0), this, [](int, const EmscriptenMouseEvent*, void*) -> EM_BOOL {
        pageShowAbout();
        return EM_FALSE;
    });
    clicked("#ENDD", this, [](int, const EmscriptenMouseEvent*, void* page) -> EM_BOOL {
        static_cast<Page*>(page)->end();
        return EM_FALSE;
    });
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &Page::onVisibilityChange);

    game_.load();
}

Page::~Page()
{
    emscripten_html5_remove_all_event_listeners();
}

void Page::end()
{
    // Nothing is kept: the listeners go, the frames stop, the audio closes.
    ticking_ = false;
    emscripten_html5_remove_all_event_listeners();
    pageEnd();
}

EM_BOOL Page::onFrame(double, void* data)
{
    auto& page = *static_cast<Page*>(data);
    if (page.ticking_) {
        page.game_.timer1Timer();
    }
    page.framesRequested_ = page.ticking_;
    return page.framesRequested_;
}

EM_BOOL Page::onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* data)
{
    // A hidden page draws no frames, and the machine may sleep meanwhile. Seen again, the page's
    // first frame shows the round as the clock has it, the sleep counted: the time left, or the
    // time up.
    auto& page = *static_cast<Page*>(data);
    if (event->hidden) {
        page.running_.away();
    } else {
        page.running_.back();
    }
    return EM_FALSE;
}

void Page::setLabel1Caption(const std::string& text)
{
    setCaption(1, text);
}

void Page::setLabel2Caption(const std::string& text)
{
    setCaption(2, text);
}

void Page::setLabel3Caption(const std::string& text)
{
    setCaption(3, text);
}

void Page::setLabel3ForeColor(Color color)
{
    // The red is asked for on every frame of a round's last seconds; the page's style is
    // written only when the colour changes.
    if (label3Color_ != color) {
        label3Color_ = color;
        pageSetLabel3Color(color.red, color.green, color.blue);
    }
}

std::string Page::text1Text() const
{
    return readText1();
}

void Page::setText1Text(const std::string& text)
{
    pageSetText1(text.data(), static_cast<int>(text.size()));
}

void Page::setText1Enabled(bool enabled)
{
    pageSetText1Enabled(enabled);
}

void Page::start()
{
    ticking_ = true;
    if (!framesRequested_) {
        framesRequested_ = true;
        emscripten_request_animation_frame_loop(&Page::onFrame, this);
    }
}

void Page::stop()
{
    // The frame loop ends at its next frame.
    ticking_ = false;
}

bool Page::isRunning() const
{
    return ticking_;
}

} // namespace zelqorin
