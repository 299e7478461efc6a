// SPDX-License-Identifier: GPL-3.0-or-later
// How GoogleTest prints the Qt types the tests compare, so that a failure reads QPoint(35, 12)
// or "スタート" rather than a dump of bytes (found by argument-dependent lookup: include it
// before the comparisons), and a test name made from a text.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>

inline void PrintTo(const QString& Text, std::ostream* Out) {
    // As UTF-8 text, Japanese included, with the control characters escaped.
    *Out << '"';
    for (const char C : Text.toStdString()) {
        if (C == '"' || C == '\\')
            *Out << '\\' << C;
        else if (C == '\n')
            *Out << "\\n";
        else if (static_cast<unsigned char>(C) < 0x20 || C == 0x7f)
            *Out << "\\x" << std::hex << int(C) << std::dec;
        else
            *Out << C;
    }
    *Out << '"';
}

inline void PrintTo(const QByteArray& Bytes, std::ostream* Out) {
    *Out << "QByteArray(" << testing::PrintToString(Bytes.toStdString()) << ")";
}

inline void PrintTo(const QPoint& P, std::ostream* Out) {
    *Out << "QPoint(" << P.x() << ", " << P.y() << ")";
}

inline void PrintTo(const QPointF& P, std::ostream* Out) {
    *Out << "QPointF(" << P.x() << ", " << P.y() << ")";
}

inline void PrintTo(const QSize& S, std::ostream* Out) {
    *Out << "QSize(" << S.width() << ", " << S.height() << ")";
}

inline void PrintTo(const QRect& R, std::ostream* Out) {
    *Out << "QRect(" << R.x() << ", " << R.y() << ", " << R.width() << ", " << R.height() << ")";
}

// A parameterised test's name for a text: letters and digits as they are, other ASCII characters
// by their names, a run of other UTF-8 characters as "Japanese". "Done." gives "DoneFullStop".
inline std::string NameOfText(std::string_view Text) {
    if (Text.empty())
        return "Empty";
    std::string Name;
    bool InJapanese = false;
    for (const char C : Text) {
        const auto Byte = static_cast<unsigned char>(C);
        if (Byte >= 0x80) {
            if (!InJapanese)
                Name += "Japanese";
            InJapanese = true;
            continue;
        }
        InJapanese = false;
        if ((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9')) {
            Name += C;
            continue;
        }
        switch (C) {
        case ' ':
            Name += "Space";
            break;
        case '.':
            Name += "FullStop";
            break;
        case ',':
            Name += "Comma";
            break;
        case '!':
            Name += "Bang";
            break;
        case '-':
            Name += "Hyphen";
            break;
        case '/':
            Name += "Slash";
            break;
        case '(':
            Name += "Open";
            break;
        case ')':
            Name += "Close";
            break;
        case '\n':
            Name += "LineFeed";
            break;
        default:
            Name += "Char" + std::to_string(Byte);
        }
    }
    return Name;
}
