// SPDX-License-Identifier: GPL-3.0-or-later
// The version dialog: made the first time the menu asks for it, shown modally, only ever hidden,
// never recreated, so it opens again where it was left.
#pragma once

#include <QtWidgets/QDialog>

class QFrame;
class QLabel;
class QPushButton;

class TAboutBox final : public QDialog {
public:
    explicit TAboutBox(QWidget* Parent = nullptr);
    // AboutBox names the dialog only while it lives.
    ~TAboutBox() override;

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Comments;
    QPushButton* OKButton;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    bool Placed = false;
};

// The version dialog once made; the main window makes it when first asked for.
extern TAboutBox* AboutBox;
