// SPDX-License-Identifier: GPL-3.0-or-later
// Asks the window manager to maximize a window, as a pager or a key binding does: a
// _NET_WM_STATE client message to the root window that adds both maximized states.
//
//   pokkel_wmmaximize WINDOW
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* Connection, const char* Name) {
    xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, 0, uint16_t(std::strlen(Name)), Name), nullptr);
    const xcb_atom_t Found = Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(Reply);
    return Found;
}

} // namespace

int main(int argc, char** argv) {
    char* End = nullptr;
    const unsigned long Window = argc == 2 ? std::strtoul(argv[1], &End, 0) : 0;
    if (!Window || !End || *End) {
        std::fprintf(stderr, "usage: pokkel_wmmaximize WINDOW\n");
        return 2;
    }
    int ScreenNumber = 0;
    xcb_connection_t* Connection = xcb_connect(nullptr, &ScreenNumber);
    if (xcb_connection_has_error(Connection)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    xcb_screen_iterator_t Screens = xcb_setup_roots_iterator(xcb_get_setup(Connection));
    for (int i = 0; i < ScreenNumber; ++i)
        xcb_screen_next(&Screens);

    constexpr uint32_t Add = 1, FromApplication = 1;
    xcb_client_message_event_t Message{};
    Message.response_type = XCB_CLIENT_MESSAGE;
    Message.format = 32;
    Message.window = xcb_window_t(Window);
    Message.type = Atom(Connection, "_NET_WM_STATE");
    Message.data.data32[0] = Add;
    Message.data.data32[1] = Atom(Connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    Message.data.data32[2] = Atom(Connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    Message.data.data32[3] = FromApplication;
    xcb_send_event(Connection, 0, Screens.data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&Message));
    const int Failed = xcb_flush(Connection) <= 0;
    xcb_disconnect(Connection);
    return Failed;
}
