// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests run inside the game's own application object, with its title.
#include "TApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    TApplication Application(argc, argv);
    TApplication::SetTitle(QString::fromUtf8("ぽこりん"));
    return RUN_ALL_TESTS();
}
