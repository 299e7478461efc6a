// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: its title, and the error box that an exception escaping a handler or
// start-up ends in, after which the program goes on (or, at start-up, ends).
#pragma once

#include <QtWidgets/QApplication>
#include <cstdlib>
#include <exception>

class TApplication : public QApplication {
public:
    TApplication(int& Argc, char** Argv);

    // The title of message boxes and of the task bar entry. Not Qt's display name, which the X11
    // window titles would carry as a suffix: the main window's caption stays its own.
    static QString Title();
    static void SetTitle(const QString& Title);

    // A box with the title, the error icon, one OK button and the message. One error box at a
    // time: a failure reported while one shows gets its own box after that one is closed.
    static void ShowException(const QString& Message);
    // The box for an exception caught from a handler.
    static void ShowException(const std::exception_ptr& Error);
    // Whether an error box shows: asked of Qt, as the topmost modal window.
    static bool ErrorBoxShowing();

    // An exception thrown by an event handler is shown and the event counts as handled.
    bool notify(QObject* Receiver, QEvent* Event) override;
};

// Runs a handler so that nothing it throws leaves it. Qt does not support exceptions unwinding
// through its signal and timer code, so every handler connected to a signal runs in here; what
// it throws is shown in the error box and the program goes on.
template <class Handler>
void Guarded(Handler&& Run) noexcept {
    std::exception_ptr Error;
    try {
        Run();
    } catch (...) {
        Error = std::current_exception();
    }
    if (Error)
        TApplication::ShowException(Error);
}

// Runs the program's start-up and message loop under one guard: whatever escapes is shown in the
// error box, and the program then ends with a failure status. Otherwise Run's status.
template <class Program>
int RunProgram(Program&& Run) noexcept {
    std::exception_ptr Error;
    try {
        return Run();
    } catch (...) {
        Error = std::current_exception();
    }
    TApplication::ShowException(Error);
    return EXIT_FAILURE;
}

// The error box's punctuation: a full stop is added when the message is not empty and its last
// character comes after "." in code order (a letter, a digit, a Japanese character).
QString WithFullStop(const QString& Message);

// A plain message box: the application title, no icon, one OK button, centred on the screen.
void ShowMessage(const QString& Text);
