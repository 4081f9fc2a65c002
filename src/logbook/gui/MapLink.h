#pragma once
// The door from the Station Log window to the map: "Map" hands over the
// logged areas of the selected rows with their counts (logging-count mode).
// The map window installs the opener; until one is installed, opening
// reports that the map is not there.

#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace farlo {

// One logged locator and how many selected rows carry it.
using LoggedAreas = std::vector<std::pair<std::string, int>>;

// Opens the map modally in logging-count mode ("Number of loggings") over
// `parent`. Returns false when the map could not be opened; the opener has
// then shown its own message (for example "Map not exists").
using LoggingMapOpener = std::function<bool(QWidget* parent, const LoggedAreas& areas)>;

// Installs the opener (nullptr: none).
void SetOpenLoggingMap(LoggingMapOpener opener);

// Runs the installed opener; without one shows
// "\n\n         Map not exists        \n\n" and returns false.
bool OpenLoggingMap(QWidget* parent, const LoggedAreas& areas);

inline constexpr const char* kMapNotExists = "\n\n         Map not exists        \n\n";

}  // namespace farlo
