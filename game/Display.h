// The window's display elements, as the game sees them: three labels and the answer box.
#pragma once

#include "game/Color.h"

#include <string>

namespace zelqorin {

// Texts are UTF-8 throughout.
class Display {
public:
    virtual ~Display() = default;

    virtual void setLabel1Caption(const std::string& text) = 0; // the number display
    virtual void setLabel2Caption(const std::string& text) = 0; // the message line
    virtual void setLabel3Caption(const std::string& text) = 0; // the time display
    virtual void setLabel3ForeColor(Color color) = 0;

    virtual std::string text1Text() const = 0; // the answer box
    virtual void setText1Text(const std::string& text) = 0;
    virtual void setText1Enabled(bool enabled) = 0;
};

} // namespace zelqorin
