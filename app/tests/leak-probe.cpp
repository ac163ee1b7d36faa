// Loaded into the sanitizer build of the game to lose one block of memory as it starts, as a fault of the program's would.
#include <cstdlib>

namespace {

// The only pointer to the block goes when the function returns.
__attribute__((constructor, noinline)) void loseABlock()
{
    void* volatile block = std::malloc(77);
    block = nullptr;
}

} // namespace
