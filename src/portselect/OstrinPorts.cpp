/*
 * Lists serial device paths from a device folder, family by family, and maps between the combo's
 * texts and stored port names. The first kComItems items are COM names and are converted through
 * the settings functions; later items and typed paths are device paths and are stored as they
 * stand.
 */
#include "OstrinPorts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "OstrinSettings.h"

namespace ostrin {

namespace {

constexpr int kComItems = 4;

// Device names of one family ("ttyUSB") with their numbers, in number order.
QStringList Family(const QDir& dir, const QString& prefix, int firstNumber) {
  std::vector<std::pair<int, QString>> found;
  const QStringList names =
      dir.entryList({prefix + QLatin1Char('*')}, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
  for (const QString& name : names) {
    bool ok = false;
    const int number = name.mid(prefix.size()).toInt(&ok);
    // The suffix must print back as itself: "ttyS04" parses as 4 but is rejected, and "ttyUSB"
    // with no number fails toInt.
    if (ok && number >= firstNumber && name.mid(prefix.size()) == QString::number(number)) {
      found.emplace_back(number, dir.absoluteFilePath(name));
    }
  }
  // Sorting by number puts ttyUSB2 before ttyUSB10, which a text sort would not.
  std::sort(found.begin(), found.end());
  QStringList paths;
  for (const auto& entry : found) paths << entry.second;
  return paths;
}

// False only when the kernel says there is no UART behind the name.
bool HasUart(const QString& ttyClassFolder, const QString& name) {
  QFile type(ttyClassFolder + QLatin1Char('/') + name + QStringLiteral("/type"));
  if (!type.open(QIODevice::ReadOnly)) return true;
  return type.readAll().trimmed() != "0";
}

}  // namespace

QStringList FindSerialDevices(const QString& folder, const QString& ttyClassFolder) {
  const QDir dir(folder);
  if (!dir.exists()) return {};
  // Starts at kComItems because ttyS0 to ttyS3 are already offered as the COM items.
  QStringList builtIn = Family(dir, QStringLiteral("ttyS"), kComItems);
  if (!ttyClassFolder.isEmpty()) {
    builtIn.removeIf([&](const QString& path) { return !HasUart(ttyClassFolder, QFileInfo(path).fileName()); });
  }
  return Family(dir, QStringLiteral("ttyUSB"), 0) + Family(dir, QStringLiteral("ttyACM"), 0) + builtIn;
}

bool DevicePathsAllowed() {
#ifdef Q_OS_WIN
  return false;
#else
  return true;
#endif
}

QStringList SystemSerialDevices() {
  if (!DevicePathsAllowed()) return {};
  return FindSerialDevices(QStringLiteral("/dev"), QStringLiteral("/sys/class/tty"));
}

QStringList PortItems(const QStringList& devices) {
  QStringList items;
  for (int i = 0; i < kComItems; ++i) items << PortForItemIndex(i);
  return items + devices;
}

QString PortForChoice(const QStringList& items, const QString& text, bool devicePaths) {
  const int index = static_cast<int>(items.indexOf(text));
  // An index of kComItems or more is a device item, whose text is the stored value.
  if (index >= kComItems) return text;
  if (index >= 0) return PortForItemIndex(index);
  const QString typed = text.trimmed();
  // "  /dev/ttyUSB3 " is stored as "/dev/ttyUSB3"; a lone "/" falls through to COM1.
  if (devicePaths && typed.startsWith(QLatin1Char('/')) && typed.size() > 1) return typed;
  return PortForItemIndex(-1);
}

int ItemIndexForStoredPort(const QStringList& items, const QString& port) {
  // A path that is not among the items gives -1, so nothing is selected.
  if (port.startsWith(QLatin1Char('/'))) return static_cast<int>(items.indexOf(port));
  return ItemIndexForPort(port);
}

}  // namespace ostrin
