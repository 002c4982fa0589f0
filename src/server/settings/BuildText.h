#pragma once

#include <QtCore/QString>

namespace ledra::server {

// The version of this build as four numbers joined by "." (8.5.1.9).
QString buildVersion();

// "Build " followed by the four parts of the version that the program file
// carries, joined by "."; a file without one (or that cannot be read) gives
// "Build 0.0.0.0". Our program files carry their version as a note in
// their bytes (see BuildText.cpp).
QString GetBuildText(const QString& fileName);

} // namespace ledra::server
