// SPDX-License-Identifier: GPL-3.0-or-later
#include "TApplication.h"

#include <QtWidgets/QMessageBox>
#include <exception>

namespace {

QString& StoredTitle() {
    static QString Title;
    return Title;
}

} // namespace

TApplication::TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}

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
    QMessageBox Box(QMessageBox::Critical, Title(), WithFullStop(Message), QMessageBox::Ok);
    Box.exec();
}

void ShowMessage(const QString& Text) {
    QMessageBox Box(QMessageBox::NoIcon, TApplication::Title(), Text, QMessageBox::Ok);
    Box.exec();
}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const std::exception& Error) {
        ShowException(QString::fromUtf8(Error.what()));
    } catch (...) {
        ShowException(QString());
    }
    return true;
}
