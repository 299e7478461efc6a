// SPDX-License-Identifier: GPL-3.0-or-later
// Asks the window manager to maximize a window (or to show it full screen, or to keep it above the
// others), as a pager or a key binding does: a _NET_WM_STATE client message to the root window
// that adds the states. With
// --set the states go straight into the window's _NET_WM_STATE, beside those it has, as a window
// manager writes them when it grants the request; the program then sees the new state whatever
// the window manager would have decided.
//
//   pokkel_wmmaximize [--fullscreen | --above] [--set] WINDOW
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* Connection, const char* Name) {
    xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, 0, uint16_t(std::strlen(Name)), Name), nullptr);
    const xcb_atom_t Found = Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(Reply);
    return Found;
}

int Usage() {
    std::fprintf(stderr, "usage: pokkel_wmmaximize [--fullscreen | --above] [--set] WINDOW\n");
    return 2;
}

// Source: 1 an application, 2 a pager.
void AskWindowManager(xcb_connection_t* Connection, xcb_window_t Root, xcb_window_t Window,
                      xcb_atom_t NetWmState, const std::vector<xcb_atom_t>& States,
                      uint32_t Source) {
    constexpr uint32_t Add = 1;
    xcb_client_message_event_t Message{};
    Message.response_type = XCB_CLIENT_MESSAGE;
    Message.format = 32;
    Message.window = Window;
    Message.type = NetWmState;
    Message.data.data32[0] = Add;
    Message.data.data32[1] = States[0];
    Message.data.data32[2] = States.size() > 1 ? States[1] : 0;
    Message.data.data32[3] = Source;
    xcb_send_event(Connection, 0, Root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&Message));
}

void SetStates(xcb_connection_t* Connection, xcb_window_t Window, xcb_atom_t NetWmState,
               std::vector<xcb_atom_t> States) {
    xcb_get_property_reply_t* Reply = xcb_get_property_reply(
        Connection, xcb_get_property(Connection, 0, Window, NetWmState, XCB_ATOM_ATOM, 0, 1024),
        nullptr);
    if (Reply && Reply->format == 32) {
        const auto* Have = static_cast<const xcb_atom_t*>(xcb_get_property_value(Reply));
        States.insert(States.begin(), Have, Have + xcb_get_property_value_length(Reply) / 4);
    }
    std::free(Reply);
    xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, Window, NetWmState, XCB_ATOM_ATOM, 32,
                        uint32_t(States.size()), States.data());
}

} // namespace

int main(int argc, char** argv) {
    bool FullScreen = false, Above = false, Set = false;
    int Arg = 1;
    for (; Arg < argc && argv[Arg][0] == '-'; ++Arg) {
        if (!std::strcmp(argv[Arg], "--fullscreen"))
            FullScreen = true;
        else if (!std::strcmp(argv[Arg], "--above"))
            Above = true;
        else if (!std::strcmp(argv[Arg], "--set"))
            Set = true;
        else
            return Usage();
    }
    char* End = nullptr;
    const unsigned long Window = Arg + 1 == argc ? std::strtoul(argv[Arg], &End, 0) : 0;
    if (!Window || !End || *End || (FullScreen && Above))
        return Usage();
    int ScreenNumber = 0;
    xcb_connection_t* Connection = xcb_connect(nullptr, &ScreenNumber);
    if (xcb_connection_has_error(Connection)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    xcb_screen_iterator_t Screens = xcb_setup_roots_iterator(xcb_get_setup(Connection));
    for (int i = 0; i < ScreenNumber; ++i)
        xcb_screen_next(&Screens);

    const xcb_atom_t NetWmState = Atom(Connection, "_NET_WM_STATE");
    std::vector<xcb_atom_t> States;
    if (FullScreen) {
        States = {Atom(Connection, "_NET_WM_STATE_FULLSCREEN")};
    } else if (Above) {
        States = {Atom(Connection, "_NET_WM_STATE_ABOVE")};
    } else {
        States = {Atom(Connection, "_NET_WM_STATE_MAXIMIZED_VERT"),
                  Atom(Connection, "_NET_WM_STATE_MAXIMIZED_HORZ")};
    }
    if (Set)
        SetStates(Connection, xcb_window_t(Window), NetWmState, States);
    else {
        AskWindowManager(Connection, Screens.data->root, xcb_window_t(Window), NetWmState, States,
                         1);
        // To keep a window above, openbox heeds the application and xfwm4 only a pager; adding
        // a state twice leaves it once.
        if (Above)
            AskWindowManager(Connection, Screens.data->root, xcb_window_t(Window), NetWmState,
                             States, 2);
    }
    const int Failed = xcb_flush(Connection) <= 0;
    xcb_disconnect(Connection);
    return Failed;
}
