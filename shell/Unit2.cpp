// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit2.h"

#include "AboutBoxSize.h"
#include "Artwork.h"
#include "FixedWindow.h"
#include "GothicFont.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

TAboutBox* AboutBox = nullptr;

namespace {

constexpr int ClientWidth = AboutBoxClientWidth;
constexpr int ClientHeight = AboutBoxClientHeight;

QLabel* AutoSizeLabel(const char* Text, int X, int Y, QWidget* Parent) {
    auto* Label = new QLabel(QString::fromUtf8(Text), Parent);
    Label->move(X, Y);
    Label->adjustSize();
    return Label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QString::fromUtf8("バージョン情報"));
    setFont(GothicFont(12));
    setFixedSize(ClientWidth, ClientHeight);
    // Modal of its own, not only while exec() runs: RemapWindow tells why.
    setModal(true);
    KeepFixedSize(this);

    // Lowered outside, raised inside: the etched groove of a Box frame.
    Panel1 = new QFrame(this);
    Panel1->setGeometry(8, 8, 281, 161);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setGeometry(16, 16, 60, 61);
    // Stretched once here, pixel for pixel rather than smoothed, as a picture control does.
    const QImage Picture = ReadArtwork(Artwork::AboutPicture);
    ProgramIcon->setPixmap(
        QPixmap::fromImage(Picture.scaled(60, 61, Qt::IgnoreAspectRatio, Qt::FastTransformation)));

    ProductName = AutoSizeLabel("ぽこりん", 88, 16, Panel1);
    Version = AutoSizeLabel("Version 1.10", 88, 40, Panel1);
    Copyright = AutoSizeLabel("Copyright (C) 2026 The Pokkel developers", 8, 80, Panel1);
    Comments = new QLabel(QString::fromUtf8("For Windows98"), Panel1);
    Comments->setWordWrap(true);
    Comments->setGeometry(8, 104, 265, 49);
    Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    OKButton = new QPushButton(QString::fromLatin1("OK"), this);
    OKButton->setGeometry(111, 180, 75, 25);
    OKButton->setDefault(true);
    OKButton->setFocus();
    connect(OKButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

TAboutBox::~TAboutBox() {
    if (AboutBox == this)
        AboutBox = nullptr;
}

void TAboutBox::keyPressEvent(QKeyEvent* Event) {
    // No cancel button, so Esc does nothing.
    if (Event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(Event);
}

void TAboutBox::showEvent(QShowEvent* Event) {
    // Centred on the screen the first time; afterwards it opens where it was left.
    if (!Placed) {
        Placed = true;
        if (const QScreen* Screen = screen())
            move(Screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(Event);
}
