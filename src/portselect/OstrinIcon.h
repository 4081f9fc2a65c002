#pragma once
// The program icon (large and small), drawn at
// start-up so the program needs no icon file: a mast with radiating waves on
// a rounded blue tile.

#include <QIcon>
#include <QPixmap>

namespace ostrin {

// The icon in the small (16), large (32) and a few bigger sizes.
QIcon ProgramIcon();

// One size of it, size x size device-independent pixels.
QPixmap ProgramPixmap(int size);

}  // namespace ostrin
