#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace lurrin {

// Both hold UTF-16, so the conversions are plain copies.
inline QString toQString(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

inline std::u16string toU16(const QString& text) {
    return text.toStdU16String();
}

}  // namespace lurrin
