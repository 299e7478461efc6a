// SPDX-License-Identifier: GPL-3.0-or-later
#include "TApplication.h"

#include <QtWidgets/QMessageBox>
#include <exception>

namespace {

QString& StoredTitle() {
    static QString Title;
    return Title;
}

// Texts reach the boxes as they are: a message that looks like markup is not rendered as such.
void ShowBox(QMessageBox::Icon Icon, const QString& Text) {
    QMessageBox Box(Icon, StoredTitle(), Text, QMessageBox::Ok);
    Box.setTextFormat(Qt::PlainText);
    Box.exec();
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
    ShowBox(QMessageBox::Critical, WithFullStop(Message));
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
