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

// The string's own units, valid while it lives and is not changed: no copy.
inline std::u16string_view u16View(const QString& text) {
    return {QStringView(text).utf16(), static_cast<std::size_t>(text.size())};
}

}  // namespace lurrin
