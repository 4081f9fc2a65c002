#pragma once
// The ports Ostrin offers. "COM1" to "COM4" keep their meaning everywhere
// (on Linux Farlo opens them as /dev/ttyS0 to /dev/ttyS3). On Linux the
// serial devices that exist are offered too, by their paths, so a USB serial
// adapter (/dev/ttyUSB0, /dev/ttyACM0) can be chosen; Farlo opens a name
// that begins with "/" as a device path.

#include <QString>
#include <QStringList>

namespace ostrin {

// The serial devices in `folder` as full paths: ttyUSB*, then ttyACM*, then
// ttyS* from ttyS4 on (ttyS0 to ttyS3 are COM1 to COM4), each in number
// order. Empty when the folder cannot be read.
// Linux makes ttyS4 to ttyS31 whether or not a UART is behind them; with
// `ttyClassFolder` (/sys/class/tty) a ttyS whose "type" there reads 0 (no
// UART) is left out. Where the type cannot be read the device is offered.
QStringList FindSerialDevices(const QString& folder, const QString& ttyClassFolder = {});
// What the dialog offers on this system: none on Windows, the devices of
// /dev elsewhere.
QStringList SystemSerialDevices();

// The list items: "COM1".."COM4", then the devices.
QStringList PortItems(const QStringList& devices);

// The value stored for the text of the box: "COM%d" for the first four
// items, the path for a device item, a typed device path as it stands when
// `devicePaths` is on (a device that is not plugged in now), and "COM1" for
// any other text.
QString PortForChoice(const QStringList& items, const QString& text, bool devicePaths);

// The item a stored value selects: a device path selects its item; any other
// value follows ItemIndexForPort.
int ItemIndexForStoredPort(const QStringList& items, const QString& port);

// Whether typed device paths are taken (everywhere but Windows).
bool DevicePathsAllowed();

}  // namespace ostrin
