// Prints every text the game itself shows, one a line, for the page's face to hold their glyphs: its messages and the characters of its numbers.
#include "game/Game.h"

#include <cstdio>

int main()
{
    for (const char* message : zelqorin::Game::kMessages) {
        std::puts(message);
    }
    // The digits of a question and of the time left, and the time's point.
    std::puts("0123456789.");
    return 0;
}
