#pragma once
// Per-user folder for runtime files (instance locks, hand-off endpoints).

#include <QByteArray>

namespace platform {

// $XDG_RUNTIME_DIR when it names an absolute folder of this user that nobody else may write to. When it is
// another user's or group- or world-writable, a private folder "ondaline-plugin-rds-<uid>" under it (made
// with mode 0700, checked as ensurePrivateFolder checks it). Otherwise, or when that cannot be had,
// /tmp/ondaline-plugin-rds-<uid> under the same checks. No trailing "/". Empty when no usable folder exists.
QByteArray userRuntimeFolder();

// Creates folder (one level) with mode 0700 if missing, then checks that it is a real folder owned by this
// user and closed to everyone else. Returns false when it is not safe to use.
bool ensurePrivateFolder(const QByteArray& folder);

} // namespace platform
