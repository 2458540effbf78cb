#pragma once

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "main_window/frmMain.h"
#include "widget_test_support.h"

namespace lurrin::testing_support {

// The main window, shown and active, with a settings store of the test's own. A fixture that
// sets up services the window reads when it is made does so before calling SetUp().
class MainWindowFixture : public testing::Test {
protected:
    explicit MainWindowFixture(
        TemporarySettings::RegistryKey key = TemporarySettings::RegistryKey::Kept)
        : settings(key) {}

    void SetUp() override { openMain(); }
    void TearDown() override { delete main.data(); }

    // Makes a main window and waits until it is the active window, as it is after a start.
    void openMain() {
        main = new frmMain;
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }

    // The window's control of that name, a test failure if it has none.
    template <class T>
    T* control(const char* name) const {
        T* found = main->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    TemporarySettings settings;
    QPointer<frmMain> main;
};

}  // namespace lurrin::testing_support
