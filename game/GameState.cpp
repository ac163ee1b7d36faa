// The five values the game keeps for the whole run.
#include "game/GameState.h"

namespace zelqorin {

bool GameState::quesIsZero() const
{
    return QUES.find_first_not_of('0') == std::string::npos;
}

} // namespace zelqorin
