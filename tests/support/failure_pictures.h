#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <string>

// LURRIN_FAILURE_PICTURES: a folder in the build tree, given by tests/CMakeLists.txt.

namespace lurrin::testing_support {

// Where a picture of the running test is kept: in the build tree, named after the test and
// `what`, so that parallel runs and other checkouts do not write over each other's.
inline QString failurePicture(const QString& what) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QString name =
        QString::fromStdString(std::string(test->test_suite_name()) + "." + test->name() + "-");
    // The names of parameterised tests hold a '/'.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString folder = QStringLiteral(LURRIN_FAILURE_PICTURES);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + what + QStringLiteral(".png");
}

// Whether the two pictures are the same; where they are not, both are saved for a look, and
// the failure says where.
inline testing::AssertionResult samePictures(const QImage& expected, const QImage& actual,
                                             const QString& what) {
    if (expected == actual) return testing::AssertionSuccess();
    const QString expectedFile = failurePicture(what + QStringLiteral("-expected"));
    const QString actualFile = failurePicture(what + QStringLiteral("-actual"));
    expected.save(expectedFile);
    actual.save(actualFile);
    return testing::AssertionFailure()
           << what.toStdString() << ": the pictures differ; see " << expectedFile.toStdString()
           << " and " << actualFile.toStdString();
}

}  // namespace lurrin::testing_support
