// SPDX-License-Identifier: GPL-3.0-or-later
#include "TApplication.h"

#include "WindowSystem.h"

#include <QtWidgets/QMessageBox>
#include <exception>

namespace {

QString& StoredTitle() {
    static QString Title;
    return Title;
}

// The messages whose error boxes wait for the one showing to be closed.
QStringList& WaitingErrors() {
    static QStringList Waiting;
    return Waiting;
}

// Texts reach the boxes as they are: a message that looks like markup is not rendered as such.
void ShowBox(QMessageBox::Icon Icon, const QString& Text) {
    QMessageBox Box(Icon, StoredTitle(), Text, QMessageBox::Ok);
    Box.setTextFormat(Qt::PlainText);
    Box.exec();
}

} // namespace

TApplication::TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
    InstallModalFocusRelay();
}

QString TApplication::Title() {
    return StoredTitle();
}

void TApplication::SetTitle(const QString& Title) {
    StoredTitle() = Title;
}

QString WithFullStop(const QString& Message) {
    if (Message.isEmpty())
        return Message;
    // The last whole character: a surrogate pair counts as one, and it is above '.'.
    if (Message.back().unicode() > u'.')
        return Message + u'.';
    return Message;
}

void TApplication::ShowException(const QString& Message) {
    QStringList& Waiting = WaitingErrors();
    Waiting << WithFullStop(Message);
    // The call that opened the box showing now shows this one when the player has closed it.
    if (ErrorBoxShowing())
        return;
    while (!Waiting.isEmpty())
        ShowBox(QMessageBox::Critical, Waiting.takeFirst());
}

bool TApplication::ErrorBoxShowing() {
    // An error box is modal, and while it shows every other window is blocked: nothing can open
    // above it, so the topmost modal window tells. (Asked every frame: no list is built.)
    const auto* Box = qobject_cast<const QMessageBox*>(QApplication::activeModalWidget());
    return Box && Box->icon() == QMessageBox::Critical;
}

void TApplication::ShowException(const std::exception_ptr& Error) {
    QString Message;
    try {
        std::rethrow_exception(Error);
    } catch (const std::exception& Caught) {
        Message = QString::fromUtf8(Caught.what());
    } catch (...) {
    }
    ShowException(Message);
}

void ShowMessage(const QString& Text) {
    ShowBox(QMessageBox::NoIcon, Text);
}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
    bool Handled = true;
    Guarded([&] { Handled = QApplication::notify(Receiver, Event); });
    return Handled;
}
