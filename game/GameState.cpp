// The zero test of the pending question, as the game reads it.
#include "game/GameState.h"

namespace zelqorin {

bool GameState::quesIsZero() const
{
    return QUES.find_first_not_of('0') == std::string::npos;
}

} // namespace zelqorin
