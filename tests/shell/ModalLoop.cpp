// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalLoop.h"

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <gtest/gtest.h>

namespace {

void CloseOnFailure(const QPointer<QWidget>& Modal) {
    if (!testing::Test::HasFatalFailure() || !Modal || !Modal->isVisible())
        return;
    // A dialog is ended as its own buttons end it, which ends its exec().
    if (auto* Dialog = qobject_cast<QDialog*>(Modal.data()))
        Dialog->done(QDialog::Rejected);
    else
        Modal->close();
}

} // namespace

void OnNextModal(std::function<void(QWidget*)> Inspect) {
    auto* Poll = new QTimer;
    Poll->setInterval(5);
    QObject::connect(Poll, &QTimer::timeout, [Poll, Inspect] {
        if (QWidget* Modal = QApplication::activeModalWidget()) {
            Poll->stop();
            Poll->deleteLater();
            const auto Close =
                qScopeGuard([Watched = QPointer<QWidget>(Modal)] { CloseOnFailure(Watched); });
            Inspect(Modal);
        }
    });
    Poll->start();
}
