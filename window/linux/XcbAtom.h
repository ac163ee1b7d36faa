// The X server's number for an atom's name, as the program's X-only parts ask for it.
#pragma once

#include <xcb/xcb.h>

namespace zelqorin {

// XCB_ATOM_NONE when the server does not answer.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name);

} // namespace zelqorin
