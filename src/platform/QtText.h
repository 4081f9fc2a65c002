#pragma once
// The window boundary for text: the core holds Windows-1252 bytes, Qt holds
// Unicode. Characters that Windows-1252 cannot hold become '?'.

#include <string>
#include <string_view>

#include <QString>

namespace farlo {

QString FromCp1252(std::string_view bytes);
std::string ToCp1252(const QString& text);

}  // namespace farlo
