#pragma once
// Per-user folder for runtime files (instance locks, hand-off endpoints).

#include <QByteArray>

namespace platform {

// $XDG_RUNTIME_DIR when it names an absolute folder that exists; otherwise /tmp/ondaline-plugin-rds-<uid>,
// created with mode 0700 and refused when it is a link, belongs to another user or is open to others.
// No trailing "/". Empty when no usable folder exists.
QByteArray userRuntimeFolder();

// Creates folder (one level) with mode 0700 if missing, then checks that it is a real folder owned by this
// user and closed to everyone else. Returns false when it is not safe to use.
bool ensurePrivateFolder(const QByteArray& folder);

} // namespace platform
