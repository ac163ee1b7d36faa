// The five values the game keeps for the whole run.
#pragma once

#include <cstdint>
#include <string>

namespace zelqorin {

struct GameState {
    float TI = 0.0f;         // start of the latest round, seconds since midnight cut to hundredths
    std::int16_t SEIGEN = 0; // time limit in hundredths of a second; 0 until a digit count is chosen
    std::string QUES;        // the digits of the pending question; empty stands for the number 0
    std::string KETA;        // the digit count, as the caption of the chosen button
    int NANNI = 2;           // difficulty multiplier: 3 easy, 2 normal, 1 hard

    // The question's numeric zero test: true when no answer is pending.
    // A text of nothing but 0s counts as zero too.
    bool quesIsZero() const;
};

} // namespace zelqorin
